#pragma once
// The in-room interface module: the mode flags the rooms read (written by
// the HUD once it exists) and the town's weather with its button.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/display/lib_object.hpp"

namespace home_lib_interface {

using Json = nlohmann::json;

struct Flags {
  bool shop_mode = false;
  bool edit_mode = false;
  bool keep_edit_mode = false;
  bool special_dialog_shown = false;  // the seasonal specials popup is open
  int scene_direction = 1;  // the pet's facing in a newly built room
  std::string current_scene;
  // Set from a touch on a town place that leads into a minigame until the
  // way there ends: the level-up and daily-gift popups wait meanwhile.
  bool going_to_minigame = false;
};
Flags& flags();

// --- weather ---------------------------------------------------------------

// "normal", "rain" or "snow" from the player's own game data; anything else
// reads as "normal".
std::string get_weather();
// Stores the weather (a value outside the cycle becomes "normal"), saves the
// game state at once and raises "weather_event" {action "weather_changed", weather}.
void set_weather(const std::string& weather);
// normal -> rain -> snow -> normal.
void next_weather();

class WeatherButton : public lib_object::DisplayObject {
 public:
  std::function<void(const Json& event)> callback;
  std::string kind;  // the icon shown: "day", "night", "rain", "snow"
  std::string get_kind() const;
  void refresh();
  void set_pressed(bool flag);
  bool weather_event(const Json& event);
  bool touch(const platform::display::TouchEvent& event);

 private:
  friend std::shared_ptr<WeatherButton> new_weather_button(std::function<void(const Json&)>);
  platform::input::ListenerId listener_ = 0;
  bool focused_ = false;
};
std::shared_ptr<WeatherButton> new_weather_button(std::function<void(const Json& event)> callback);

void reset_for_tests();

}  // namespace home_lib_interface
