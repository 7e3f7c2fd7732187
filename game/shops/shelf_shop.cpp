/*
 * Builds and runs the part of the shelf shops that does not depend on what they sell. The frame
 * comes first, since it sets the span, scroll view and bag that the row positions, opening motion
 * and flights rely on. Item touches share one press record, which ends either in the subclass's
 * act or in a handover to the scroll view. The touch gate holds touches back until the opening
 * motion is over, and the flight lock keeps the bag still while pictures fly into it. Callbacks
 * hold the shop weakly and do nothing once it is gone.
 */
#include "game/shops/shelf_shop.hpp"

#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/utils.hpp"
#include "game/display/host.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/ui/interface_style.hpp"
#include "game/lib_ads/lib_ads.hpp"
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

// With a bag the touch gate opens when its slide ends, 1200 + 750 = 1950 ms after start_motion.
constexpr double kBagDelayMs = 1200, kBagSlideMs = 750;

std::string trimmed_number(double v) {
  if (v == std::floor(v) && std::abs(v) < 1e9) return std::to_string(static_cast<long long>(v));
  // to_string writes six decimals, so 12.5 comes as "12.500000" and is cut back to "12.5". The
  // loop stops at the point, which goes next.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// A whole number from the range, as a flight's landing place.
double random_whole(float low, float high) {
  // Rounding both ends inwards keeps the result inside the range: -30.5 to 30.5 gives -30 to 30.
  return state_env::random_int(static_cast<int>(std::ceil(low)), static_cast<int>(std::floor(high)));
}

}  // namespace

std::string effect_text(double value, bool potion) {
  if (!potion) return "+" + trimmed_number(value) + "%";
  // The sign is chosen here and the number written without its own, so -20 gives "-20%", 50 gives
  // "+50%" and 100 gives "100%".
  const std::string sign = value < 0 ? "-" : value == 100 ? "" : "+";
  return sign + trimmed_number(std::abs(value)) + "%";
}

// --- frame -----------------------------------------------------------------------------

float ShelfShop::row_y(int row) const {
  // Needs the span from build_frame. With the span of 195 and the default lowering of 20, row 1
  // lies at 48.75 - 10 + 20 = 58.75 and the other at 146.25 - 2 + 20 = 164.25.
  return (row == 1 ? span * 0.25f - 10 : span * 0.75f - 2) + layout.row_lower;
}

// Call it once the shop is owned by a shared_ptr, because shared_from_this below needs an owner; a
// constructor is too early.
void ShelfShop::build_frame() {
  const hli::ScreenMetrics s = hli::screen();
  for (const char* l : {"back", "middle", "front", "interface"}) add_layer(l);
  auto back = (*layers)["back"];
  auto bg = pd::new_image(back.get(), layout.folder + layout.backdrop, 704, 360);
  bg->name = "shop_bg";
  bg->x = s.CX;
  bg->y = s.CY;
  const std::string food_folder = "images/shop/food/";
  // Mended: the phone shop's lower shelf stays at 78 too; at 72 its ringtones run into the phones' lock icons.
  const float top_shelf = s.CY - 27, bottom_shelf = s.CY + 78;
  for (int i = 0; i < 2; ++i) {
    auto shelf = shared_image(back.get(), layout.shelf, s.W, 35);
    shelf->name = "shelf_" + std::to_string(i + 1);
    shelf->x = s.CX;
    shelf->y = i == 0 ? top_shelf : bottom_shelf;
  }
  // The shelves are 27 + 78 = 105 points apart, so the span is 195 whatever the screen size.
  span = (bottom_shelf - top_shelf) + 90;
  scroll_view::Options o;
  o.horizontal = true;
  o.width = s.W;
  o.height = span + layout.extra_height;
  o.x = s.L;
  // Takes the midpoint of the shelves, moves it up, then goes back half the height to get the
  // upper edge. With the default layout that is CY + 25.5 - 25 - 107.5 = CY - 107.
  o.y = (top_shelf + bottom_shelf) / 2 - layout.scroll_up - o.height / 2;
  o.left_padding = layout.pad_left;
  o.right_padding = layout.pad_right;
  o.scroll_width = 320;
  o.scroll_height = span / 2;
  o.friction = 0.925f;
  scroll = scroll_view::new_scroll_view((*layers)["middle"].get(), o);
  scroll->name = "shop_scroll";
  lib_object::extend_on_destroy(*this, [](lib_object::DisplayObject& o) {
    static_cast<ShelfShop&>(o).on_shop_destroy();
  });
  // Without a bag both bag pointers stay null; start_motion and fly_to_bag test for that.
  if (!layout.bag) return;

  // Mended: centred on its place the bag hung half below the screen and over the lower shelf's price tags
  // (which end about 55 points above it), so it stands on that place's bottom edge; pictures land inside it.
  constexpr float kBagBottom = 16;
  bag = pd::new_group((*layers)["front"].get());
  bag->name = "shop_bag";
  // The bag waits beyond the right edge until start_motion slides it to the centre.
  bag->x = s.R + 150;
  bag->y = s.CY + 175;
  auto bag_back = shared_image(bag.get(), food_folder + "f_bag_back.png", 110, 83);
  bag_back->anchorY = 1;
  bag_back->y = kBagBottom;
  // The front is a separate picture added after the back, so that flying pictures can be inserted
  // between the two and seem to drop inside.
  bag_front = shared_image(bag.get(), food_folder + "f_bag_front.png", 110, 83);
  bag_front->name = "bag_front";
  bag_front->anchorY = 1;
  bag_front->y = kBagBottom;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  bag_front->add_touch_listener([weak](const pd::TouchEvent& e) {
    auto self = weak.lock();
    return self ? self->bag_touch(e) : false;
  });
}

