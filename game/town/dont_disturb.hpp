#pragma once
// The do-not-disturb house of the town: a rat's house with a sign and a
// bell. Three to five knocks or rings in quick succession open the door on
// one of five scenes, a different five by day and by night, each cycle of
// ten playing every scene twice.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/town/town_world.hpp"
#include "platform/anim/timers.hpp"

namespace home_lib_dont_disturb {

using Json = nlohmann::json;

// The door scenes by look, each name `repeat` times in a row.
Json get_animations(int repeat = 1);

// How long a clip of the house plays and when its door opens (ms); the
// house's clips are timed here in place of their skeleton keys.
struct ClipTiming {
  double length = 0;
  std::optional<double> door_open;
};
ClipTiming clip_timing(const std::string& clip);

class DDHouse : public home_zorarerar::MapObject {
 public:
  Json animations;                                  // {day: [...], night: [...]}
  std::map<std::string, std::vector<std::string>> candidates;  // per look, not yet drawn
  std::optional<double> last_knock;
  int knocks_cnt = 0;
  std::optional<int> knocks_needed;
  std::function<Json()> open_door_callback;  // the pet's current state, or null
  std::string clip;                          // on track 0
  bool clip_loop = false;
  // The clips held, at most three; the playing one lives on outside the list.
  std::vector<std::string> loaded;
  // The house's own clock (seconds of the last frame it was updated in).
  std::optional<double> frame_clock;
  std::function<double()> now_ms;  // ms since the start (frame clock by default)

  void play_animation(const std::optional<std::string>& name, bool loop = false);
  void set_idle();
  void ring_bell();
  bool touch(const platform::display::TouchEvent& e, bool bell);
  void enterFrame(double time_ms);
  void start(bool on);
  void on_destroy() override;
  ~DDHouse() override;

 private:
  double clip_time_ = 0;  // seconds into the clip
  bool door_raised_ = false;
  std::uint64_t frame_listener_ = 0;
  platform::anim::TimerHandle idle_timer_;
  void complete();
  void event(const std::string& name);
};

std::shared_ptr<DDHouse> new_dd_house(const Json& params);
void register_place();

}  // namespace home_lib_dont_disturb
