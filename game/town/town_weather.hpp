#pragma once
// The town's weather: the rain puddles and snow piles lying before the
// places, the weather every town part sees, and the sun/moon button.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "game/town/town_world.hpp"
#include "platform/anim/transitions.hpp"

namespace home_zorarerar {

struct PuddleImage {
  std::string file;
  float width = 0, height = 0;
};
// The four pictures of a kind of spot, "rain" or "snow" (any other kind reads as rain).
const std::array<PuddleImage, 4>& puddle_images(const std::string& kind);

const Json& rain_pos_def();  // 50 spots
const Json& snow_pos_def();  // 80 spots

// "snow" while the snow-spot editor is open, else `weather`, else the HUD's.
std::string town_weather(const std::string& weather = "");
// The developer snow-spot editor sets this while it is open.
bool& snow_spots_edit();

class Puddle : public MapObject {
 public:
  std::string kind = "rain", target_weather;
  int puddle_id = 1;
  double show_delay = 2000, hide_delay = 0;
  // The picture shown: the kind's picture `puddle_id`, or picture 1 when the kind has none of that number.
  int picture() const { return puddle_id >= 1 && puddle_id <= 4 ? puddle_id : 1; }
  void show(const std::string& weather, bool instant);
  void weather_event(const Json& event);
  // The snow-spot editor's highlight round the picture.
  void set_selected(bool on);
  void on_destroy() override;
  ~Puddle() override;

 private:
  friend MapObjectPtr new_puddle(const Json& record);
  std::uint64_t listener_ = 0;
  platform::anim::TransitionHandle fade_;
};
MapObjectPtr new_puddle(const Json& record);

class SunMoon : public platform::display::Node {
 public:
  bool enabled = true;
  std::string current = "sun";
  // Sets the night flag of the town (darkening the sky) when night falls or day breaks.
  std::function<void(bool night)> set_darkness;
  // Runs at the tap, once the swap has begun (the pet's reaction).
  std::function<void()> on_tap;
  // Shop mode keeps the button disabled after a swap.
  std::function<bool()> shop_mode;
  void enable(bool on) { enabled = on; }
  void change(const std::string& which);
  void swap(const std::string& from);
  bool touch(const platform::display::TouchEvent& e);

 private:
  platform::anim::TransitionHandle swap_;
};
std::shared_ptr<SunMoon> new_sun_moon(float x, float y, platform::display::Node* group);

}  // namespace home_zorarerar
