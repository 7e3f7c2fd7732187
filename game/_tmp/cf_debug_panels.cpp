/*
 * Loads the developer side panels and gives them two shared helpers: a message on screen and a
 * listener that ties a panel to the debug menu's interface switch. The flag `g_loaded` makes
 * repeated load() calls do nothing. reset() clears that flag along with the panels, so the next
 * load() runs their init calls again.
 */
#include "game/_tmp/cf_debug_panels.hpp"

#include "game/_tmp/cf_debug_ads.hpp"
#include "game/_tmp/cf_debug_ios.hpp"
#include "game/_tmp/cf_object_browser.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils_developer.hpp"
#include "game/display/osd.hpp"
#include "platform/input/event_bus.hpp"

namespace cf_debug_panels {
namespace {
bool g_loaded = false;
}

void load() {
  if (g_loaded) return;
  g_loaded = true;
  cf_debug_ads::init();
  cf_object_browser::init();
  // The icon panel changes the icon only on the Apple store build, so only that build loads it.
  if (settings::text("targetPlatform") == "itunes") cf_debug_ios::init();
}

bool loaded() { return g_loaded; }

void show_message(const std::string& text) {
  const auto s = utils::screen_edges();
  osd::Params p;
  p.text = text;
  p.size = 14;
  p.font = "SourceSans";
  p.fadeout_delay = 3000;
  p.distance = 160;
  p.x = s.cx + 1;
  p.y = s.cy + 1;
  p.color = {0, 0, 0};
  osd::show(p);
  p.x = s.cx;
  p.y = s.cy;
  p.color = {1, 0, 0};
  osd::show(p);
}

std::uint64_t follow_interface(const cf_slide_panel::PanelPtr& panel) {
  // Held weakly, so the bus listener does not keep the panel alive; once it is gone, events are
  // ignored.
  std::weak_ptr<cf_slide_panel::Panel> weak = panel;
  return platform::input::bus().add("dbg_event", [weak](const nlohmann::json& e) {
    auto p = weak.lock();
    if (!p || !e.is_object() || !e.contains("interface_visibility") || !e["interface_visibility"].is_boolean())
      return false;
    p->show(false);
    p->set_handle_visible(e["interface_visibility"].get<bool>());
    return false;
  });
}

void reset() {
  cf_debug_ads::reset();
  cf_debug_ios::reset();
  cf_object_browser::reset();
  g_loaded = false;
}

}  // namespace cf_debug_panels
