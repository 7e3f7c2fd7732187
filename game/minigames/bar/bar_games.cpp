/*
 * Gathers three games' scene registrations into one call, so a caller needs none of their headers
 * or names.
 */
#include "game/minigames/bar/bar_games.hpp"

#include "game/minigames/bar/minigame_diver.hpp"
#include "game/minigames/bar/minigame_space_shooter.hpp"
#include "game/minigames/bar/minigame_timbercat.hpp"

namespace bar_games {

void register_scenes() {
  minigame_timbercat::register_scene();
  minigame_space_shooter::register_scene();
  minigame_diver::register_scene();
}

}  // namespace bar_games
