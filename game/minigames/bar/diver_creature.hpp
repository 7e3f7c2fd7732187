#pragma once
// Everything that lives in the diving world: the submarine the player
// steers, the fish, jelly fish, tuna, turtle and sharks, and the shells and
// chest on the floor. A creature heads for a destination at its speed,
// wanders within its depth band, flees sideways, and (asked of the
// submarine) decides who takes whom.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/minigames/bar/minigame_diver_module.hpp"

namespace minigame_diver_module {

struct CreatureOptions {
  int id = 1;
  NodePtr group;
  std::optional<float> start_x, start_y;
  std::optional<float> scale;
  std::optional<double> speed;
  std::optional<float> min_depth, max_depth;
};

class Creature : public lib_object::DisplayObject {
 public:
  int id = 1;
  const CreatureRow* data = nullptr;
  CreatureOptions params;
  float start_x = 0, start_y = 0;
  std::string type;
  double speed = 3, original_speed = 3;
  float scale = 1;
  int size = 0;
  bool is_player = false, is_dead = false;
  float destination_x = 0, destination_y = 0;
  float touchpoint_x = 0, touchpoint_y = 0;
  int skip_eat_check = 0;
  int hunt_stage = 0;
  std::optional<int> idle_channel, drive_channel;
  bool listening = false;
  bool has_focus = false;  // a finger began on the sea and still steers
  NodePtr image, pearl;

  void reset();
  void goto_(float x, float y);
  void random_destination();
  void move(double f);
  void run(const Creature* target = nullptr);
  void calc_touchpoint();
  // "other", "self", "hunt", "run" or "none".
  std::string can_eat(Creature& other);
  // The same rule for a thing of `size` at (x, y) that is not a creature
  // (an air bubble).
  std::string can_eat_at(float x, float y, int size);
  bool touch(const platform::display::TouchEvent& e);
  void die(std::function<void()> callback);
  void update_particles();
  void collect();
  void set_sequence(const std::string& name);
  float on_screen_width() const;
  float on_screen_height() const;
  void stop_sounds();

 private:
  void aim(float screen_x, float screen_y);
};

// Nothing for an id without a row.
CreaturePtr new_diver_creature(const CreatureOptions& options);

}  // namespace minigame_diver_module
