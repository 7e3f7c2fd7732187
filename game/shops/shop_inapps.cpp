/*
 * Builds the store screen where diamonds are exchanged for coins and, when videos are allowed, a
 * second box pays coins for watching one. new_store makes the layers, the scroll and the event
 * listener, then add_inapps places the boxes that store_boxes picks. A tap reaches act through
 * box_touch or through the price tag's callback; from there the exchange box bounces and then
 * trades, while the video box starts a video and is paid later in video_reward_callback. The boxes
 * map, keyed by def_id, is the shared state, and the grayscale flag of an entry decides whether
 * its taps count. The session keeps the shrinking video reward between openings of the store.
 */
#include "game/shops/shop_inapps.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/display/utils_screen.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/kit/kit.hpp"
#include "game/ui/interface_style.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"

namespace shops {

namespace pd = platform::display;
namespace hli = home_lib_interface;

namespace {

constexpr const char* kFolder = "images/shop/inapps/";
constexpr const char* kPlacement = "shop_video";
constexpr float kFrontScale = 0.91f;
constexpr double kExchangeCoins = 1000, kExchangeDiamonds = 10;

void inapps_debug(const std::string& line) { platform::log::debug("SHOP_INAPPS", line); }

using kit::play;

// The reward before any decrease. video_reward_callback compares a payout with it to tell whether
// a new run of decreasing rewards begins.
double full_amount() { return state_env::constant_number("iap_shop_video_reward", 25); }

bool decreasing() {
  const Json* c = state_env::constant("iap_shop_video_reward_decrease");
  // A missing constant counts as off, so the reward then stays at the full amount.
  return c && *c == true;
}

const Json& video_params() { return settings::params("rewarded_video_params"); }

std::string spaced(double amount) {
  // Rounds for display only, so 24.6 reads as 25; the box keeps and pays the amount it was given.
  return hli::group_thousands(std::to_string(static_cast<long long>(std::llround(amount))));
}

}  // namespace

// --- rules ----------------------------------------------------------------------------

std::vector<int> store_boxes() {
  // The exchange box is listed unconditionally, so the row has at least one box even without ads.
  std::vector<int> out = {kExchangeBox};
  auto* ads = lib_ads_v2::get();
  const bool unit = ads && ads->ad_unit_enabled("video");
  // The video box needs all of these at once: the ad library present with its "video" unit
  // enabled, videos allowed for the session, and the level rule for coins met.
  if (unit && session_videos() && hli::is_rewarded_video_level_enabled("shop_coins_level", "coins")) {
    const Json& p = video_params();
    const bool first = p.is_object() && p.value("iap_shop_show_rv_first", false) == true;
    // With the flag set the order is 17, 16, otherwise 16, 17. add_inapps lays boxes out in this
    // order, so the first one sits at the left.
    if (first) out.insert(out.begin(), kVideoBox);
    else out.push_back(kVideoBox);
  }
  return out;
}

// Reads what video_reward_callback left in the session. A missing or non-numeric time or amount
// falls back to the full reward.
double video_amount() {
  const double full = full_amount();
  if (!decreasing()) return full;
  const Json& s = globals().session;
  const Json last = s.is_object() ? s.value("last_video_time", Json()) : Json();
  // The stored time is that of the last full payout, so reduced payouts do not prolong the window.
  // A gap of exactly 86400 already gives the full amount. Passing this check also proves the
  // session is an object, which the next lookup relies on.
  if (!last.is_number() || std::abs(static_cast<double>(state_env::now()) - last.get<double>()) >= 86400) return full;
  const Json next = s.value("video_reward_amount", Json());
  return next.is_number() ? next.get<double>() : full;
}

std::optional<int> zoom_id(const Json& v) {
  if (v.is_null()) return std::nullopt;
  auto id = whole_of(v);
  // Numbers that belong to no box, 0 among them, still pass here; add_inapps drops them when they
  // match no key in boxes.
  if (!id || *id < 0) {
    inapps_debug("WARNING: zoom_item_id " + v.dump() + " is no list number; the store opens at its start");
    return std::nullopt;
  }
  return id;
}

// Centres the named box in the view, then limits the shift so the row's ends are not pulled past
// the view. With a view of 200, a margin of 20 and a row of 255, the lower bound is 200 - 265 =
// -65. A box at 215 asks for 100 - 215 + 20 = -95 and gets -65; one at 85 asks for 35 and gets 0.
float zoom_target(std::optional<float> box_x, float margin, float visible, float row) {
  if (!box_x) return 0;
  const float low = visible - (row + margin / 2), high = 0;
  // Mended: a row narrower than the view has a lower bound above 0, which would push it past the view's start; it stays at 0.
  if (low > high) return 0;
  // std::clamp requires low <= high, which the return above guarantees.
  return std::clamp(visible / 2 - *box_x + margin, low, high);
}

// --- building -------------------------------------------------------------------------

std::shared_ptr<Store> new_store(const Json& params) {
  // The store has to be held by a shared_ptr before any box is built, because add_inapp_box calls
  // shared_from_this. That is why the building happens here and not in a constructor.
  auto s = std::make_shared<Store>();
  s->name = "shop_inapps";
  const hli::ScreenMetrics m = hli::screen();
  for (const char* l : {"back", "middle", "front", "interface"}) s->add_layer(l);
  auto bg = pd::new_image((*s->layers)["back"].get(), std::string(kFolder) + "bg.png", m.W, 360);
  bg->name = "inapps_bg";
  bg->x = m.CX;
  bg->y = m.CY;
  auto front = (*s->layers)["front"];
  // Everything in this layer is drawn at 0.91, so sizes meant for the screen are divided by
  // kFrontScale below. A screen width of 640 becomes 703.3, rounded up to 704, which covers 640.64
  // once scaled.
  front->xScale = front->yScale = kFrontScale;
  scroll_view::Options o;
  o.horizontal = true;
  o.x = m.L / kFrontScale;
  o.width = std::ceil(m.W / kFrontScale);
  o.height = 290;
  o.y = m.H / 2 - 95;
  // Starts as wide as the view; add_inapps sets the real width once it knows how many boxes were
  // made.
  o.scroll_width = o.width;
  s->scroll = scroll_view::new_scroll_view(front.get(), o);
  s->scroll->name = "inapps_scroll";
  // The bus keeps its listener until it is removed, so the listener holds only a weak pointer and
  // does not keep the store alive.
  std::weak_ptr<Store> weak = s;
  s->listener_ = platform::input::bus().add("rewarded_video_event", [weak](const Json& e) {
    if (auto self = weak.lock()) self->rewarded_video_event(e);
    return false;
  });
  lib_object::extend_on_destroy(*s, [](lib_object::DisplayObject& obj) {
    auto& self = static_cast<Store&>(obj);
    if (self.listener_) platform::input::bus().remove(self.listener_);
    // Zeroed so that a second run of this handler removes nothing.
    self.listener_ = 0;
    self.video_slot.release();
    // Only a press still held here owns the touch focus; once box_touch has handed the touch to
    // the scroll, press_ is empty and the focus is left alone.
    if (self.press_) platform::input::set_focus(nullptr);
    self.press_.reset();
    self.boxes.clear();
  });
  // Comes last because it needs the scroll and its content. Params that are no object count as
  // naming no box.
  s->add_inapps(params.is_object() ? params.value("zoom_item_id", Json()) : Json());
  return s;
}

// Places the boxes from left to right, sizes the scroll to the row, then slides the content to the
// named box.
void Store::add_inapps(const Json& zoom) {
  const float visible = scroll->options.width;
  margin = 20 / kFrontScale + static_cast<float>(utils::get_safe_offset()) / 2;
  const std::vector<int> order = store_boxes();
  // x is a box's centre. Boxes are 125 wide and stand 130 apart, so the first one's left edge lies
  // 2.5 past the margin.
  float x = margin + 65;
  const float y = scroll->options.height / 2;
  int n = 0;
  for (int id : order)
    if (add_inapp_box(id, x, y)) {
      // Moves on only when a box was really made, so a refused id leaves no gap.
      x += 130;
      ++n;
    }
  // From the first box's left edge to the last one's right edge: two boxes give 130 + 125 = 255.
  // The 5 added to the scroll width below leaves 2.5 beyond each end.
  row_width = n > 0 ? 130 * static_cast<float>(n - 1) + 125 : 0;
  scroll->set_scroll_width(row_width + 2 * margin + 5);
  std::optional<float> box_x;
  if (auto id = zoom_id(zoom)) {
    // An id whose box is not shown, such as 17 while videos are off, leaves box_x empty and the
    // store opens at its start.
    auto it = boxes.find(*id);
    if (it != boxes.end()) box_x = it->second.group->x;
  }
  const float target = zoom_target(box_x, margin, visible, row_width);
  // Begins 100 to the left so the row visibly slides into place, even when the target is 0.
  scroll->content->x = -100;
  platform::anim::TransitionParams p;
  p.time = 900;
  p.props = {{"x", target}};
  add_transition("zoom", scroll->content, p);
}

// Builds one box and enters it in boxes; any id but the two known ones returns false and creates
// nothing.
bool Store::add_inapp_box(int def_id, float x, float y) {
  if (def_id != kExchangeBox && def_id != kVideoBox) return false;
  StoreBox box;
  box.def_id = def_id;
  box.is_video = def_id == kVideoBox;
  box.price = box.is_video ? 0 : kExchangeDiamonds;
  box.increase = box.is_video ? video_amount() : kExchangeCoins;
  box.group = pd::new_group(scroll->content.get());
  box.group->name = "inapp_box_" + std::to_string(def_id);
  box.group->x = x;
  box.group->y = y;
  box.group->fields["index"] = def_id;
  box.group->fields["type"] = "coins";
  box.group->fields["price"] = box.price;
  box.group->fields["increase"] = box.increase;
  if (box.is_video) box.group->fields["is_video"] = true;
  auto frame = pd::new_image(box.group.get(), std::string(kFolder) + "box_yellow.png", 125, 122);
  frame->name = "box_frame";
  frame->isHitTestable = true;
  auto pack = pd::new_image(box.group.get(), std::string(kFolder) + (box.is_video ? "pack_c2.png" : "pack_c1.png"), 85, 72);
  pack->y = 15;
  box.amount_text =
      platform::bmfont::new_bitmap_text(box.group.get(), spaced(box.increase), 0, -44, display_host::font_name(), 14);
  box.amount_text->name = "inapp_amount_" + std::to_string(def_id);
  // Dark on the box's orange band.
  const auto& ink = hli::colours().amount;
  box.amount_text->tint = {ink[0], ink[1], ink[2], 1};
  box.amount_icon = pd::new_image(box.group.get(), std::string(hli::kFolder) + "ui_coin_small.png", 14, 14);
  std::weak_ptr<Store> weak = std::static_pointer_cast<Store>(shared_from_this());
  box.tag = hli::new_price(
      [weak, def_id](const Json&, const pd::NodePtr&) {
        auto self = weak.lock();
        if (!self) return true;
        mark_interacted();
        auto it = self->boxes.find(def_id);
        // The box is looked up again at tap time, so the current grayscale flag counts and a box
        // already cleared is ignored.
        if (it != self->boxes.end() && !it->second.grayscale) self->act(def_id);
        return true;
      },
      hli::PriceOptions{"big"});
  box.tag->name = "inapp_price_" + std::to_string(def_id);
  hli::PriceValue v;
  if (box.is_video) {
    v.price = hli::get_text("intf_free");
    v.currency = "";
    box.tag->set_value(v, 50, true);
  } else {
    v.price = " " + std::to_string(static_cast<int>(kExchangeDiamonds)) + " ";
    v.currency = "diamonds";
    box.tag->set_value(v, 50);
  }
  box.group->insert(box.tag);
  // Dividing by kFrontScale takes the layer's scale back out of the measured width. The tag is
  // inserted into the group first, so that the scale applies when it is measured.
  box.tag->x = box.tag->content_bounds().width() / (2 * kFrontScale);
  box.tag->y = 60;
  // Has to follow the group's fields being filled in. Later changes of the amount are written to
  // both by set_amount.
  box.tag->fields = box.group->fields;
  if (box.is_video) {
    box.sticker = pd::new_group(box.group.get());
    box.sticker->name = "inapp_sticker";
    const Json& lang = globals().curr_lang;
    const Json entry = lang.is_object() && lang.contains("sticker_watch_video") ? lang["sticker_watch_video"] : Json();
    const float size = entry.is_object() && entry.contains("size") && entry["size"].is_number() ? entry["size"].get<float>() : 8;
    auto text = platform::bmfont::new_bitmap_text(box.sticker.get(), hli::get_text("sticker_watch_video", std::nullopt, "WATCH\nVIDEO"), 0, 0,
                                                  display_host::font_name(), size);
    // Sized from the text, so it is created after it and would cover it without the to_front
    // below.
    auto back = pd::new_rounded_rect(box.sticker.get(), 0, 0, text->width() + 8, text->height() + 4, 3);
    back->tint = {0.93f, 0.27f, 0.33f, 1};
    text->to_front();
    box.sticker->x = -62.5f + (text->width() + 8) / 2;
    // Stuck across the box's top edge, above the amount's line (a long
    // language's sticker would otherwise cover its first digits).
    const float amount_top = -44 - box.amount_text->height() / 2;
    // The smaller y is the higher place. With a text height of 16 and an amount height of 14, the
    // top-edge place is -51 and the other -51 - 1 - 10 = -62, so -62 wins and the sticker ends 1
    // above the amount.
    box.sticker->y = std::min(-61 + (text->height() + 4) / 2, amount_top - 1 - (text->height() + 4) / 2);
    auto ad = pd::new_image(box.group.get(), std::string(kFolder) + "ad_square.png", 27, 18);
    // Half the box less half the icon, which sets the icon flush in the top right corner.
    ad->x = 62.5f - 13.5f;
    ad->y = -61 + 9;
  }
  // Needs the text, the icon and the tag to exist, since it positions the first two and updates
  // the tag's fields.
  set_amount(box, box.increase);
  // Touches on any part of the box (its picture lies over the frame).
  box.group->add_touch_listener([weak, def_id](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->box_touch(e, def_id) : false;
  });
  boxes[def_id] = box;
  if (box.is_video) {
    // The map entry and video_box must both be set before the call below: rewarded_video_event
    // gives up without video_box, and grayscale_box without the entry.
    video_box = def_id;
    // Greyed until the scene's "preload" right after the build checks the video.
    rewarded_video_event(Json::object(), false);
  }
  return true;
}

// Changes the amount everywhere it is kept and centres text and coin as one pair. A text 30 wide
// makes a pair of 46: the text is centred at -8 and the coin at 16, with a gap of 2 between them.
void Store::set_amount(StoreBox& box, double amount) {
  box.increase = amount;
  box.group->fields["increase"] = amount;
  if (box.tag) box.tag->fields["increase"] = amount;
  box.amount_text->set_text(spaced(amount));
  const float w = box.amount_text->width() + 2 + 14;
  box.amount_text->x = -w / 2 + box.amount_text->width() / 2;
  box.amount_icon->x = w / 2 - 7;
  box.amount_icon->y = -44;
}

// --- touches --------------------------------------------------------------------------

bool Store::box_touch(const pd::TouchEvent& e, int def_id) {
  auto it = boxes.find(def_id);
  if (it == boxes.end()) return true;
  StoreBox& box = it->second;
  auto frame = box.group;
  if (e.phase == "began") {
    platform::input::set_focus(e.target.lock(), e.id);
    // A greyed box records the press too, so its later phases are still followed, but as not
    // pressed.
    press_ = Press{def_id, !box.grayscale};
    if (!box.grayscale) box.tag->activate(true);
    mark_interacted();
    return true;
  }
  // Later phases count only for the box that took the press; once a drag has gone to the scroll
  // they are swallowed here.
  if (!press_ || press_->def_id != def_id) return true;
  const bool inside = hli::is_within_bounds(frame.get(), {{"x", e.x}, {"y", e.y}});
  if (e.phase == "moved") {
    // More than 20 sideways turns the press into a scroll. Clearing press_ first ensures that
    // lifting the finger no longer acts on the box.
    if (std::abs(e.x - e.xStart) > 20) {
      box.tag->activate(false);
      press_.reset();
      scroll->take_focus(e);
      return true;
    }
    // Recomputed on each move, so sliding off the box releases the tag and sliding back presses it
    // again.
    press_->pressed = inside && !box.grayscale;
    box.tag->activate(press_->pressed);
    return true;
  }
  platform::input::set_focus(nullptr, e.id);
  press_.reset();
  box.tag->activate(false);
  // Mended: a touch the system cancels only lets go; it starts no video and exchanges nothing.
  if (e.phase == "ended" && inside && !box.grayscale) act(def_id);
  return true;
}

// Both touch routes meet here after checking grayscale themselves; this method does not check it.
void Store::act(int def_id) {
  auto it = boxes.find(def_id);
  if (it == boxes.end()) return;
  if (it->second.is_video) {
    start_video();
    return;
  }
  // A second tap within the bounce starts it again: one exchange.
  std::weak_ptr<Store> weak = std::static_pointer_cast<Store>(shared_from_this());
  ui_effects::BounceParams p;
  p.name = "transition";
  p.times = {80, 70, 60};
  p.scales = {0.9, 1.1, 1};
  // The exchange waits for the bounce's callback. If the store is gone by then, the lock fails and
  // nothing is traded.
  p.callback = [weak, def_id] {
    if (auto self = weak.lock()) self->buy_item(def_id);
  };
  ui_effects::bounce(it->second.group, std::move(p));
}

void Store::buy_item(int def_id) {
  if (def_id == kExchangeBox) exchange();
}

void Store::exchange() {
  const Json have = lib_stats::get_stats_data("diamonds", true);
  const std::string item = "diamonds to coins exchange";
  // Exactly 10 diamonds are enough and leave 0. A balance that is no number goes to the dialog
  // below.
  if (have.is_number() && have.get<double>() >= kExchangeDiamonds) {
    play("shop_coins");
    lib_stats::inc_stats_data("coins", kExchangeCoins, true, "purchases", false, item);
    lib_stats::inc_stats_data("diamonds", -kExchangeDiamonds, true, "purchases", false, item);
    utils::logEvent("shopping_iap_coins", {{"shopping_item", "1000 coins"}});
    return;
  }
  play("button_sound");
  if (auto& hud = hli::module().main_interface)
    hud->show_buy_more_dialog(true, "diamonds",
                              {{"amount_needed", kExchangeDiamonds}, {"category", "purchases"}, {"item_name", item}});
}

// --- the video ------------------------------------------------------------------------

void Store::start_video() {
  auto it = boxes.find(kVideoBox);
  if (it == boxes.end()) return;
  // Fixes the payout at the moment of the tap; the callback pays this value and does not read the
  // box again.
  video_reward = it->second.increase;
  auto& hud = hli::module().main_interface;
  // Readiness is asked anew, since the box's colour only reflects the last check.
  if (session_videos() && lib_ads::is_video_ready(kPlacement).ready) {
    std::weak_ptr<Store> weak = std::static_pointer_cast<Store>(shared_from_this());
    // The handler is handed over before show_video, so it is in place when the playback event
    // arrives.
    video_slot.hand([weak](const Json& event) {
      if (auto self = weak.lock()) self->video_reward_callback(event);
    });
    grayscale_box(kVideoBox, false);
    // The box is already grey here. The event sent next also reaches this store's own listener,
    // which colours the box again if another video is ready.
    lib_ads::show_video(kPlacement);
    // Every video offer on screen checks its readiness again.
    platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
  } else {
    hli::log_video_dialog("error - no fill", kPlacement, "inapp");
    grayscale_box(kVideoBox, false);
    if (hud) {
      hud->show_watch_video_dialog(true, {}, 0, "", "coins");
      hud->show_watch_video_dialog("set_error");
    }
  }
  play("button_sound");
}

void Store::video_reward_callback(const Json& event) {
  // Any other action, or a playback that did not succeed, pays nothing and leaves the session as
  // it was.
  if (!(event.is_object() && event.value("action", "") == "playback_ended" && event.value("success", false) == true))
    return;
  const double paid = video_reward;
  lib_stats::inc_stats_data("coins", paid, true, "rewards", false, "inapp_video");
  hli::show_osd_reward("coins", paid);
  Json& session = state_env::session();
  // A missing or non-numeric count starts from 0.
  session["shown_videos"] = (session.value("shown_videos", Json()).is_number() ? session["shown_videos"].get<int>() : 0) + 1;
  utils::saveSession();
  const long long whole = std::llround(paid);
  if (decreasing()) {
    // Each video lowers the next reward by 25 but not below 10: from 100 the payouts run 100, 75,
    // 50, 25, 10, 10.
    const double next = std::max(paid - 25, 10.0);
    if (auto it = boxes.find(kVideoBox); it != boxes.end()) set_amount(it->second, next);
    // Only a full payout sets the time, so the window video_amount checks runs from the first
    // video of a series.
    if (paid == full_amount()) session["last_video_time"] = state_env::now();
    session["video_reward_amount"] = next;
    utils::saveSession();
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "coins_" + std::to_string(whole)}});
  } else {
    utils::logEvent("rewarded_video", {{"rewarded_video_reward", "coins_inapp_" + std::to_string(whole)}});
  }
}

