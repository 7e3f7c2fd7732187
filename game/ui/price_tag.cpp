/*
 * Builds a price control from two stacked bars, one idle and one pressed, and handles its touches.
 * new_price creates the pieces and registers them by name, so it has to come before set_value and
 * activate, which look them up there. set_value then lays everything out leftwards from x = 0, the
 * right edge. A touch swaps the visible bar, and a finger lifted inside hands the callback an
 * event built by price_event.
 */
#include "game/ui/price_tag.hpp"

#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

const pd::Color kDark{85 / 255.f, 31 / 255.f, 31 / 255.f, 1};

using kit::play;

struct SizeStyle {
  std::string style;
  float font, y;
  bool xl;
};

// Unknown sizes fall back to "small". The returned style must be a key of price_bars_def, because
// new_price looks it up with at(), which throws on a missing key.
SizeStyle size_style(const std::string& size) {
  if (size == "big") return {"big", 13.5f, -3, true};
  if (size == "discount") return {"discount", 10, -2, false};
  return {"small", 10, -2, false};
}

// A number shows whole when it is whole; text as it is.
std::string price_text(const Json& price) {
  if (price.is_string()) return price.get<std::string>();
  if (price.is_number()) {
    const double v = price.get<double>();
    // The bound keeps the cast within range: 12.0 gives "12", while 12.5, infinity and NaN go on
    // to num_text.
    if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return display_host::num_text(v);
  }
  return "0";
}

NodePtr image(pd::Node* parent, const std::string& file, float w, float h, const std::string& name) {
  // Only a path not already starting with "images/" gets the interface folder in front.
  auto i = pd::new_image(parent, file.rfind("images/", 0) == 0 ? file : std::string(kFolder) + file, w, h);
  i->name = name;
  return i;
}

}  // namespace

Json price_event(const pd::TouchEvent& e, const NodePtr& target) {
  // A "name" already in the fields wins over the object's own name; a null target gives an empty
  // object.
  Json t = target && target->fields.is_object() ? target->fields : Json::object();
  if (!t.contains("name") && target) t["name"] = target->name;
  return {{"phase", e.phase}, {"x", e.x}, {"y", e.y}, {"target", t}};
}

// --- price tag ----------------------------------------------------------------------

float PriceTag::cap_width() const {
  auto it = price_bars_def().find(size_style(options.size).style);
  return it == price_bars_def().end() ? 15 : it->second.side_w;
}

void PriceTag::set_value(const PriceValue& v, std::optional<float> max_width, bool as_text) {
  const SizeStyle st = size_style(options.size);
  const float cap = cap_width();
  const auto held = items->find("currency_icon");
  const bool has_icon = held != items->end() && held->second;
  // The same currency keeps its icon. One whose icon was not found is looked up again on each
  // call, so a key added to the table later is still picked up.
  if (v.currency != currency || (!has_icon && !v.currency.empty())) {
    currency = v.currency;
    destroy_item("currency_icon");
    const std::string key = st.xl ? currency + "_xl" : currency;
    auto it = currency_icons_def().find(key);
    if (!currency.empty() && it != currency_icons_def().end()) {
      auto icon = image(this, it->second.image, it->second.width, it->second.height, "currency_icon");
      icon->anchorX = 1;
      (*items)["currency_icon"] = icon;
    }
  }
  const std::string given = price_text(v.price);
  float w = 0;
  // Undo any earlier shrink first, or a short price after a long one would stay small.
  price->xScale = price->yScale = 1;
  if (as_text) {
    price->set_size(12);
    price->set_text(given);
    w = price->width();
  } else {
    price->set_size(st.font);
    const std::string shown = group_thousands(given);
    price->set_text(shown);
    // Five points per original character and two per separator: "12500" shown with one separator
    // gives 25 + 2 = 27.
    w = 5.f * static_cast<float>(given.size()) + 2.f * static_cast<float>(shown.size() - given.size());
  }
  // Mended: a bar sized by characters alone let wide digits run
  // under the currency icon; it is at least the amount and 3 points each side.
  // The limit is weighed on the width by characters or text, and the padding
  // never takes a bar that keeps its width past the limit and a cap.
  constexpr float kPad = 6;
  const float aw = price->width();
  // With max_width 40 and a cap of 15, a first width of 60 exceeds 55 and drops to 40. A first
  // width of 50 stays, and a text 52 wide raises it to min(58, 55) = 55.
  if (max_width && w > *max_width + cap) w = *max_width;
  else w = std::max(w, max_width ? std::min(aw + kPad, *max_width + cap) : aw + kPad);
  // Applied last, so the minimum wins even over max_width.
  if (v.min_width) w = std::max(w, *v.min_width);
  // Mended: a text held to the limit shrinks to fit inside the middle; at the
  // width of the middle and a cap it ran onto the bar's rounded ends.
  if (aw > 0 && aw + kPad > w) price->xScale = price->yScale = std::max(0.1f, (w - kPad) / aw);
  str_width = w;
  // price_event copies the fields, so the callback's target carries this width too.
  fields["str_width"] = w;
  // With a cap of 15 and w = 40, the middle spans -55 to -15, the left cap -70 to -55, and the
  // text sits at -35. str_width therefore leaves out both caps.
  const float mx = -cap;
  for (const char* k : {"bar_middle", "bar_middle_active"})
    if (auto n = (*items)[k]) n->set_width(w);
  for (const char* k : {"bar_left", "bar_left_active"})
    if (auto n = (*items)[k]) n->x = mx - w;
  price->x = mx - w / 2 + v.offset_x;
  if (currency == "video") {
    if (auto icon = (*items)["currency_icon"]) {
      icon->anchorX = 0.5f;
      icon->x = mx - w / 2;
      icon->y = -0.75f;
    }
    // Repeated calls with "video" must not stack up further ad images.
    if (!items->count("ad_icon")) {
      auto ad = image(this, std::string(kShopFolder) + "inapps/ad_square.png", 18.9f, 12.6f, "ad_icon");
      ad->anchorX = 1;
      ad->rotation = 45;
      ad->x = -3;
      ad->y = -1;
      (*items)["ad_icon"] = ad;
    }
  }
}

