#pragma once
// The rowing boat the pet sits in on the sea: it tilts while the world turns
// it, rocks at rest, and its rod casts for a fish at most every ten minutes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"

namespace home_zorarerar {

constexpr int catch_fish_food_id = 43;

// The cast's action: "fishing_fish" when the wait since the last catch
// (tuning constant `catch_fish_timeout`, seconds) is over and the roll
// (1-100) is within `catch_fish_probability` per cent, else "fishing_other".
std::string fishing_action(double now_s, const Json& last_fish_caught, int roll);
// The rod would reach the shore: a mirrored pet near the sea's start, or an
// unmirrored one near its finish (less than 15 degrees).
bool rod_reaches_shore(float pet_angle, bool mirrored, const NoWalk& sea);

// The boat's wobble: `angle` degrees (its sign the first swing's side), `time`
// ms a cycle, `loops` cycles (endless when missing), the angle shrinking by
// (1 - decrease) at each swing; with `dont_stop` a gentle endless wobble
// (0.5 degree, 1200 ms a cycle) follows the last loop.
struct RockOptions {
  double angle = 1, time = 400, decrease = 0;
  std::optional<int> loops;
  bool dont_stop = false;
};

class Boat : public platform::display::Node {
 public:
  float speed = 0;
  bool enabled = true, fishing = false, spray = false, rings = true;
  std::weak_ptr<World> world;
  std::weak_ptr<lib_character::Character> pet;
  // The town's next idle in the boat.
  std::function<void()> select_boat_action;
  // Seconds since the epoch (a fixed clock in tests) and the cast's roll.
  std::function<double()> now;
  std::function<int()> roll;

  // A disabled boat takes its touches without casting.
  void enable(bool on) { enabled = on; }
  void start(float speed);
  // The wobble (see RockOptions); off restores the rotation.
  void rock(bool on, const RockOptions& options = RockOptions{});
  // Rings on the water round the resting boat, one a second; they stay on
  // the water while the world turns.
  void water_rings(bool on);
  // The spray behind the moving boat and its looping engine sound.
  void water_waves(bool on);
  void fish(bool on);
  void fix_fishing();
  void reset();
  void on_fishing(const Json& event);
  bool touch(const platform::display::TouchEvent& e);
  void on_destroy();
  ~Boat() override;

 private:
  friend std::shared_ptr<Boat> new_boat(platform::display::Node* group, float x, float y);
  std::uint64_t fishing_listener_ = 0;
  std::optional<int> engine_channel_;
  float rest_rotation_ = 0;
  bool rocking_ = false;
  platform::anim::TimerHandle rings_timer_;
  void stop_listening();
  // A stats_update callback that picks the next boat idle, while the pet is still in the boat.
  nlohmann::json boat_action_callback();
};
std::shared_ptr<Boat> new_boat(platform::display::Node* group, float x = 0, float y = 0);

}  // namespace home_zorarerar
