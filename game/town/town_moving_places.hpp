#pragma once
// Three places that move in ways a layout cannot say: the island with its
// rocking submarine, the cow pen whose cow sleeps after each milking, and
// the brick portal with its turning swirl and hovering coin.
#include <functional>
#include <optional>
#include <string>

#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"

namespace lib_object_spine {
class SpineObject;
}

namespace home_zorarerar {

inline constexpr const char* kCowModule = "images/zorarerar/objects/cow/spine_cow/cow_skeleton";

class CowPen : public MapObject {
 public:
  bool is_sleeping = false;
  std::string clip;  // "awake_1".."awake_3", "sleep", "touch"
  std::function<void()> touch_callback;
  // The cow's figure; null when its skeleton could not be read.
  std::shared_ptr<lib_object_spine::SpineObject> spine;

  void play_animation(const std::string& name);
  // Whether the cow sleeps now; with `start_timer` it wakes by itself when
  // the rest is over.
  bool check_sleeping(bool start_timer);
  void wake_up();
  // The rest left in seconds (0 when awake).
  double rest_left() const;
  bool touch(const platform::display::TouchEvent& e);
  // Steps the figure to the frame clock.
  void enterFrame(double time_ms);
  // Adds (on) or removes the per-frame listener.
  void start(bool on);
  // A clip played once has ended.
  void clip_done();
  void on_destroy() override;
  ~CowPen() override;

 private:
  friend std::shared_ptr<CowPen> new_cow_pen(const Json& params);
  std::optional<double> last_frame_;
  std::uint64_t frame_listener_ = 0;
  // The listener waiting for the speed-up video's end (0 when none plays).
  std::shared_ptr<int> interface_video_callback_;  // the speed-up video waiting for its end
  platform::anim::TimerHandle wake_timer_;
  void speed_up_offer();
};
std::shared_ptr<CowPen> new_cow_pen(const Json& params);

// The milking rest: `milking_timeout` seconds after the time stored in
// `cow_sleep`; a stamp of another type counts as none (with a debug line).
double cow_rest_left(double now, const Json& cow_sleep, double timeout);

// The island: its submarine rocks and spreads rings on the water.
class Island : public MapObject {
 public:
  // A ring at the submarine (on), or the rings taken away (off).
  void water_rings(bool on);
  // The submarine's endless wobble with a ring at each turn; off restores it.
  void rock(bool on);
  void on_destroy() override;
};
std::shared_ptr<Island> new_island(const Json& params);

// The portal: `progress` runs from 0 to 1 in each three-second turn of its swirl.
class Portal : public MapObject {
 public:
  double progress = 0;
  void coin_hover();
  void enterFrame(double time_ms);
  void on_destroy() override;
  ~Portal() override;

 private:
  friend std::shared_ptr<Portal> new_portal(const Json& params);
  std::optional<double> started_;
  std::uint64_t frame_listener_ = 0;
};
std::shared_ptr<Portal> new_portal(const Json& params);

// Registers the three builders with the world.
void register_moving_places();

}  // namespace home_zorarerar