void ShelfShop::start_motion(const std::string& sound) {
  const hli::ScreenMetrics s = hli::screen();
  // The content starts 100 points to the left and glides to 0, which brings the items in together
  // with the sound.
  scroll->content->x = -100;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  add_timer("shelves_in", 10, [weak, sound](platform::anim::TimerEvent&) {
    auto self = weak.lock();
    if (!self) return;
    if (auto* sm = sounds::manager()) sm->play_sound(sound);
    self->scroll->scroll_to(0, 900);
  });
  if (!bag) {
    // Opens the gate at 910 ms, when the 900 ms scroll that began at 10 ms has run its time.
    add_timer("shelves_ready", 10 + 900, [weak](platform::anim::TimerEvent&) {
      if (auto self = weak.lock()) self->touch_gate = true;
    });
    return;
  }
  platform::anim::TransitionParams p;
  p.delay = kBagDelayMs;
  p.time = kBagSlideMs;
  p.easing = "outBack";
  p.props = {{"x", s.CX}};
  p.on_complete = [weak](const auto&) {
    if (auto self = weak.lock()) self->touch_gate = true;
  };
  add_transition("bag_in", bag, p);
}

// Returns true on each path, even when the touch is ignored. A flight blocks starting and moving a
// drag but not ending one, so the focus is still given back.
bool ShelfShop::bag_touch(const pd::TouchEvent& e) {
  if (!touch_gate) return true;
  if (e.phase == "began") {
    if (flight_lock) return true;
    platform::input::set_focus(bag_front, e.id);
    // Keeping the finger's distance from the bag stops a jump at the first move: grabbed at 200
    // with the bag at 180, a move to 230 puts the bag at 210.
    bag_grab_ = e.x - bag->x;
    return true;
  }
  if (!bag_grab_) return true;
  if (e.phase == "moved") {
    if (flight_lock) return true;
    const hli::ScreenMetrics s = hli::screen();
    bag->x = std::clamp(e.x - *bag_grab_, s.L + 50, s.R - 50);
    return true;
  }
  platform::input::set_focus(nullptr, e.id);
  bag_grab_.reset();
  return true;
}

void ShelfShop::on_shop_destroy() {
  // The bus does not belong to the shop, so the listener has to be taken off by hand.
  if (video_listener_) platform::input::bus().remove(video_listener_);
  video_listener_ = 0;
  video_slot.release();
  // Focus is dropped only if an item press is under way, so that another object's touch is not cut
  // off without need.
  if (press_) platform::input::set_focus(nullptr);
  press_.reset();
  bag.reset();
  bag_front.reset();
  shown.clear();
}

pd::NodePtr ShelfShop::shared_image(pd::Node* parent, const std::string& file, float w, float h) {
  auto image = std::make_shared<pd::Image>(get_texture(file), w, h);
  pd::adopt(parent, image);
  return image;
}

