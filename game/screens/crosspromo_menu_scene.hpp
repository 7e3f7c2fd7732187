#pragma once
// The more-games screen "minigame_crosspromo_menu" (the grid of
// game/promotions/crosspromo_menu.hpp under a top bar with the HUD's home
// button). It draws on the HUD, so it stands with the other screens.

namespace crosspromo_menu {

void register_scene();

}  // namespace crosspromo_menu
