#pragma once
// The HUD's widgets: the need gauges, the level display, the currency bars
// and the new-item marks.
#include <memory>
#include <optional>
#include <string>

#include "game/home/interface/main_interface.hpp"
#include "platform/bmfont/bitmap_text.hpp"

namespace home_lib_interface {

// The four need gauges in a group; a press dispatches "status_button" to
// the gauge's room through the HUD's guard.
NodePtr new_need_bars(MainInterface& hud);
// Sets a gauge's value (0..100); false for an unknown need.
bool set_need(const NodePtr& bars, const std::string& what, double value);
std::optional<double> get_need(const NodePtr& bars, const std::string& what);

// The level badge with its number and the progress bar beneath.
NodePtr new_level_display(bool vertical);
void set_level_display(const NodePtr& level, std::optional<int> number, std::optional<double> progress);

// A coin or diamond bar: icon, amount and the bar pieces (bar_left, bar_mid,
// bar_right), right-aligned on its origin; a press opens the coin shop.
platform::widget::PushButtonPtr new_currency_bar(MainInterface& hud, const std::string& kind);
void set_currency_value(const NodePtr& bar, double value);

// The new-item marks, kept in "breadcrumbs.json": {menu: {button: true}}.
const Json& breadcrumbs();
// {action "reset" | "load" | "save" | "add" | "remove", category, items,
// def, menu, button, refresh, save}.
void set_breadcrumbs(const Json& params);
// The breadcrumb table marks `button` of `menu` as new.
bool breadcrumb_marked(const std::string& menu, const std::string& button);

}  // namespace home_lib_interface
