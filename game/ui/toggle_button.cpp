/*
 * Builds three interface widgets: a button that swaps two looks while pressed, a bar that
 * stretches to fit its unlock level text, and a round clock that empties over a rental period. The
 * button's touch handler drives look, focus and callback from the touch phases. The bar measures
 * its text first and then lays its pieces out from left to right. The clock turns the remaining
 * share of the period into mask and pointer angles, then lets transitions carry them to the end.
 * It works those angles out again from the game clock whenever it is played or the application
 * resumes.
 */
#include "game/ui/toggle_button.hpp"

#include <algorithm>

#include "game/core/globals.hpp"
#include "game/display/host.hpp"
#include "game/display/utils_screen.hpp"
#include "game/ui/interface_text.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/widget/push_button.hpp"

namespace home_lib_interface {

namespace pd = platform::display;
namespace bm = platform::bmfont;

namespace {

// A maker takes precedence over the file name, and its result is returned as it is, null included;
// new_toggle_button then leaves that layer empty. A bare file name gets kFolder in front, while a
// path starting with "images/" or an empty one is passed on unchanged. The image has no parent
// yet, as the caller inserts it into a layer.
NodePtr look(const std::string& file, const std::function<NodePtr()>& maker, float w, float h) {
  if (maker) return maker();
  const std::string path = file.rfind("images/", 0) == 0 || file.empty() ? file : std::string(kFolder) + file;
  return pd::new_image(nullptr, path, w, h);
}

std::int64_t now_s() { return globals().now_seconds ? globals().now_seconds() : 0; }

}  // namespace

// --- toggle button --------------------------------------------------------------

void ToggleButton::activate(bool on) {
  // Switches the layers and not the pictures in them, so it works the same for images and for
  // looks from a maker.
  if (auto a = (*layers)["active"]) a->isVisible = on;
  if (auto u = (*layers)["unactive"]) u->isVisible = !on;
  is_activated = on;
}

// Both looks get the effect, so it stays in place when a press swaps them.
void ToggleButton::set_filter(const std::string& effect) {
  for (const char* k : {"active", "unactive"}) {
    auto it = items->find(k);
    if (it != items->end() && it->second) it->second->set_effect(effect);
  }
}

bool ToggleButton::touch(const pd::TouchEvent& e) {
  // Returning false leaves the touch unhandled by a disabled button.
  if (!enabled) return false;
  auto self = std::static_pointer_cast<ToggleButton>(shared_from_this());
  // The callback gets a copy whose target is this button; the caller's event stays as it was.
  pd::TouchEvent ev = e;
  ev.target = self;
  if (e.phase == "began") {
    if (takes_focus) {
      platform::input::set_focus(self, e.id);
      focused_ = true;
    }
    // On "began" the callback runs before the look changes, so it still sees the old is_activated.
    // On "moved" and at the end the look changes first.
    if (callback) callback(ev, *this);
    activate(true);
    return true;
  }
  // A focus-taking button ignores later phases of a touch that did not begin on it, but still
  // reports them as handled.
  if (!focused_ && takes_focus) return true;
  const bool inside = platform::widget::is_within_bounds(*this, e.x, e.y);
  if (e.phase == "moved") {
    activate(inside);
    if (callback) callback(ev, *this);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    activate(false);
    // A touch that ends outside the button gives no callback. One cancelled inside does, with
    // phase "cancelled", so a callback that acts on release has to check the phase.
    if (inside && callback) callback(ev, *this);
    if (takes_focus) {
      platform::input::set_focus(nullptr, e.id);
      focused_ = false;
    }
  }
  return true;
}

ToggleButtonPtr new_toggle_button(const ToggleOptions& o, ToggleCallback callback) {
  auto b = std::make_shared<ToggleButton>();
  b->name = "toggle_button";
  b->options = o;
  b->callback = std::move(callback);
  b->takes_focus = o.focus;
  auto active = b->add_layer("active");
  auto unactive = b->add_layer("unactive");
  if (auto a = look(o.active_name, o.active_maker, o.width, o.height)) {
    a->name = "active";
    active->insert(a);
    (*b->items)["active"] = a;
  }
  if (auto u = look(o.unactive_name, o.unactive_maker, o.width, o.height)) {
    u->name = "unactive";
    unactive->insert(u);
    (*b->items)["unactive"] = u;
  }
  // Shows the unactive look; both layers must exist by now, since activate looks them up.
  b->activate(false);
  if (o.touch) {
    // The listener belongs to the button itself, so a strong pointer here would keep the button
    // alive through its own listener.
    std::weak_ptr<ToggleButton> weak = b;
    b->add_touch_listener([weak](const pd::TouchEvent& e) {
      auto s = weak.lock();
      return s ? s->touch(e) : false;
    });
  }
  return b;
}

// --- locked-info bar --------------------------------------------------------------

void LockedInfo::set_value(int level) {
  const Json& lang = globals().curr_lang;
  // The key is checked before indexing because nlohmann's const operator[] requires it to exist.
  // Without an entry this is null, which leads to the unformatted branch and keeps the current
  // text size.
  const Json entry = lang.is_object() && lang.contains("intf_unlocks_at") ? lang["intf_unlocks_at"] : Json();
  const bool formatted = entry.is_object() && entry.value("is_formated", false) == true;
  if (entry.is_object() && entry.contains("size") && entry["size"].is_number()) text->set_size(entry["size"].get<float>());
  if (formatted)
    text->set_text(get_text("intf_unlocks_at", std::nullopt, std::nullopt, Json::array({std::to_string(level)})));
  else
  {
    // Mended: the language texts end on a word, so a level written straight after it would run into it.
    std::string line = get_text("intf_unlocks_at", std::nullopt, std::string());
    if (!line.empty() && line.back() != ' ') line += ' ';
    text->set_text(line + std::to_string(level));
  }
  // Mended: the lock stands on the right end, 1 point wider middle, clear of
  // the level's last digit, which it covered at the join.
  auto mid = (*items)["unlock_bg_middle"], right = (*items)["unlock_bg_right"], lock = (*items)["unlock_icon"];
  // Size and text must be set before this, as the width is measured from them. A text 40 wide
  // gives a middle of 44 from x = 10, the right end at 54 and the lock at 57.
  const float w = text->width() + 4;
  mid->set_width(w);
  mid->x = 10;
  right->x = 10 + w;
  lock->x = right->x + 3;
}

void LockedInfo::set_orientation(const std::string& orientation) {
  const bool up = orientation == "up";
  for (const char* k : {"unlock_bg_left", "unlock_bg_middle", "unlock_bg_right"}) {
    auto n = (*items)[k];
    // Taking the absolute value first makes repeated calls with the same orientation harmless; a
    // plain negation would flip the bar back. Any text other than "up" counts as down.
    n->yScale = up ? -std::abs(n->yScale) : std::abs(n->yScale);
  }
  const float y = up ? 0.5f : -2.5f;
  text->y = y;
  (*items)["unlock_icon"]->y = y;
}

void LockedInfo::activate(bool on) {
  isVisible = on;
  is_activated = on;
}

std::shared_ptr<LockedInfo> new_locked_info() {
  auto l = std::make_shared<LockedInfo>();
  l->name = "locked_info";
  auto g = l->add_group("unlock_dialog");
  auto left = pd::new_image(g.get(), std::string(kFolder) + "ui_levels_bar_right.png", 10, 16);
  left->anchorX = 0;
  left->xScale = -1;
  left->x = 10;  // mirrored about its left edge: spans 0..10
  auto mid = pd::new_image(g.get(), std::string(kFolder) + "ui_levels_bar_middle.png", 1, 16);
  mid->anchorX = 0;
  auto right = pd::new_image(g.get(), std::string(kFolder) + "ui_levels_bar_right.png", 10, 16);
  right->anchorX = 0;
  auto lock = pd::new_image(g.get(), std::string(kFolder) + "ui_levels_bar_lock.png", 8, 12);
  lock->y = -2.5f;
  const Json& lang = globals().curr_lang;
  float size = 7;
  if (lang.is_object() && lang.contains("intf_unlocks_at") && lang["intf_unlocks_at"].is_object() &&
      lang["intf_unlocks_at"].contains("size") && lang["intf_unlocks_at"]["size"].is_number())
    size = lang["intf_unlocks_at"]["size"].get<float>();
  l->text = bm::new_bitmap_text(g.get(), "", 7, -2.5f, display_host::font_name(), size);
  l->text->anchorX = 0;
  l->text->tint = {85 / 255.f, 31 / 255.f, 31 / 255.f, 1};
  // The keys become both node names and item names; set_value and set_orientation find the pieces
  // by them and use them without a null check.
  for (auto& [k, n] : std::map<std::string, NodePtr>{{"unlock_bg_left", left},
                                                       {"unlock_bg_middle", mid},
                                                       {"unlock_bg_right", right},
                                                       {"unlock_icon", lock},
                                                       {"unlock_text", l->text}}) {
    n->name = k;
    (*l->items)[k] = n;
  }
  // Gives the bar a first layout with a sample level. It has to follow the loop above, which fills
  // the items it reads.
  l->set_value(12);
  return l;
}

// --- rental clock -------------------------------------------------------------------

void ClockTimer::set(std::int64_t start, std::int64_t end) {
  start_time = start;
  end_time = end;
  update();
}

void ClockTimer::update() {
  if (!start_time || !end_time) return;
  // f is the share of the period still left, and r and l are the filled shares of the right and
  // left halves. The right half empties first, over the first half of the period. For 3600 seconds
  // with 900 gone, f = 0.75, r = 0.5 and l = 1: the right half has 900000 ms to run, the left
  // 1800000 ms, together the 2700000 ms of rent_time_left.
  const double D = static_cast<double>(*end_time - *start_time);
  // Mended: a period that does not end after its start shows as over, not as a share divided by zero.
  const double f = D > 0 ? std::clamp(1 - static_cast<double>(now_s() - *start_time) / D, 0.0, 1.0) : 0.0;
  const double r = std::clamp((f - 0.5) * 2, 0.0, 1.0);
  const double l = std::clamp((f - r * 0.5) * 2, 0.0, 1.0);
  const double d = std::max(0.0, D);
  rent_time_left = d * f * 1000;
  right_time_left = d * r * 0.5 * 1000;
  left_time_left = d * l * 0.5 * 1000;
  // The left mask goes from -180 when full to 0 when empty, the right one from 0 to 180. In the
  // example above they stand at -180 and 90, with the pointer at 90.
  if (auto* m = fill_left->mask_props()) m->rotation = static_cast<float>(-180 * l);
  if (auto* m = fill_right->mask_props()) m->rotation = static_cast<float>(180 * (1 - r));
  fill_left->fields["mask_rotation"] = -180 * l;
  fill_right->fields["mask_rotation"] = 180 * (1 - r);
  pointer->rotation = static_cast<float>(360 * (1 - f));
}

void ClockTimer::play_continue_clock(const std::string& mode) {
  // Cancelling first keeps a second "play" from running beside the transitions of the first. For
  // any other mode this is all that happens.
  cancel_transition("clock_fill_move");
  cancel_transition("pointer_move");
  if (mode != "play" || !start_time || !end_time) return;
  update();
  std::weak_ptr<ClockTimer> weak = std::static_pointer_cast<ClockTimer>(shared_from_this());
  platform::anim::TransitionParams right;
  right.props = {{"maskRotation", 180}};
  right.time = right_time_left;
  // Copied now, so the second leg lasts what this update measured and both legs together match the
  // pointer's time.
  const double left_time = left_time_left;
  right.on_complete = [weak, left_time](const std::shared_ptr<platform::anim::Animatable>&) {
    auto s = weak.lock();
    if (!s) return;
    s->fill_right->fields["mask_rotation"] = 180;
    platform::anim::TransitionParams left;
    left.props = {{"maskRotation", 0}};
    left.time = left_time;
    left.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
      if (auto s2 = weak.lock()) s2->fill_left->fields["mask_rotation"] = 0;
    };
    // Reuses the first leg's name, so one cancel stops whichever half is moving.
    s->add_transition("clock_fill_move", s->fill_left, left);
  };
  add_transition("clock_fill_move", fill_right, right);
  platform::anim::TransitionParams p;
  p.props = {{"rotation", 360}};
  p.time = rent_time_left;
  p.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    auto s = weak.lock();
    if (!s) return;
    // Only the first finish is reported; a clock played again after its end does not call back
    // twice.
    const bool report = !s->ended;
    s->ended = true;
    s->play_continue_clock("stop");
    if (report && s->end_callback) s->end_callback();
  };
  add_transition("pointer_move", pointer, p);
}

