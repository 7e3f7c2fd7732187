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

namespace lib_object_spine {
class SpineObject;
}

namespace home_lib_dont_disturb {

using Json = nlohmann::json;

// The door scenes by look, each name `repeat` times in a row.
Json get_animations(int repeat = 1);

// The house's skeleton module, and the module path of its clips ("dnd_" and the clip name).
inline constexpr const char* kSkeletonModule = "images/zorarerar/dont_disturb/do_not_disturb_skeleton";
inline constexpr const char* kClipFolder = "images/zorarerar/dont_disturb/animations/";

class DDHouse : public home_zorarerar::MapObject {
 public:
  Json animations;                                  // {day: [...], night: [...]}
  std::map<std::string, std::vector<std::string>> animations_candidates;  // per look, not yet drawn
  std::optional<double> last_knock;
  int knocks_cnt = 0;
  std::optional<int> knocks_needed;
  std::function<Json()> open_door_callback;  // the pet's current state, or null
  std::string clip;                          // on track 0
  bool clip_loop = false;
  // The figure; null when its skeleton could not be read (the house then
  // shows its picture and a door scene ends at once).
  std::shared_ptr<lib_object_spine::SpineObject> spine;
  // The clips the figure holds now, at most three; the playing one lives on
  // in its track when the list lets it go.
  std::vector<std::string> loaded() const;
  // The house's own clock (seconds of the last frame it was updated in).
  std::optional<double> frame_clock;
  std::function<double()> now_ms;  // ms since the start (frame clock by default)

  void play_animation(const std::optional<std::string>& name, bool loop = false);
  void set_idle();
  void ring_bell();
  bool touch(const platform::display::TouchEvent& e, bool bell);
  void enterFrame(double time_ms);
  void start(bool on);
  // The figure's clip events and ends.
  void spine_event(const Json& e);
  void on_destroy() override;
  ~DDHouse() override;

 private:
  std::uint64_t frame_listener_ = 0;
  bool released_ = false;  // on_destroy has let the figure go
  // The named timer `set_idle` and transition `bell` (tag "bell_" + name), cancelled by on_destroy itself.
  // Kept: the town world builds its places as plain nodes without named timers, and it never pauses them.
  platform::anim::TimerHandle idle_timer_;
  void complete();
  void event(const std::string& name);
};

std::shared_ptr<DDHouse> new_dd_house(const Json& params);
void register_place();

}  // namespace home_lib_dont_disturb