void PriceTag::activate(bool on) {
  (*layers)["bar"]->isVisible = !on;
  (*layers)["bar_active"]->isVisible = on;
  is_activated = on;
}

bool PriceTag::touch(const pd::TouchEvent& e) {
  if (!is_enabled) return false;
  // Needs a tag owned by a shared_ptr, as new_price makes it; the copy also keeps the tag alive if
  // the callback drops the last other owner.
  auto self = shared_from_this();
  const bool inside = platform::widget::is_within_bounds(*this, e.x, e.y);
  if (e.phase == "began") {
    platform::input::set_focus(self, e.id);
    focused_ = true;
    activate(true);
  } else if (focused_ && e.phase == "moved") {
    activate(inside);
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    // Focus and pressed look are released before the callback runs, so it finds the tag already at
    // rest.
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    activate(false);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (inside && e.phase == "ended") {
      if (currency == "video") play("button_sound");
      Json ev = price_event(e, self);
      ev["touch_on_price"] = true;
      if (callback) callback(ev, self);
    }
  }
  return true;
}

PriceTagPtr new_price(PriceCallback callback, const PriceOptions& options) {
  auto t = std::make_shared<PriceTag>();
  t->name = "price";
  t->options = options;
  t->callback = std::move(callback);
  const SizeStyle st = size_style(options.size);
  const PriceBar& bar = price_bars_def().at(st.style);
  for (const bool active : {false, true}) {
    auto layer = t->add_layer(active ? "bar_active" : "bar");
    const std::string sfx = active ? "_active" : "";
    const std::string& side = active ? bar.active_side : bar.inactive_side;
    const std::string& mid = active ? bar.active_mid : bar.inactive_mid;
    auto right = image(layer.get(), side, bar.side_w, bar.side_h, "bar_right" + sfx);
    right->anchorX = 1;
    auto middle = image(layer.get(), mid, bar.mid_w, bar.mid_h, "bar_middle" + sfx);
    middle->anchorX = 1;
    middle->x = -bar.side_w;
    auto left = image(layer.get(), side, bar.side_w, bar.side_h, "bar_left" + sfx);
    left->anchorX = 0;
    // The left cap is the right cap's image mirrored, so with anchor 0 it extends to the left of
    // its x.
    left->xScale = -1;
    for (const NodePtr& n : {right, middle, left}) (*t->items)[n->name] = n;
  }
  t->price = bm::new_bitmap_text(t.get(), "0", -bar.side_w - 1, st.y, display_host::font_name(), st.font);
  t->price->name = "price";
  t->price->tint = kDark;
  (*t->items)["price"] = t->price;
  t->activate(false);
  if (!options.disable_touch) {
    // The tag holds this listener, so a shared pointer captured here would form a cycle and the
    // tag would never be freed.
    std::weak_ptr<PriceTag> weak = t;
    t->add_touch_listener([weak](const pd::TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->touch(e) : false;
    });
  }
  return t;
}

}  // namespace home_lib_interface
