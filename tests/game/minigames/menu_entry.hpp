#pragma once
// Enters a minigame the way a player does: the games menu, scrolled up by a
// finger, then the game's button (its position in the menu).
#include <string>

#include "game/state/lib_stats.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "tests/support/harness.hpp"

inline bool enter_from_menu(test_support::Harness& h, int button) {
  lib_stats::set_stats_data("level", 20);
  if (!platform::scene::goto_scene("minigame_choose_menu")) return false;
  h.advance(300);
  double t = 900000;
  platform::input::touch("began", 240, 260, 9, t);
  for (int i = 1; i <= 10; ++i) {
    h.advance(17);
    platform::input::touch("moved", 240, 260 - 15.f * i, 9, t += 17);
  }
  platform::input::touch("ended", 240, 110, 9, t += 17);
  h.advance(600);
  if (!h.tap("scene_button_" + std::to_string(button))) return false;
  h.advance(600);
  return true;
}
