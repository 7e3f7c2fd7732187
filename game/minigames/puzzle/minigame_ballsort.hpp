#pragma once
// Ball sort: coloured balls stacked in glass tubes; one tap lifts a tube's
// top ball, a second lets it fall onto an empty tube or a ball of its
// colour, until every tube holds four of one colour or none. A setup panel
// picks one of four difficulties, kept in "ballsort.json".
#include <optional>
#include <vector>

#include "game/display/lib_object.hpp"
#include "game/minigames/puzzle/minigame_ballsort_levels.hpp"
#include "game/minigames/puzzle/setup_panel.hpp"

namespace minigame_scene_template {
class MinigameScene;
}

namespace minigame_ballsort {

inline constexpr const char* kSettingsFile = "ballsort.json";
inline constexpr int kCapacity = 4, kTimeBonus = 50;

struct Difficulty {
  int min_tubes, max_tubes, points;
};
Difficulty difficulty(int d);  // 1-4
// By tube count 4-8.
double bonus_limit_seconds(int tubes);
double tube_scale(int tubes);
// 0-100 along the slider: below 25 easy, below 50 two, below 75 three, else four.
int difficulty_at(double value);
double stop_of(int difficulty);
// The image numbers 1-13 without 7 or 12 (a coin each), shuffled, first
// `colours` kept: entry c is the image of colour number c.
std::vector<int> colour_map(int colours);
// The time bonus: 50 when the level took at most its limit, else 0.
int bonus_for_time(int tubes, double seconds);
// Points of a solved level: the difficulty's, and the bonus when the level
// took at most its limit.
int level_points(int difficulty, int tubes, double seconds);
setup_panel::Config panel_config();

// The tubes and the lifted ball, free of display code; tubes from 0.
class Sort {
 public:
  explicit Sort(std::vector<std::vector<int>> tubes) : tubes_(std::move(tubes)) {}
  enum class Tap { Nothing, Lifted, Dropped, Returned };
  // A tap on a tube, and what came of it (Returned: the lifted ball went
  // back to its own tube and this tube's top ball is lifted instead).
  Tap tap(int tube);
  bool solved() const;
  const std::vector<std::vector<int>>& tubes() const { return tubes_; }
  std::optional<int> lifted_from() const { return from_; }
  std::optional<int> lifted_colour() const { return colour_; }
  // Room below 4 and a matching top (or none).
  bool accepts(int tube) const;
  // Empty, or its top ball has the lifted ball's colour.
  bool is_color_match(int tube) const;
  bool is_eprouvette_full_or_empty(int tube) const;
  bool is_all_same_color(int tube) const;  // true when empty

 private:
  std::vector<std::vector<int>> tubes_;
  std::optional<int> from_, colour_;
};

lib_object::ObjectPtr new_ballsort_minigame(minigame_scene_template::MinigameScene& scene);
struct View {
  int score = 0, difficulty = 0, tubes = 0;
  bool locked = false;
  const Sort* sort = nullptr;
};
View view_of(const lib_object::ObjectPtr& game);
setup_panel::SetupPanel* panel_of(const lib_object::ObjectPtr& game);

void register_scene();

}  // namespace minigame_ballsort
