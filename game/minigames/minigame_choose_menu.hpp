#pragma once
// The games menu "minigame_choose_menu": the catalogue as a scrolling grid
// of icons with lock and new badges, the hospital band of treatments, and a
// top bar with the home button.
#include <string>

namespace minigame_choose_menu {

void register_scene();

}  // namespace minigame_choose_menu
