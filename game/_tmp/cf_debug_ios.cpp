/*
 * Feeds a slide panel with icon buttons, each of which passes its icon name to set_icon(), which
 * hands it on to the native utilities. init() has to run first: it decides whether the plugin may
 * be used, builds the panel and starts following the interface. The panel, the plugin flag and the
 * listener id live in the one State, which reset() clears.
 */
#include "game/_tmp/cf_debug_ios.hpp"

#include "game/_tmp/cf_debug_panels.hpp"
#include "game/core/settings.hpp"
#include "platform/device/device.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/nativeutils.hpp"

namespace cf_debug_ios {
namespace {

namespace sp = cf_slide_panel;

void debug(const std::string& m) {
  if (settings::flag("debug")) platform::log::debug("CF_IOS", m);
}

const sp::Palette& pink() {
  static const sp::Palette p{sp::rgb(128, 0, 128, 192), sp::rgb(96, 0, 96), sp::rgb(96, 0, 96),
                             sp::rgb(255, 0, 255, 128)};
  return p;
}

// Returns nine entries: the buttons icon_0 to icon_3, each followed by a break, and one more break
// at the end.
std::vector<sp::Entry> entries() {
  static const std::pair<const char*, const char*> icons[] = {
      {"Default icon", "Default"}, {"Rain icon", "AppIcon_rain"}, {"Blue icon", "AppIcon_blue"},
      {"Green icon", "AppIcon_green"}};
  std::vector<sp::Entry> out;
  for (std::size_t i = 0; i < std::size(icons); ++i) {
    // A copy for the lambda to capture by value, since the button callback runs after this loop
    // has ended.
    const std::string icon = icons[i].second;
    out.push_back({"icon_" + std::to_string(i), icons[i].first, "button", [icon](sp::Button&) { set_icon(icon); }});
    out.push_back({"", "", "break", {}});
  }
  out.push_back({"", "", "break", {}});
  return out;
}

}  // namespace

State& state() {
  static State s;
  return s;
}

void set_icon(const std::string& name) {
  const std::string icon = name.empty() ? "Default" : name;
  debug("Set Icon: " + icon);
  if (state().plugin) platform::plugins::nativeutils().set_app_icon(icon);
  else debug("plugin not ready");
}

void init() {
  State& s = state();
  // The plugin check runs only until the panel exists, so later init() calls keep the first
  // result.
  if (!s.panel) {
    // The native utilities exist only in Apple store builds with native plugins, never in the simulator.
    if (!platform::device::is_simulator() && settings::flag("kestroEnterprise") &&
        settings::text("targetPlatform") == "itunes") {
      // A platform stand-in: no package search, the native utilities are linked into every build and always found.
      s.plugin = true;
      platform::plugins::nativeutils().SetDebugMode(settings::flag("debug"));
    }
  }
  debug("WARNING: init cf_debug_ios");
  if (!s.panel) {
    sp::Options o;
    o.name = "cf_debug_ios";
    o.colors = pink();
    o.width = 200;
    o.handle_y = 60;
    o.handle_rises = true;
    o.points_per_ms = 0.25;
    o.logo_x = -10;
    o.debug = debug;
    s.panel = std::make_shared<sp::Panel>(o);
    s.panel->add_buttons(entries());
    s.panel->show(false, true);
    s.panel->raise();
  }
  // Drops the previous listener, so repeated init() calls leave just one; 0 means none is
  // registered.
  if (s.dbg_listener) platform::input::bus().remove(s.dbg_listener);
  s.dbg_listener = cf_debug_panels::follow_interface(s.panel);
}

void reset() {
  State& s = state();
  if (s.dbg_listener) platform::input::bus().remove(s.dbg_listener);
  s = State{};
}

}  // namespace cf_debug_ios