pd::NodePtr ShelfShop::add_effect_paper(pd::Node* group, const EffectPaper& e) {
  auto paper = shared_image(group, e.file, e.width, e.height);
  paper->anchorY = 0;
  paper->y = e.top;
  paper->name = "effect_paper";
  paper->fields["panel"] = true;
  // Half the width is tracked because the paper is centred on the group. Text 30 wide starting at
  // -4 needs -4 + 30 + 6 = 32, so a 44-point paper grows to 64.
  float half = e.width / 2, bottom = e.top + e.height;
  for (const EffectPaper::Line& l : e.lines) {
    const float y = l.y;
    auto icon = shared_image(group, l.icon, l.icon_w, l.icon_h);
    icon->x = l.icon_x.value_or(e.icon_x);
    icon->y = y;
    // Leaves 2 points under the icon. A line at 20 with an 11-point icon needs the paper to reach
    // 27.5; as the paper hangs from its top edge, it grows downwards.
    bottom = std::max(bottom, y + l.icon_h / 2 + 2);
    if (l.text.empty()) continue;
    auto t = platform::bmfont::new_bitmap_text(group, l.text, e.text_x, y - 1, display_host::font_name(), 10);
    t->anchorX = 0;
    t->tint = {e.ink[0] / 255, e.ink[1] / 255, e.ink[2] / 255, 1};
    t->name = "effect_text";
    half = std::max(half, e.text_x + t->width() + 6);
  }
  // Mended: the fixed papers (44 and 49 points wide) end before the amounts of their lines in this font,
  // whose "%" ran off the paper's edge onto the shelf; the paper grows to hold them.
  if (half * 2 > paper->width()) paper->set_width(half * 2);
  if (bottom - e.top > paper->height()) paper->set_height(bottom - e.top);
  return paper;
}

void ShelfShop::greyscale(const pd::NodePtr& node, bool on) const {
  if (!node) return;
  // A toggle button takes the filter through its own setter, other nodes take it as an effect. An
  // empty name removes it.
  if (auto t = std::dynamic_pointer_cast<hli::ToggleButton>(node)) {
    t->set_filter(on ? "filter.grayscale" : "");
    return;
  }
  node->set_effect(on ? "filter.grayscale" : "");
}

ShelfItem* ShelfShop::find(const std::string& key) {
  auto it = shown.find(key);
  return it == shown.end() ? nullptr : &it->second;
}

// --- videos ---------------------------------------------------------------------------

void ShelfShop::listen_videos() {
  // A second call keeps the first listener, so one event is not handled twice.
  if (video_listener_) return;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  video_listener_ = platform::input::bus().add("rewarded_video_event", [weak](const Json& e) {
    if (auto self = weak.lock()) self->rewarded_video_event(e);
    return false;
  });
}

void ShelfShop::rewarded_video_event(const Json& event, std::optional<bool> force) {
  // Without `force` only a preload event counts. A forced call skips this test, so its event may
  // be an empty object.
  if (!force && !(event.is_object() && event.value("action", "") == "preload")) return;
  const bool enabled = force ? *force : session_videos() && lib_ads::check_is_video_ready(layout.placement).ready;
  for (auto& [key, item] : shown) {
    if (!item.is_video) continue;
    item.is_enabled = enabled;
    // The picture carries a copy of the flag in its fields, which has to change together with the
    // item's.
    if (item.picture) item.picture->fields["is_enabled"] = enabled;
    if (item.video) {
      greyscale(item.video, !enabled);
      item.video->enable(enabled);
    }
  }
}

void ShelfShop::run_video_offer(const Json& dialog_params, const std::string& location, std::function<void()> grant) {
  auto& hud = hli::module().main_interface;
  if (!hud) return;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  const std::string placement = layout.placement;
  hud->show_reward_for_video_dialog(
      true,
      [weak, placement, location, grant](const Json& answer) {
        auto self = weak.lock();
        auto& h = hli::module().main_interface;
        if (!self || !h) return;
        // Answers other than a touch on the price end here and leave the dialog as it is.
        if (!(answer.is_object() && answer.value("touch_on_price", false) == true)) return;
        h->show_reward_for_video_dialog(false);
        // Readiness is asked again because the video may have gone while the dialog was open.
        if (session_videos() && lib_ads::is_video_ready(placement).ready) {
          // The handler is placed before the video starts, so that its events find a receiver. If
          // the shop is gone by then, nothing is granted, counted or logged.
          self->video_slot.hand([weak, placement, location, grant](const Json& event) {
            if (!weak.lock()) return;
            if (event.value("action", "") == "playback_ended" && event.value("success", false) == true) {
              if (grant) grant();
              Json& shown_videos = state_env::session()["shown_videos"];
              shown_videos = (shown_videos.is_number() ? shown_videos.get<int>() : 0) + 1;
              utils::saveSession();
              hli::log_video_dialog("video watched", placement, location);
            } else {
              hli::log_video_dialog("video skipped", placement, location);
            }
          });
          // Greys the offers at once, before the video shows. The preload event sent after it
          // makes the listening shop check again and enable them if another video is ready.
          self->rewarded_video_event(Json::object(), false);
          lib_ads::show_video(placement);
          platform::input::bus().dispatch("rewarded_video_event", {{"action", "preload"}});
        } else {
          hli::log_video_dialog("error - no fill", placement, location);
          h->show_watch_video_dialog(true, {}, 0, "", "coins");
          h->show_watch_video_dialog("set_error");
        }
      },
      dialog_params);
}

