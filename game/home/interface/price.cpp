/*
 * Builds and runs the bar that sells an item or puts it to use. A full update reads the item's
 * JSON, picks the state "use", "buy" or "locked", and from it shows the buy or the use layer, sets
 * the tag's price and lays out the label. Touches on the bar, the video area and the rent clock
 * run through one handler, which tells them apart by fields on the touched node and passes the
 * result to the opener's callback. The update's JSON is kept, so that the rent clock can run the
 * same update again when it reports back. Optional parts stay null when their option is off, which
 * is why the methods test them first.
 */
#include "game/home/interface/price.hpp"

#include <cmath>
#include <cstdlib>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

// Text colours by background: dark on the blue bar and for a pressed owned label, light for a
// label at rest on white.
const pd::Color kDark{85 / 255.f, 31 / 255.f, 31 / 255.f, 1};
const pd::Color kLight{54 / 255.f, 143 / 255.f, 153 / 255.f, 1};

using kit::play;

// A path that already begins with "images/" is taken whole; any other is put under kFolder, so
// "discount/line.png" becomes kFolder plus that name.
NodePtr image(pd::Node* parent, const std::string& file, float w, float h, const std::string& name) {
  auto i = pd::new_image(parent, file.rfind("images/", 0) == 0 ? file : std::string(kFolder) + file, w, h);
  i->name = name;
  return i;
}

}  // namespace

// --- price button ---------------------------------------------------------------------

void PriceButton::enable(bool on) {
  is_enabled = on;
  if (tag) tag->enable(on);
  if (use_switch) use_switch->enable(on);
}

// Sets the pressed look. The field "name", which update sets, decides what lights up: the switch
// for an item that can be selected, otherwise the backgrounds and perhaps the label.
void PriceButton::activate(bool on) {
  if (tag) tag->activate(on);
  if (name_field() == "use_switch_button") {
    // A switch that is on and cannot be toggled off stays unlit, since pressing it has nothing to
    // change.
    if (use_switch && !(use_switch->is_selected && !use_switch->params.toggle)) use_switch->activate(on);
  } else {
    // With hide_bg neither box exists; the cast then gives null and the loop passes over it.
    for (const char* k : {"buy_bg", "use_bg"})
      if (auto b = std::dynamic_pointer_cast<UiTextBox>((*items)[k])) b->activate(on);
    // Only the label over the use layer changes colour. Its resting colour here matches the one
    // update gives an owned item, so letting go restores it.
    if (label && (*layers)["use"]->isVisible) label->tint = on ? kDark : kLight;
  }
  is_activated = on;
}

// The icon is made on the first call and afterwards only shown or hidden.
void PriceButton::mark(bool on) {
  if (!items->count("mark_icon")) {
    auto m = image(this, "ui_exclamation.png", 15, 15, "mark_icon");
    m->x = options.width - 7;
    m->y = -10;
    (*items)["mark_icon"] = m;
  }
  (*items)["mark_icon"]->isVisible = on;
  is_marked = on;
}