void ClockTimer::system(const nlohmann::json& event) {
  // An event without a type reads as "" and is ignored like any other type.
  if (!event.is_object() || event.value("type", "") != "applicationResume") return;
  if (!start_time || !end_time) return;
  debug("update clock on applicationResume");
  // Playing again redraws from the game clock, which takes in the time spent suspended.
  play_continue_clock("play");
}

void ClockTimer::remove_system_listener() {
  // An id of 0 means no listener, so a second call does nothing.
  if (system_listener_) platform::input::bus().remove(system_listener_);
  system_listener_ = 0;
}

pd::NodePtr new_clock_half(pd::Node* parent, int side, float w, float h, const std::string& mask_base) {
  auto half = pd::new_group(parent);
  auto fill = pd::new_image(half.get(), std::string(kMinigameUiFolder) + "ui_mg_clock_fill.png", w, h);
  // With its anchor on the centre line the picture grows outwards: at w = 17.5 the right half
  // spans 0 to 17.5 and the mirrored left one -17.5 to 0.
  fill->anchorX = 0;
  fill->xScale = side < 0 ? -1.0f : 1.0f;
  // Each half's mask reaches half a point past the dial's centre line, so no seam shows between the halves.
  utils::ThumbMaskOptions mo;
  mo.offset_x = side < 0 ? 0.5 : -0.5;
  utils::set_thumb_mask(half, mask_base, mo);
  return half;
}

