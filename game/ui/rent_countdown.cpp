/*
 * Shows the time left until an end time as hours, minutes and seconds, and reports when that time
 * is reached. Setting a value draws the text at once and then starts a named timer whose ticks run
 * the same drawing step. That step works out the time left from the game clock afresh, so late
 * ticks do not add up to a drift. At the end it sets a flag, stops the timer, plays a bounce and
 * calls the callback last.
 */
#include "game/ui/rent_countdown.hpp"

#include <cstdio>

#include "game/core/globals.hpp"
#include "game/display/host.hpp"
#include "game/display/ui_effects.hpp"
#include "game/ui/interface_style.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/shapes.hpp"

namespace home_lib_interface {

namespace pd = platform::display;

void RentCountdown::set_value(std::int64_t end) {
  end_time = end;
  ended = false;
  set_clock();
  // An end already past was reported inside set_clock, so it needs no timer.
  if (ended) return;
  // The timer holds the countdown weakly, so a pending tick does not keep it alive.
  std::weak_ptr<RentCountdown> weak = std::static_pointer_cast<RentCountdown>(shared_from_this());
  add_timer(
      "countdown_timer", 1000,
      [weak](platform::anim::TimerEvent&) {
        if (auto s = weak.lock()) s->set_clock();
      },
      0);
}

void RentCountdown::set_clock() {
  const std::int64_t now = globals().now_seconds ? globals().now_seconds() : 0;
  // A tick that comes late (after a suspension) finds the end passed: it
  // shows the end and reports it, once.
  const std::int64_t left = std::max<std::int64_t>(0, end_time - now);
  // With 3725 seconds left, h = 1, m = 125 / 60 = 2 and s = 5, shown as 01:02:05. Hours do not
  // roll over into days: 100 hours show as 100:00:00.
  const long long h = left / 3600, m = (left - h * 3600) / 60, s = left - h * 3600 - m * 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
  if (auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(items ? (*items)["time"] : nullptr))
    t->set_text(buf);
  if (left > 0 || ended) return;
  // Flag and timer are settled before the callback runs, so it finds the countdown already ended
  // and stopped.
  ended = true;
  stop_clock();
  ui_effects::BounceParams p;
  p.name = "transition";
  p.times = {250, 120, 80, 80, 80};
  p.scales = {1, 1.1, 1, 1.1, 1};
  ui_effects::bounce(shared_from_this(), std::move(p));
  if (end_callback) end_callback();
}

void RentCountdown::stop_clock() { cancel_timer("countdown_timer"); }

void RentCountdown::activate(bool on) {
  auto group = groups ? (*groups)["unlock_dialog"] : nullptr;
  if (group) {
    if (auto a = group->find("unlock_bg_active")) a->isVisible = on;
    if (auto i = group->find("unlock_bg_inactive")) i->isVisible = !on;
  }
  is_activated = on;
}

std::string RentCountdown::text() const {
  auto it = items ? items->find("time") : decltype(items->find("time")){};
  // The empty iterator made when items is null is never compared, because !items is tested first.
  if (!items || it == items->end()) return "";
  auto t = std::dynamic_pointer_cast<platform::bmfont::BitmapText>(it->second);
  return t ? t->text() : "";
}

std::shared_ptr<RentCountdown> new_rent_countdown(std::function<void()> end_callback) {
  auto c = std::make_shared<RentCountdown>();
  c->name = "rent_countdown";
  c->end_callback = std::move(end_callback);
  auto group = c->add_group("unlock_dialog");
  auto active = pd::new_image(group.get(), std::string(kVideosFolder) + "ui_button_video_32.png", 85.5f, 21);
  active->name = "unlock_bg_active";
  active->isVisible = false;
  auto inactive = pd::new_image(group.get(), std::string(kVideosFolder) + "ui_button_video_31.png", 85.5f, 21);
  inactive->name = "unlock_bg_inactive";
  auto t = platform::bmfont::new_bitmap_text(group.get(), "00:00:00", 0, 0.75f, display_host::font_name(),
                                             text_sizes().small);
  t->name = "time_text";
  t->tint = {colours().amount[0], colours().amount[1], colours().amount[2], 1};
  (*c->items)["time"] = t;
  auto lock = pd::new_image(group.get(), std::string(kFolder) + "ui_levels_bar_lock.png", 8.8f, 13.2f);
  lock->name = "unlock_icon";
  // Placed from the width of the placeholder text; set_clock changes the text later without moving
  // the lock.
  lock->x = t->width() / 2 + 6;
  lock->y = 1.2f;
  return c;
}

}  // namespace home_lib_interface