// Expects the tag to hold its new value already. A null discount undoes what an earlier one added,
// so update calls this in every state and not just for sales.
void PriceButton::display_discount(const Json& discount) {
  auto buy = (*layers)["buy"];
  if (discount.is_object()) {
    if (!items->count("discount_sticker")) {
      auto st = image(buy.get(), "discount/sale_sticker.png", 55, 55, "discount_sticker");
      st->x = options.width - 10;
      (*items)["discount_sticker"] = st;
    }
    // The resting place is stored once, before the first shift, so repeated updates do not push
    // the tag further left. At width 200 the tag rests at 190 and stands at 160 on each discounted
    // update, then returns to 190.
    if (!tag_orig_x_) tag_orig_x_ = tag->x;
    tag->x = *tag_orig_x_ - 30;
  } else {
    destroy_item("discount_sticker");
    if (tag_orig_x_) tag->x = *tag_orig_x_;
  }
  if (discount.is_object() && discount.contains("full_price")) {
    auto old = std::dynamic_pointer_cast<PriceTag>((*items)["full_price"]);
    if (!old) {
      PriceOptions o;
      o.size = "discount";
      // The old price is there to be read, not pressed, so it takes no touches of its own.
      o.disable_touch = true;
      old = new_price(nullptr, o);
      old->name = "full_price";
      old->fields = {{"name", "full_price"}, {"no_bounce", true}};
      buy->insert(old);
      (*items)["full_price"] = old;
    }
    PriceValue v;
    v.price = discount["full_price"];
    v.currency = discount.value("currency", "coins");
    v.offset_x = discount.contains("offset_x") && discount["offset_x"].is_number() ? discount["offset_x"].get<float>() : 0;
    old->set_value(v);
    // The width is read after set_value, so it belongs to the price now shown. A width of 40 puts
    // the old price at x 50, the stroke at 30 and the stroke's height at 36.
    const float w = old->str_width;
    old->x = w + 10;
    if (!items->count("full_price_line")) {
      auto line = image(buy.get(), "discount/line.png", 5, 45, "full_price_line");
      line->rotation = 65;
      line->y = -1;
      line->alpha = 0.8f;
      (*items)["full_price_line"] = line;
    }
    auto line = (*items)["full_price_line"];
    line->x = old->x - w / 2;
    line->set_height(w * 0.9f);
  } else {
    destroy_item("full_price");
    destroy_item("full_price_line");
  }
  // The old price takes the label's place at the left, so the two are not shown together. This
  // test comes after destroy_item, so a discount that has ended brings the name back.
  if (label) label->isVisible = !items->count("full_price");
}

// Swaps only the texture, leaving the node with its place, fields and listeners; the parentless
// image exists just long enough to lend its texture.
void PriceButton::activate_video_button(bool on) {
  if (!video_image) return;
  const std::string file = std::string(kVideosFolder) + (on ? "wardrobe_video_touch.png" : "wardrobe_video.png");
  if (auto i = std::dynamic_pointer_cast<pd::Image>(video_image)) i->set_texture(pd::new_image(nullptr, file, 85, 35)->texture());
  video_image->fields["file"] = file;
  video_image->fields["is_activated"] = on;
}

void PriceButton::activate_unlock_button(bool on) {
  if (countdown) countdown->activate(on);
}

// Two fields carry the answer to two readers in touch: "is_enabled" on the touch area decides
// whether a tap reaches the callback, "enabled" on the image whether it shows a pressed look.
void PriceButton::set_video_available(bool on) {
  if (video_touch) video_touch->fields["is_enabled"] = on;
  if (video_image) {
    video_image->fields["enabled"] = on;
    video_image->set_effect(on ? "" : "filter.grayscale");
  }
  if (auto st = (*items)["video_button_ad_sticker"]) st->set_effect(on ? "" : "filter.grayscale");
  if (auto t = std::dynamic_pointer_cast<bm::BitmapText>((*items)["video_time_text"])) t->greyscale = !on;
}

// Availability is worked out anew when a video has been preloaded or has ended. The session must
// permit videos and the configured hook must have one ready; either failing greys the button out.
void PriceButton::rewarded_video_event(const Json& event) {
  const std::string action = event.is_object() ? event.value("action", "") : "";
  if (action != "preload" && action != "playback_ended") return;
  const Json& s = globals().session;
  const bool allowed = s.is_object() && s.value("show_video", false) == true;
  const std::string hook = settings::text("rv_name_rent_clothes", "clothes_video");
  set_video_available(allowed && lib_ads::check_is_video_ready(hook).ready);
}

// Works on a copy, because the other overload may write into its argument; a caller with a const
// object keeps it unchanged.
void PriceButton::update(const Json& params_in, std::function<void(bool)> rc) {
  Json copy = params_in;
  update(copy, std::move(rc));
}

