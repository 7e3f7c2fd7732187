#pragma once
// The jigsaw puzzle: a setup panel picks one of nine pictures and a
// difficulty, then the piece engine cuts it into 3 x 3, 4 x 4 or 5 x 5
// pieces that fly together, scatter to the sides and are dragged home.
// Each placed piece scores, the finished puzzle adds a bonus that the hint
// lowers, and a touch after the finishing opens the results. The choice is
// kept in "jigsaw.json".
#include <string>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/puzzle/setup_panel.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_jigsaw_puzzle {

inline constexpr const char* kSettingsFile = "jigsaw.json";

// The nine pictures, index 1-9.
struct Picture {
  int index;
  std::string name, image_file_name;
};
const std::vector<Picture>& jigsaw_pictures();

struct Level {
  int cnt;  // pieces per side
  float board_scale, shuffled_scale;
  std::vector<float> columns;
  float margin_top, margin_bottom;
};
// Difficulty 1-3 (anything else reads as 2).
const Level& jigsaw_levels(int difficulty);

// Points of a snapped piece, before and after the hint, and the finishing
// bonus of a difficulty without and with it.
struct Points {
  int piece, hint_piece;
  struct Bonus {
    int no_hint, hint;
  };
  Bonus bonus[3];
  const Bonus& of(int difficulty) const { return bonus[difficulty == 1 ? 0 : difficulty == 3 ? 2 : 1]; }
};
const Points& jigsaw_points();
inline constexpr int kPiecePoints = 5, kHintPiecePoints = 2;
// The panel's rules for "jigsaw.json": picture 1-9 and difficulty 1-3; a
// value outside them or not a whole number takes that field's default.
setup_panel::Config panel_config();

lib_object::ObjectPtr new_jigsaw_puzzle_minigame(minigame_scene_template::MinigameScene& scene);

struct View {
  int score = 0, points = kPiecePoints, selected_level = 2;
  bool paused = false, hint_used = false, hint_shown = false, finished = false;
};
View view_of(const lib_object::ObjectPtr& game);
setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_jigsaw_puzzle
