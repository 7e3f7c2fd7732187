#pragma once
// The HUD's widgets: the need gauges, the level display, the currency
// counters and the new-item marks.
#include <memory>
#include <optional>
#include <string>

#include "game/home/interface/main_interface.hpp"
#include "game/ui/interface_style.hpp"
#include "game/ui/toggle_button.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

// One round need gauge. Its fill moves to a new value at 28 ms a point and
// keeps the need out of the timed decay while it moves; a move across the
// critical line settles the mark at the line. Pressing it leads to its room.
class StatusButton : public lib_object::DisplayObject {
 public:
  int id = 0;
  std::string stat, scene_name, idx;
  std::optional<double> value;
  bool is_selected = false, is_activated = false, is_enabled = true;
  platform::widget::PushButtonPtr button;
  NodePtr fill, glow, shadow, mark;
  std::function<void(const Json& event, const NodePtr& node)> callback;

  double set_progress(std::optional<double> value, bool no_trans = false);
  void enable(bool on);
  void activate(const std::string& scene_name);
  void touch_activate(bool on);
  float fill_offset() const;
  bool critical() const { return mark && mark->isVisible; }

 private:
  friend std::shared_ptr<StatusButton> new_status_button(int, std::function<void(const Json&, const NodePtr&)>);
  void settle(bool fully);
  void move_fill(float to, double ms, std::function<void()> done);
  void start_watch(std::int64_t finger);
  void stop_watch();
  platform::input::ListenerId watch_ = 0;
};
using StatusButtonPtr = std::shared_ptr<StatusButton>;
StatusButtonPtr new_status_button(int index, std::function<void(const Json& event, const NodePtr& node)> callback);

// The four gauges in display order.
class StatusMenu : public lib_object::DisplayObject {
 public:
  int num_buttons = 4;
  bool is_enabled = true;
  StatusButtonPtr gauge(const std::string& stat) const;
  // {what, value, no_trans}: the value now held, or null for an unknown need
  // or a missing value.
  Json set(const Json& params);
  std::optional<double> get(const std::string& what) const;
  void enable(bool on);
  void activate(const std::string& scene_name);
};
using StatusMenuPtr = std::shared_ptr<StatusMenu>;
StatusMenuPtr new_status_menu(std::function<void(const Json& event, const NodePtr& node)> callback, bool vertical);

// The level badge and the experience bar (horizontal), or a badge that
// fills (vertical) with a mark while any need is critical.
class LevelDisplay : public lib_object::DisplayObject {
 public:
  bool vertical = false;
  int level = 1;
  double progress = 0;
  bool is_touch = false;
  ToggleButtonPtr badge;
  std::shared_ptr<platform::bmfont::BitmapText> number;
  NodePtr fill, mark;

  double set_progress(double progress, bool no_trans = false);
  int set_level(std::optional<int> level, bool silent = false);
  int get_level() const { return level; }
  double get_progress() const { return progress; }
  void check_critical_status();
  void touch(const platform::display::TouchEvent& event);
  float fill_position() const;

 private:
  friend std::shared_ptr<LevelDisplay> new_level_display(bool);
  float target_of(double p) const;
  void move(float to, double ms, const char* easing, std::function<void()> done);
  void sparkle();
  void follow_sparkles(double leg_ms);
  platform::input::ListenerId critical_listener_ = 0;
};
using LevelDisplayPtr = std::shared_ptr<LevelDisplay>;
LevelDisplayPtr new_level_display(bool vertical);

// A coin or diamond counter, anchored at its right end; both counters take
// the width of the wider amount. A tap asks for the currency exchange.
class CurrencyDisplay : public platform::widget::PushButton {
 public:
  std::string currency = "coins";
  const CurrencyIcon* currency_data = nullptr;  // its entry of currency_icons_def
  double value = 0;
  std::shared_ptr<platform::bmfont::BitmapText> amount;
  // A missing or negative amount shows 0; the same amount again changes
  // nothing unless forced.
  void set_value(std::optional<double> value, bool force = false);
  float content_width() const;  // the amount's width and the currency's spacing
  void layout(float width);
  // Touches count only while on and the shops exist (setting `disable_shop`).
  void enable(bool on);
  // The pressed look when on, the normal look when off.
  void activate(bool on);
};
using CurrencyDisplayPtr = std::shared_ptr<CurrencyDisplay>;
CurrencyDisplayPtr new_currency_display(std::function<bool(const Json&, const NodePtr&)> callback,
                                        const std::string& currency = "coins");

// The new-item marks, kept in "breadcrumbs.json": {menu: {button: true}}.
const Json& breadcrumbs();
// {action "reset" | "load" | "save" | "add" | "remove", category, items,
// def, menu, button, refresh, save}.
void set_breadcrumbs(const Json& params);
// The breadcrumb table marks `button` of `menu` as new.
bool breadcrumb_marked(const std::string& menu, const std::string& button);

}  // namespace home_lib_interface