// With force set, neither the event nor the ad library is consulted; the build uses this to begin
// grey. Otherwise only a "preload" event triggers a check.
void Store::rewarded_video_event(const Json& event, std::optional<bool> force) {
  if (!video_box) return;
  if (!force && !(event.is_object() && event.value("action", "") == "preload")) return;
  const bool ready = force ? *force : session_videos() && lib_ads::check_is_video_ready(kPlacement).ready;
  grayscale_box(*video_box, ready);
}

// enabled is the opposite of the stored grayscale flag. The flag set here is what box_touch and
// the tag's callback test.
void Store::grayscale_box(int def_id, bool enabled) {
  auto it = boxes.find(def_id);
  if (it == boxes.end()) return;
  StoreBox& box = it->second;
  const std::string effect = enabled ? "" : "filter.grayscale";
  // Walks the whole subtree: bitmap texts have their own greyscale switch, images and rounded
  // rects take the filter, and groups are only passed through to their children.
  std::function<void(const pd::NodePtr&)> grey = [&](const pd::NodePtr& n) {
    if (!n) return;
    if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(n)) t->greyscale = !enabled;
    else if (n->kind() == pd::Node::Kind::Image || n->kind() == pd::Node::Kind::RoundedRect) n->set_effect(effect);
    for (const auto& c : n->children()) grey(c);
  };
  grey(box.group);
  box.grayscale = !enabled;
  box.group->fields["grayscale"] = !enabled;
  if (box.tag) {
    box.tag->enable(enabled);
    // The tag's own dark ink (its bar is white), dark grey while greyed.
    const auto& ink = hli::colours().amount;
    if (box.tag->price) box.tag->price->tint = enabled ? pd::Color{ink[0], ink[1], ink[2], 1} : pd::Color{0.3f, 0.3f, 0.3f, 1};
  }
}

// --- the scene ------------------------------------------------------------------------

void register_store_scene() {
  platform::scene::register_scene("shop_inapps", [] {
    auto s = std::make_shared<ShopScene>("inapps", [](ShopScene&, const Json& params) -> lib_object::ObjectPtr {
      // The store must exist before the event below is sent: its listener is what turns the video
      // box, greyed during the build, back to colour.
      auto store = new_store(params);
      // Every video offer on screen checks its readiness again.
      platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
      return store;
    });
    s->on_show_will = [](const std::string&) {
      platform::input::bus().dispatch("shop_inapps_scene", {{"phase", "show"}});
    };
    s->on_hide_did = [](const std::string&) {
      platform::input::bus().dispatch("shop_inapps_scene", {{"phase", "hide"}});
    };
    return s;
  });
}

}  // namespace shops
