#pragma once
// The price button, the action bar of one shop item: use (a switch for an owned,
// free or rented item), buy (its coin price) or level-locked (a diamond
// price and the unlock level), with an optional offer to rent the item by a
// rewarded video and the rent's countdown.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/ui/generic_widgets.hpp"
#include "game/ui/price_tag.hpp"
#include "game/ui/rent_countdown.hpp"
#include "game/ui/toggle_button.hpp"

namespace home_lib_interface {

struct PriceButtonOptions {
  bool toggle = false, video = false;
  float width = 160;
  bool use_white_bg = false, hide_bg = false, hide_text = false;
};

class PriceButton : public lib_object::DisplayObject {
 public:
  PriceButtonOptions options;
  PriceCallback callback;
  Json params = Json::object();  // the last full update's parameters
  std::function<void(bool success)> room_callback;  // kept with them
  // The body takes taps from the first full update on.
  bool is_enabled = false, is_activated = false, is_selected = false, is_marked = false;
  std::string state;  // "use", "buy", "locked" after an update
  PriceTagPtr tag;
  std::shared_ptr<UiSwitch> use_switch;
  std::shared_ptr<LockedInfo> locked_info;
  std::shared_ptr<RentCountdown> countdown;
  std::shared_ptr<platform::bmfont::BitmapText> label;
  NodePtr video_image, video_touch, countdown_touch;

  // Shows the state for one item; `data` of the caller's record may get
  // "diamonds" written into its currency (level-locked).
  void update(Json& params, std::function<void(bool)> room_callback = {});
  void update(const Json& params, std::function<void(bool)> room_callback = {});
  void enable(bool on);
  void activate(bool on);
  void mark(bool on);
  void display_discount(const Json& discount);
  void activate_video_button(bool on);
  void activate_unlock_button(bool on);
  void rewarded_video_event(const Json& event);
  std::string name_field() const { return fields.value("name", ""); }
  bool touch(const platform::display::TouchEvent& e);

 private:
  friend std::shared_ptr<PriceButton> new_price_button(PriceCallback, const PriceButtonOptions&);
  platform::input::ListenerId video_listener_ = 0;
  std::optional<float> tag_orig_x_;
  NodePtr focus_target_;
  void set_video_available(bool on);
};
using PriceButtonPtr = std::shared_ptr<PriceButton>;
PriceButtonPtr new_price_button(PriceCallback callback, const PriceButtonOptions& options = {});

}  // namespace home_lib_interface
