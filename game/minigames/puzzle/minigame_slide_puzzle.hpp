#pragma once
// The slide puzzle: a setup panel picks one of nine pictures and a
// difficulty, then the sliding-tile engine runs a 3 x 3, 4 x 4 or 5 x 5
// puzzle of it; solving it scores by difficulty and the next touch ends the
// round. The choice is kept in "slide.json".
#include "game/display/lib_object.hpp"
#include "game/minigames/puzzle/setup_panel.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_slide_puzzle {

inline constexpr const char* kSettingsFile = "slide.json";
inline constexpr int kPictures = 9;
// Points of a solved puzzle by difficulty 1-3 (0 otherwise).
int points_for(int difficulty);
// The picture file of index 1-9, shared with the jigsaw.
std::string picture_file(int index);
// The panel's rules for "slide.json": picture 1-9 and difficulty 1-3, a
// difficulty out of range read as normal, other damage as the default.
setup_panel::Config panel_config();

lib_object::ObjectPtr new_slide_puzzle_minigame(minigame_scene_template::MinigameScene& scene);
// The game's panel and score (nullptr and 0 for another object).
setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game);
int score_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_slide_puzzle