void PriceButton::update(Json& p, std::function<void(bool)> rc) {
  enable(false);
  const int level = lib_stats::level(true);
  if (p.is_object() && p.value("set_on", false) == true) {
    if (use_switch) use_switch->set_selected(true);
    is_selected = true;
    return;
  }
  if (p.is_object() && p.contains("set_state") && p["set_state"].is_boolean()) {
    if (use_switch) use_switch->set_selected(p["set_state"].get<bool>());
    is_selected = p["set_state"].get<bool>();
    return;
  }
  (*layers)["video"]->isVisible = false;
  // The button may be reused for another item, so the last rent's clock is stopped and its touch
  // area shut before the new state is known.
  if (countdown) {
    countdown->isVisible = false;
    countdown->stop_clock();
  }
  if (countdown_touch) countdown_touch->isHitTestable = false;
  // Back to the plain name first; the owned branch below changes it only when there is a selection
  // to switch. Both activate and touch branch on this name.
  fields["name"] = "buy_item_button";
  static const Json empty = Json::object();
  if (!p.is_object()) p = Json::object();
  Json& data = p.contains("data") && p["data"].is_object() ? p["data"] : const_cast<Json&>(empty);
  auto num = [](const Json& j, const char* k) {
    return j.is_object() && j.contains(k) && j[k].is_number() ? j[k].get<double>() : 0.0;
  };
  const double L = num(data, "locked"), P = num(data, "price");
  const std::string C = data.is_object() && data.contains("currency") && data["currency"].is_string()
                            ? data["currency"].get<std::string>()
                            : "coins";
  const std::string group = p.value("save_group", ""), save_name = p.value("save_name", "");
  const Json id = p.contains("id") ? p["id"] : Json();
  const bool has_ids = !id.is_null() && p.contains("curr_id") && !p["curr_id"].is_null();
  // A required level or price of 0 means the item is free to use. Missing or non-numeric values
  // also read as 0, so an item without data counts as owned.
  bool owned = L == 0 || P == 0 || lib_stats::is_item_owned(group, save_name, id);
  const bool rented = !owned && lib_stats::is_item_rented(group, save_name, id);
  // From here a rented item is treated as owned; `rented` is kept apart only to decide on the
  // clock.
  owned = owned || rented;
  Json discount;
  const float offset_x = p.contains("offset_x") && p["offset_x"].is_number() ? p["offset_x"].get<float>() : 0;
  if (owned) {
    state = "use";
    // Without both ids there is nothing to compare, so the switch is hidden and a tap on the bar
    // is reported as a plain press.
    if (!has_ids) {
      if (use_switch) use_switch->isVisible = false;
    } else {
      const bool on = id == p["curr_id"];
      if (use_switch) {
        use_switch->isVisible = true;
        use_switch->set_selected(on);
      }
      is_selected = on;
      fields["name"] = "use_switch_button";
    }
    // The clock's touch area opens together with the clock, so the unlock popup can be asked for
    // only while a rent is shown.
    if (rented && options.video && countdown) {
      countdown->isVisible = true;
      countdown->set_value(lib_stats::rented_item_end_time(group, save_name, id));
      if (countdown_touch) countdown_touch->isHitTestable = true;
    }
    locked_info->activate(false);
  } else if (L <= level) {
    state = "buy";
    double price = P;
    // The discount is accepted only with a price of its own. Otherwise `discount` stays null and
    // the full price stands, with no sticker.
    if (p.contains("discount_data") && p["discount_data"].is_object() && p["discount_data"].contains("price")) {
      discount = p["discount_data"];
      price = num(discount, "price");
    }
    PriceValue v;
    v.price = price;
    v.currency = C;
    v.offset_x = offset_x;
    tag->set_value(v);
    locked_info->activate(false);
  } else {
    // Below the required level the item is offered for diamonds. Without the discount flag the
    // price is divided by the rate and rounded up: at the default rate of 10, 250 coins give 25
    // diamonds and 255 give 26.
    state = "locked";
    const double D = settings::flag("discounted_locked_diamonds_prices")
                         ? diamond_price(P)
                         : std::ceil(P / constants::number("coins_to_diamonds", 10));
    PriceValue v;
    v.price = D;
    v.currency = "diamonds";
    v.offset_x = offset_x;
    tag->set_value(v);
    // `data` refers into `p`, so the new currency reaches the caller's object and the saved
    // params, and a later purchase reads the same currency as the tag shows.
    if (data.is_object() && &data != &empty) data["currency"] = "diamonds";
    locked_info->set_value(static_cast<int>(L));
    locked_info->activate(true);
  }
  // Must follow tag->set_value and precede the label's layout, which measures the room left of the
  // tag after any shift for the sticker.
  display_discount(discount);
  if (p.value("video", false) == true && state != "use") (*layers)["video"]->isVisible = true;
  // Without a boolean "is_marked" the mark stays as it was last set.
  if (p.contains("is_marked") && p["is_marked"].is_boolean()) {
    if (p["is_marked"] == true && !owned) mark(true);
    else if (p["is_marked"] == false) mark(false);
  }
  if (label && data.is_object() && data.contains("name") && !data["name"].is_null()) {
    if (p.value("no_item_name", false) == true) {
      label->set_text(get_text(owned ? "intf_item_use" : "intf_item_buy", std::nullopt, std::string()));
    } else {
      // "name_array" with "name_index" picks one text of a list and goes before "name"; the raw
      // name serves as fallback text.
      std::optional<int> index;
      if (data.contains("name_index") && data["name_index"].is_number()) index = data["name_index"].get<int>();
      const std::string key = data.contains("name_array") && data["name_array"].is_string()
                                  ? data["name_array"].get<std::string>()
                                  : (data["name"].is_string() ? data["name"].get<std::string>() : "");
      const std::string fallback = data["name"].is_string() ? data["name"].get<std::string>() : data["name"].dump();
      label->set_text(get_text(key, index, fallback));
    }
    // An earlier update may have shrunk the label; at full scale the width measured below is that
    // of the new text.
    label->xScale = label->yScale = 1;
    // Mended: beside a price the label ran under the tag; it
    // ends short of the tag's left cap.
    float room = 75;
    // 15 is the label's own left edge and 4 a small gap. With the tag at 130, a price 40 wide and
    // caps of 10, the room is 130 - 40 - 20 - 15 - 4 = 51, less than the usual 75.
    if (!owned && tag) room = std::min(room, tag->x - tag->str_width - 2 * tag->cap_width() - 15 - 4);
    // Mended: a long name shrunk to 75 wide became too small to
    // read ("Otro giro / por"); it breaks at the space nearest its middle first.
    if (!data.contains("start_button") && label->width() > room) {
      // Doubling the index compares it with the full length without halves. "one two three" has 13
      // characters and spaces at 3 and 7; their distances are 7 and 1, so it breaks into "one two"
      // and "three". Of two equally near spaces the first wins, and a text that already has a line
      // break is left as it is.
      const std::string one = label->text();
      std::size_t best = std::string::npos;
      for (std::size_t i = one.find(' '); i != std::string::npos; i = one.find(' ', i + 1))
        if (best == std::string::npos || std::abs(static_cast<long>(2 * i) - static_cast<long>(one.size())) <
                                             std::abs(static_cast<long>(2 * best) - static_cast<long>(one.size())))
          best = i;
      if (best != std::string::npos && one.find('\n') == std::string::npos)
        label->set_text(one.substr(0, best) + "\n" + one.substr(best + 1));
    }
    // Shrinks whatever is still too wide after the break. A start button's label is exempt from
    // both steps.
    if (!data.contains("start_button")) fit_width(*label, room);
    // Mended: alone on the bar (an owned item without a switch:
    // the wheel's spin and collect) a label at the left stood off centre on
    // its button; it stands in the middle there, beside a switch or a price at the left.
    const bool alone = owned && !(use_switch && use_switch->isVisible) && !(countdown && countdown->isVisible);
    label->anchorX = alone ? 0.5f : 0;
    label->x = alone ? options.width / 2 : 15;
    // Mended: the light teal could not be read on the blue bar a
    // price stands on; there the label is dark.
    label->tint = owned || options.use_white_bg ? kLight : kDark;
  }
  (*layers)["buy"]->isVisible = !owned;
  (*layers)["use"]->isVisible = owned;
  // Saved for the rent clock, whose callback runs this update again with the same item and room
  // callback.
  params = p;
  room_callback = std::move(rc);
  enable(true);
}