// --- controls -------------------------------------------------------------------------

hli::PriceTagPtr ShelfShop::new_tag(const std::string& key, const std::string& currency) {
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  auto tag = hli::new_price(
      [weak, key](const Json&, const pd::NodePtr& node) {
        auto self = weak.lock();
        if (!self || !self->touch_gate) return true;
        mark_interacted();
        // The item is looked up at the time of the tap, so a tag that outlives its entry in
        // `shown` does nothing.
        if (auto* item = self->find(key)) self->act(*item, node, true);
        return true;
      },
      hli::PriceOptions{"small"});
  tag->name = "price_" + key;
  tag->fields["def_index"] = key;
  tag->currency = currency;
  return tag;
}

hli::ToggleButtonPtr ShelfShop::new_video_button(const std::string& key) {
  hli::ToggleOptions o;
  o.unactive_name = std::string(hli::kVideosFolder) + "video_icon.png";
  o.active_name = std::string(hli::kVideosFolder) + "video_icon_touch.png";
  o.width = 25;
  o.height = 20;
  // The button does not handle touches itself; press switches its look from control_touch.
  o.touch = false;
  auto b = hli::new_toggle_button(o);
  b->name = "video_" + key;
  return b;
}

pd::NodePtr ShelfShop::highlight_of(const ShelfItem& item, const pd::NodePtr& control) const {
  // A touched picture lights the control that stands for its action: the video button first, then
  // the lock of a locked item, else the price tag, which may be null.
  if (control != item.picture) return control;
  if (item.video) return item.video;
  if (item.locked && item.lock) return item.lock;
  return item.tag;
}

void ShelfShop::press(const pd::NodePtr& control, bool on) const {
  if (auto t = std::dynamic_pointer_cast<hli::PriceTag>(control)) {
    // Switching on needs an enabled control, switching off does not. A control disabled during a
    // press would otherwise stay lit.
    if (!on || t->is_enabled) t->activate(on);
  } else if (auto b = std::dynamic_pointer_cast<hli::ToggleButton>(control)) {
    if (!on || b->enabled) b->activate(on);
  }
}

void ShelfShop::attach_touch(const pd::NodePtr& control, const std::string& key) {
  if (!control) return;
  control->isHitTestable = true;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  // The listener is stored on the control itself, so a strong pointer here would keep the control
  // alive through its own listener.
  std::weak_ptr<pd::Node> wc = control;
  control->add_touch_listener([weak, wc, key](const pd::TouchEvent& e) {
    auto self = weak.lock();
    auto c = wc.lock();
    return self && c ? self->control_touch(e, c, key) : false;
  });
}

bool ShelfShop::control_touch(const pd::TouchEvent& e, const pd::NodePtr& control, const std::string& key) {
  if (!touch_gate) return true;
  ShelfItem* item = find(key);
  if (!item) return true;
  const auto origin = control->local_to_content(0, 0);
  const bool near = std::hypot(e.x - origin.x, e.y - origin.y) < 25;
  if (e.phase == "began") {
    mark_interacted();
    platform::input::set_focus(control, e.id);
    Press p;
    p.key = key;
    p.control = control;
    p.highlight = highlight_of(*item, control);
    p.x0 = e.x;
    p.y0 = e.y;
    p.pressed = true;
    press(p.highlight, true);
    press_ = p;
    return true;
  }
  // Ignores later phases of a touch that has no press on this control, such as one that has
  // already turned into a scroll.
  if (!press_ || press_->control != control) return true;
  if (e.phase == "moved") {
    if (std::abs(e.x - e.xStart) > 5) {
      // A sideways move scrolls the shelf instead.
      press(press_->highlight, false);
      // The press is dropped before the scroll view takes the touch, so the end of a scroll cannot
      // act on the item.
      press_.reset();
      scroll->take_focus(e);
      return true;
    }
    // A control that lights itself stays pressed within 25 points of its origin. A picture that
    // lights another control uses its own bounds, so a large picture can be pressed near its edge.
    const bool on = press_->highlight == control ? near : hli::is_within_bounds(control.get(), {{"x", e.x}, {"y", e.y}});
    press_->pressed = on;
    press(press_->highlight, on);
    return true;
  }
  platform::input::set_focus(nullptr, e.id);
  // The press is copied and cleared before act runs, since act belongs to the subclass and may
  // change the item or its controls.
  Press p = *press_;
  press_.reset();
  // Mended: a touch the system cancels only lets go; it buys and unlocks nothing.
  const bool acts = e.phase == "ended" && (acts_only_near() ? near : near || p.pressed);
  if (acts) act(*item, control, false);
  // The item may have changed (a lock turned into a price).
  if (ShelfItem* again = find(key)) press(highlight_of(*again, control), false);
  // The control lit at the start is released as well, because act may have put another one in its
  // place.
  press(p.highlight, false);
  return true;
}

