#pragma once
// Pop balloons: balloons rise through the sky and are tapped to pop; some
// carry a food or the diamond star, which falls and can be caught, and some
// a bomb, whose blast pops everything and costs a life. Nine level rows
// speed the spawns and bring more bombs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/display/lib_object.hpp"
#include "game/minigames/minigame_lib_ui.hpp"

namespace minigame_pop_balloons {

struct Level {
  int level, next_level_score;
  double time_to_spawn;
  int bomb_possibility;
};
const Level& pop_balloons_levels(int row);  // rows 1 to 9

struct BalloonKind {
  int color_index;
  float rope_x, rope_y, radius, touch_off;
};
const BalloonKind& balloon_kinds(int kind);  // 1 to 9

struct CatchBox {
  float real_w, real_h, real_offset;
};
const CatchBox& food_touch_boxes(int row);  // 1 to 8 (8: the star)

// The row after a score change: at most one row up, and only past the
// current row's next_level_score.
int next_row(int row, int score);
// Whether a touch at (tx, ty) lies inside a released content's catch box.
bool in_catch_box(float tx, float ty, float x, float y, float touch_w, float touch_h, float touch_off);

class PopBalloons : public lib_object::DisplayObject {
 public:
  int score = 0, row = 1, lives = 3, counter = 0;
  bool paused = false, over = false;
  int pending_blast_pops = 0;  // blast pops scheduled and not yet done
  std::function<minigame_lib_ui::MinigameUI*()> ui;

  void pause_callback();
  void death_callback(const nlohmann::json& = nullptr);
  void continue_callback();
  void new_baloon();
  void increase_score(int points, float x, float y);
  void remove_balloon(int index, bool with_content, bool effects, bool blast);
  void remove_food(int index, bool effects, bool blast);
  void calculate_destroy_items(const std::string& layer, float x, float y);
  void blast_pop_done(bool stops, bool counted = true);
  void cancel_blast_pop(int index);
  void screen_shake(bool on);
  bool shaking() const;
  void blast(float x, float y);
  bool touch_balloon(int index, const platform::display::TouchEvent& e);
  bool touch_food(int index, const platform::display::TouchEvent& e);
  void build();
  void teardown();
  // The balloon group of an index, and a content released from its balloon.
  lib_object::NodePtr balloon(int index) const;
  lib_object::NodePtr food(int index) const;
  // A balloon of the given kind and content ("", "food", "star", "bomb") at
  // (x, y) now (tests and the benchmark); the start velocity is drawn when
  // none is given.
  int spawn(int kind, double scale, float x, float y, const std::string& content,
            std::optional<std::pair<float, float>> velocity = std::nullopt);

 private:
  void add_walls();
  void flash(int change);
  void new_cloud(int n, bool initial);
  void frame();
  // The clouds' per-frame listener, off while paused.
  void listen_frames(bool on);
  void release(int index);
  void burst(const std::string& type, int index, float x, float y, bool blast, int color_index, int kind);
  std::uint64_t frame_listener_ = 0;
  std::vector<lib_object::NodePtr> clouds_;
  std::vector<double> cloud_speed_;
};

std::shared_ptr<PopBalloons> new_pop_balloons_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui);
void register_scene();

}  // namespace minigame_pop_balloons