// Serves the bar and its two touch areas alike. A press counts only if it began on the same
// target: moves and releases without that start change nothing, though the touch is still consumed
// while the button is enabled.
bool PriceButton::touch(const pd::TouchEvent& e) {
  if (!is_enabled) return false;
  NodePtr target = e.target.lock();
  // An event whose target is gone or unset is treated as a touch on the bar itself.
  if (!target) target = shared_from_this();
  const bool is_video = target->fields.value("is_video", false) == true;
  const bool is_unlock = target->fields.value("show_unlock_popup", false) == true;
  auto look = [&](bool on) {
    if (is_unlock) activate_unlock_button(on);
    else if (is_video) {
      if (video_image && video_image->fields.value("enabled", false) == true) activate_video_button(on);
    } else {
      activate(on);
    }
  };
  const bool inside = platform::widget::is_within_bounds(*target, e.x, e.y);
  if (e.phase == "began") {
    platform::input::set_focus(target, e.id);
    focus_target_ = target;
    look(true);
  } else if (focus_target_ == target && e.phase == "moved") {
    // Sliding off the control drops the pressed look and sliding back restores it, so the look
    // shows whether lifting the finger now would press.
    look(inside);
  } else if (focus_target_ == target && (e.phase == "ended" || e.phase == "cancelled")) {
    // Focus and look are released before the callback runs, so a callback that updates the button
    // finds no touch still under way.
    platform::input::set_focus(nullptr, e.id);
    focus_target_ = nullptr;
    look(false);
    // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
    if (inside && e.phase == "ended") {
      const bool body = !is_video && !is_unlock;
      // A tap on the bar flips the switch as well. The state is copied before the event is built,
      // so the callback is told the new value.
      if (body && name_field() == "use_switch_button" && use_switch) {
        use_switch->set_selected(!use_switch->is_selected);
        if (use_switch->is_selected) play("button_sound");
        is_selected = use_switch->is_selected;
      }
      Json ev = price_event(e, target);
      if (body) ev["target"]["is_selected"] = is_selected;
      // A video that is not available swallows the tap: the touch is consumed but the callback is
      // not run.
      const bool video_off = is_video && target->fields.value("is_enabled", false) != true;
      if (!video_off && callback) callback(ev, target);
    }
  }
  return true;
}

