#pragma once
// The game's general two-image button (crosses, arrows, ticks, list rows),
// the locked-info bar that tells the level an item unlocks at, and the
// round rental clock of a rented minigame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

class ToggleButton;
// Every phase reaches the callback; event.target is the button.
using ToggleCallback = std::function<void(const platform::display::TouchEvent& event, ToggleButton& button)>;

struct ToggleOptions {
  // An image path, or a maker of the look.
  std::string unactive_name, active_name;
  std::function<platform::display::NodePtr()> unactive_maker, active_maker;
  float width = 35, height = 35;
  bool touch = true;  // false: only the looks; the caller listens
  bool focus = true;  // false: takes no touch focus (list rows)
};

class ToggleButton : public lib_object::DisplayObject {
 public:
  ToggleOptions options;
  ToggleCallback callback;
  bool enabled = true, takes_focus = true, is_activated = false;
  void enable(bool on) { enabled = on; }
  void activate(bool on);
  // "filter.grayscale" greys both looks; "" clears.
  void set_filter(const std::string& effect);
  bool touch(const platform::display::TouchEvent& event);

 private:
  bool focused_ = false;
};
using ToggleButtonPtr = std::shared_ptr<ToggleButton>;
ToggleButtonPtr new_toggle_button(const ToggleOptions& options, ToggleCallback callback = {});

class LockedInfo : public lib_object::DisplayObject {
 public:
  bool is_activated = true;
  std::shared_ptr<platform::bmfont::BitmapText> text;
  void set_value(int level);
  void set_orientation(const std::string& orientation);
  void activate(bool on);
};
std::shared_ptr<LockedInfo> new_locked_info();

class ClockTimer : public lib_object::DisplayObject {
 public:
  std::function<void()> end_callback;
  std::optional<std::int64_t> start_time, end_time;  // seconds since the epoch
  double rent_time_left = 0, right_time_left = 0, left_time_left = 0;  // ms
  bool ended = false;
  void set(std::int64_t start, std::int64_t end);
  void update();
  // "play" runs to the end; anything else stops where it is.
  void play_continue_clock(const std::string& mode);
  void system(const nlohmann::json& event);
  void remove_system_listener();

  platform::display::NodePtr fill_left, fill_right, pointer;

 private:
  platform::input::ListenerId system_listener_ = 0;
  friend std::shared_ptr<ClockTimer> new_clock_timer(std::function<void()>);
};
std::shared_ptr<ClockTimer> new_clock_timer(std::function<void()> end_callback = {});

// One half (side -1 left, +1 right) of a round countdown face: a group on the
// face's centre carrying the turning mask `mask_base` (no suffix), holding the
// half-disc picture "ui_mg_clock_fill.png" w x h standing on the centre,
// mirrored for the left. The mask's rotation then shows a slice of the face.
platform::display::NodePtr new_clock_half(platform::display::Node* parent, int side, float w, float h,
                                          const std::string& mask_base);

}  // namespace home_lib_interface
