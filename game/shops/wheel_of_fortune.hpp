#pragma once
// The wheel of fortune over the living room: a panel with the wheel, a
// title, instructions, one spin button and an info text. It decides when
// the wheel may be spun (the free spin of the day, a spin bought with
// diamonds, a spin earned by a rewarded video), awards what the wheel
// wins and tells the room below, when it closes, whether the wheel turned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/home/interface/price.hpp"
#include "game/ui/toggle_button.hpp"
#include "game/home/interface/video_buttons.hpp"
#include "game/shops/shop_frame.hpp"
#include "game/shops/wheel.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace shops {

// A bitmap text that grows in and shrinks away.
class InfoText : public lib_object::DisplayObject {
 public:
  std::shared_ptr<platform::bmfont::BitmapText> text;
  // The room the line has: it is broken to the width and set smaller, down
  // to a floor, until it fits the height.
  float max_width = 190, max_height = 40, size = 16;
  void show(const std::string& value, std::function<void()> on_done = {});
  void hide(std::function<void()> on_done = {});
};

class WheelOfFortune : public lib_object::DisplayObject {
 public:
  bool free_spin = false, waiting_for_collect = false, is_touched = false;
  bool wheel_spun = false;  // a touch began on the wheel during this opening
  double price = 1;
  WheelPtr wheel;
  home_lib_interface::PriceButtonPtr buy_button;
  home_lib_interface::VideoButtonPtr video_button;
  home_lib_interface::ToggleButtonPtr exit_button;
  std::shared_ptr<InfoText> info;
  VideoSlot video_slot;
  struct ButtonState {
    bool spin_enabled = false, collect_mode = false;
  };
  ButtonState buy_state, video_state;
  std::string mode;  // the last set_mode

  void set_mode(const std::string& mode);
  void check_buttons();
  void disable_button(const platform::display::NodePtr& button, bool disabled);
  void rewarded_video_event(const Json& event);
  void on_spin_button(const Json& event);
  // The spin the wheel's face gets from a tap, started by the buttons.
  void spin();
  void exit();

 private:
  friend std::shared_ptr<WheelOfFortune> new_wheel_of_fortune(bool free_spin, double price);
  platform::input::ListenerId video_listener_ = 0;
  void award(const Json& prize);
  void on_video_end(const Json& event);
  // The visible button of the two (the buy button first).
  bool buy_visible() const;
  // The armed buy button's own press on its bar (the cover "spin_touch").
  bool armed_touch(const platform::display::TouchEvent& e);
  void sync_armed_cover();
  // The armed button's spin: disarmed, then the paid spin starts.
  void spin_armed();
  std::optional<std::int64_t> armed_finger_;
};
using WheelOfFortunePtr = std::shared_ptr<WheelOfFortune>;
WheelOfFortunePtr new_wheel_of_fortune(bool free_spin, double price);

// The price of a bought spin: the constant `wof_spin_price` when it is a
// whole number of 1 or more, else 1 (with a debug line).
double wof_spin_price_constant();
// The saved price of a bought spin, else the constant.
double wof_saved_spin_price();
// Registers "wheel_of_fortune".
void register_wheel_scene();
// The overlay that is open, or null.
WheelOfFortune* open_wheel();

}  // namespace shops