PriceButtonPtr new_price_button(PriceCallback callback, const PriceButtonOptions& o) {
  auto b = std::make_shared<PriceButton>();
  b->name = "price_button";
  b->options = o;
  b->callback = callback;
  b->fields = {{"name", "buy_item_button"}, {"no_bounce", true}};
  const float W = o.width;
  auto video = b->add_layer("video");
  video->isVisible = false;
  auto buy = b->add_layer("buy");
  auto use = b->add_layer("use");
  // The listeners below are kept by the button's own parts. A strong pointer in them would form a
  // cycle and keep the button alive; with a weak one they do nothing once it is gone.
  std::weak_ptr<PriceButton> weak = b;
  auto listen = [weak](const NodePtr& n) {
    n->add_touch_listener([weak](const pd::TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->touch(e) : false;
    });
  };
  auto bg = [&](const char* key, const char* style, const NodePtr& layer) {
    TextBoxParams tp;
    tp.def_id = style;
    tp.width = W;
    auto box = new_ui_text_box(tp);
    box->name = key;
    box->set_anchor(0, 0.5f);
    layer->insert(box);
    (*b->items)[key] = box;
  };
  if (!o.hide_bg) bg("buy_bg", o.use_white_bg ? "round_white" : "round_blue", buy);
  // The parts' own touches reach the button's callback with themselves as target.
  b->tag = new_price(callback);
  b->tag->name = "buy_item_button";
  b->tag->fields = {{"name", "buy_item_button"}, {"kind", "button"}, {"no_bounce", true}};
  b->tag->x = W - 10;
  buy->insert(b->tag);
  (*b->items)["buy_item_button"] = b->tag;
  b->locked_info = new_locked_info();
  // Mended: at y 22 the bar's lower edge covered the level
  // tag's words; it hangs lower, behind the bar, its words clear below it.
  b->locked_info->x = 20;
  b->locked_info->y = 25.5f;
  // Index 0 puts the level tag at the back of the layer, beneath the background and the price.
  buy->insert(0, b->locked_info);
  (*b->items)["locked_info"] = b->locked_info;
  if (!o.hide_bg) bg("use_bg", "round_white", use);
  SwitchParams sp;
  sp.toggle = o.toggle;
  sp.callback = [weak](const pd::TouchEvent& e, UiSwitch& sw) {
    auto s = weak.lock();
    if (!s) return;
    s->is_selected = sw.is_selected;
    // A tap on the switch itself tells its new state as a tap on the bar does.
    Json ev = price_event(e, sw.shared_from_this());
    ev["target"]["is_selected"] = sw.is_selected;
    if (s->callback) s->callback(ev, sw.shared_from_this());
  };
  b->use_switch = new_ui_switch(std::move(sp));
  b->use_switch->fields = {{"name", "use_switch_button"}, {"no_bounce", true}};
  b->use_switch->set_anchor(1, 0.5f);
  // Anchored at its right edge, the switch ends one unit left of the tag's x: at width 200 the tag
  // is at 190 and the switch at 189.
  b->use_switch->x = b->tag->x - 1;
  use->insert(b->use_switch);
  (*b->items)["use_switch"] = b->use_switch;
  if (o.video) {
    b->video_image = image(video.get(), std::string(kVideosFolder) + "wardrobe_video.png", 85, 35, "video_button");
    b->video_image->x = 162;
    b->video_image->y = 1;
    auto sticker = image(nullptr, std::string(kVideosFolder) + "ad_sticker.png", 19, 19, "video_button_ad_sticker");
    sticker->anchorY = 1;
    sticker->x = 185;
    sticker->y = -2.5f;
    video->insert(0, sticker);
    (*b->items)["video_button_ad_sticker"] = sticker;
    const double hours = constants::number("clothes_rent_duration", 24);
    auto hours_text = bm::new_bitmap_text(video.get(), display_host::num_text(hours) + "h", 167, -1,
                                          display_host::font_name(), 10);
    hours_text->name = "video_time_text";
    hours_text->tint = kDark;
    (*b->items)["video_time_text"] = hours_text;
    // Runs the stored update again, now without the video offer. It edits a copy, which update
    // then saves, so the offer stays away until a caller passes new params.
    b->countdown = new_rent_countdown([weak] {
      auto s = weak.lock();
      if (!s || !s->params.is_object() || s->params.empty()) return;
      Json p = s->params;
      p.erase("video");
      s->update(p, s->room_callback);
    });
    b->countdown->x = 62.75f;
    b->countdown->y = 18;
    b->countdown->isVisible = false;
    use->insert(0, b->countdown);
    (*b->items)["video_time_info"] = b->countdown;
    // Invisible but hit-testable: the rectangle catches touches without being drawn, and its
    // "is_video" field leads touch to the video branch.
    b->video_touch = pd::new_rect(video.get(), 176.5f, 0, 50, 35);
    b->video_touch->name = "video_button_touch";
    b->video_touch->isVisible = false;
    b->video_touch->isHitTestable = true;
    b->video_touch->fields = {{"name", "video_button_touch"}, {"is_video", true}};
    listen(b->video_touch);
    (*b->items)["video_button_touch"] = b->video_touch;
    b->countdown_touch = pd::new_rect(use.get(), 62.75f, 21, 85.5f, 14);
    b->countdown_touch->name = "video_time_info_touch";
    b->countdown_touch->isVisible = false;
    // This field is what makes touch treat the area as the unlock control; update opens it when a
    // rent is shown.
    b->countdown_touch->fields = {{"name", "video_time_info_touch"}, {"show_unlock_popup", true}};
    listen(b->countdown_touch);
    (*b->items)["video_time_info_touch"] = b->countdown_touch;
    b->video_listener_ = platform::input::bus().add("rewarded_video_event", [weak](const Json& e) {
      if (auto s = weak.lock()) s->rewarded_video_event(e);
      return false;
    });
    // Feeds itself a preload event, so the button starts with the true availability instead of
    // waiting for the next one on the bus.
    b->rewarded_video_event({{"action", "preload"}});
  }
  if (!o.hide_text) {
    b->label = bm::new_bitmap_text(b.get(), "-\n-", 15, -2, display_host::font_name(), 10);
    b->label->name = "item_name";
    b->label->anchorX = 0;
    b->label->tint = kLight;
    (*b->items)["item_name"] = b->label;
  }
  listen(b);
  // The bus outlives the button, so the listener has to be taken off on destruction. The handle is
  // zeroed so that a second run does not remove it again.
  lib_object::extend_on_destroy(*b, [](lib_object::DisplayObject& obj) {
    auto& s = static_cast<PriceButton&>(obj);
    if (s.video_listener_) platform::input::bus().remove(s.video_listener_);
    s.video_listener_ = 0;
  });
  return b;
}

}  // namespace home_lib_interface