void ShelfShop::fly_to_bag(const ShelfItem& item, float x_min, float x_max, float y_min, float y_max, double delay_ms) {
  if (!bag || !bag_front || !item.picture) return;
  const int n = ++bag_count;
  const std::string name = "bag_item_" + std::to_string(n);
  // The lock is set here and not at launch, so the bag already stands still during the delay.
  flight_lock = true;
  newest_flight_ = n;
  std::weak_ptr<ShelfShop> weak = std::static_pointer_cast<ShelfShop>(shared_from_this());
  const std::string key = item.key;
  auto launch = [weak, key, n, name, x_min, x_max, y_min, y_max] {
    auto self = weak.lock();
    if (!self || !self->bag || !self->bag_front) return;
    // The item is found again by key, as it may have left the shelf during the delay.
    ShelfItem* it = self->find(key);
    if (!it || !it->picture) return;
    auto pic = self->new_picture(*it);
    if (!pic) return;
    pic->name = name;
    const auto c = it->picture->local_to_content(0, 0);
    const auto l = self->bag->content_to_local(c.x, c.y);
    // Inserting at the front picture's index puts the new picture just behind it.
    self->bag->insert(static_cast<std::size_t>(std::max(0, self->bag_front->index_in_parent())), pic);
    pic->x = l.x;
    pic->y = l.y;
    // y grows downwards, so an item above the bag has a negative y here. One level with the bag or
    // lower counts as no height.
    const float dx = std::abs(l.x), dy = std::max(0.0f, -l.y);
    const float rise = std::max(40.0f, dx / 5);
    // A start 300 points to the side and 175 above gives a rise of 300 / 5 = 60, then 200 + 120 =
    // 320 ms up and 150 + 320 = 470 ms down.
    const double up = 200 + 2 * rise;
    const double down = 150 + up * dy / 175;
    platform::anim::TransitionParams side;
    // The sideways move spans both vertical parts, 790 ms in that example, so x and y arrive
    // together.
    side.time = up + down;
    side.props = {{"x", random_whole(x_min, x_max)}};
    self->add_transition(name + "_x", pic, side);
    const float land = static_cast<float>(random_whole(y_min, y_max));
    platform::anim::TransitionParams lift;
    lift.time = up;
    // Slowing on the way up and speeding up on the way down makes the path look like a throw. The
    // fall starts only when the lift has ended.
    lift.easing = "outQuad";
    lift.props = {{"y", l.y - rise}};
    std::weak_ptr<pd::Node> wp = pic;
    lift.on_complete = [weak, wp, name, n, down, land](const auto&) {
      auto s = weak.lock();
      auto p = wp.lock();
      if (!s || !p) return;
      platform::anim::TransitionParams fall;
      fall.time = down;
      fall.easing = "inQuad";
      fall.props = {{"y", land}};
      fall.on_complete = [weak, n](const auto&) {
        // Only the flight started last opens the lock: with 3 and 4 in the air, the landing of 3
        // leaves the bag locked.
        if (auto s2 = weak.lock(); s2 && s2->newest_flight_ == n) s2->flight_lock = false;
      };
      s->add_transition(name + "_y", p, fall);
    };
    self->add_transition(name + "_y", pic, lift);
  };
  if (delay_ms <= 0) launch();
  else add_timer("fly_" + std::to_string(n), delay_ms, [launch](platform::anim::TimerEvent&) { launch(); });
}

}  // namespace shops
