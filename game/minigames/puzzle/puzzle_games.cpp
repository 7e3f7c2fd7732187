/*
 * Registers the scenes of ten puzzle minigames by calling each one's register_scene in turn.
 */
#include "game/minigames/puzzle/puzzle_games.hpp"

#include "game/minigames/puzzle/minigame_1010.hpp"
#include "game/minigames/puzzle/minigame_2048.hpp"
#include "game/minigames/puzzle/minigame_ballsort.hpp"
#include "game/minigames/puzzle/minigame_block_blast.hpp"
#include "game/minigames/puzzle/minigame_free_flow.hpp"
#include "game/minigames/puzzle/minigame_jigsaw_puzzle.hpp"
#include "game/minigames/puzzle/minigame_paint.hpp"
#include "game/minigames/puzzle/minigame_shuffle.hpp"
#include "game/minigames/puzzle/minigame_simon_says.hpp"
#include "game/minigames/puzzle/minigame_slide_puzzle.hpp"

namespace puzzle_games {

// A new puzzle needs its header above and a call here; without the call this function leaves its
// scene unregistered. Nothing is returned or checked, so one registration does not depend on
// another's result.
void register_scenes() {
  minigame_1010::register_scene();
  minigame_2048::register_scene();
  minigame_slide_puzzle::register_scene();
  minigame_block_blast::register_scene();
  minigame_paint::register_scene();
  minigame_free_flow::register_scene();
  minigame_ballsort::register_scene();
  minigame_simon_says::register_scene();
  minigame_shuffle::register_scene();
  minigame_jigsaw_puzzle::register_scene();
}

}  // namespace puzzle_games
