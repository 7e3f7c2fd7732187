#pragma once
// The price tag: an amount on a small bar with its currency's icon (the
// price button of game/home/interface/price.hpp, the dialogs and the shops
// put it on).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/display/lib_object.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {


// {target: the tapped part's fields, phase, x, y, touch_on_price}; the node
// is the tapped part. The HUD's button_handler has this shape.
using PriceCallback = std::function<bool(const Json& event, const NodePtr& target)>;

struct PriceOptions {
  std::string size = "small";  // "small", "big", "discount"
  bool disable_touch = false;
};

struct PriceValue {
  Json price = 0;  // a number, or a text such as " 1 "
  std::string currency;
  std::optional<float> min_width;
  float offset_x = 0;
};

class PriceTag : public lib_object::DisplayObject {
 public:
  PriceOptions options;
  PriceCallback callback;
  std::string currency;  // the currency whose icon shows
  float str_width = 0;
  bool is_enabled = true, is_activated = false;
  std::shared_ptr<platform::bmfont::BitmapText> price;
  void set_value(const PriceValue& value, std::optional<float> max_width = std::nullopt, bool as_text = false);
  void activate(bool on);
  void enable(bool on) { is_enabled = on; }
  bool touch(const platform::display::TouchEvent& e);
  float cap_width() const;

 private:
  bool focused_ = false;
};
using PriceTagPtr = std::shared_ptr<PriceTag>;
PriceTagPtr new_price(PriceCallback callback, const PriceOptions& options = {});

// The event a price's callback gets for a touch that ended on `target`.
Json price_event(const platform::display::TouchEvent& e, const NodePtr& target);

}  // namespace home_lib_interface