std::shared_ptr<ClockTimer> new_clock_timer(std::function<void()> end_callback) {
  auto c = std::make_shared<ClockTimer>();
  c->name = "clock_timer";
  c->end_callback = std::move(end_callback);
  auto g = c->add_group("clock_group");
  const std::string f = kMinigameUiFolder;
  auto bg = pd::new_image(g.get(), f + "ui_mg_clock_back.png", 59, 59);
  bg->name = "clock_bg";
  c->fill_left = new_clock_half(g.get(), -1, 17.5f, 35, f + "ui_mg_clock_mask");
  c->fill_left->name = "clock_fill_left";
  c->fill_right = new_clock_half(g.get(), 1, 17.5f, 35, f + "ui_mg_clock_mask");
  c->fill_right->name = "clock_fill_right";
  c->pointer = pd::new_image(g.get(), f + "ui_mg_clock_pointer.png", 5, 18);
  c->pointer->name = "clock_pointer";
  // Anchored at its lower end, the pointer turns about the dial's centre like a clock hand.
  c->pointer->anchorY = 1;
  // Keyed by node name, so the names have to be set before this loop.
  for (const NodePtr& n : {NodePtr(bg), c->fill_left, c->fill_right, c->pointer}) (*c->items)[n->name] = n;
  std::weak_ptr<ClockTimer> weak = c;
  c->system_listener_ = platform::input::bus().add("system", [weak](const Json& e) {
    if (auto s = weak.lock()) s->system(e);
    return false;
  });
  // The input bus outlives the clock, so its listener is taken off when the clock is destroyed.
  lib_object::extend_on_destroy(*c, [](lib_object::DisplayObject& o) {
    static_cast<ClockTimer&>(o).remove_system_listener();
  });
  return c;
}

}  // namespace home_lib_interface
