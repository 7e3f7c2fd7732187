#include "game/_tmp/cf_debug_lib.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/startup_globals.hpp"
#include "game/_tmp/simulated_ads.hpp"
#include "game/lib_ads/lib_ads.hpp"
#include "platform/display/shapes.hpp"

namespace cf_debug_lib {
namespace {
platform::display::NodePtr g_menu;

struct Toggle {
  std::string label;
  std::function<void(bool)> on_change;
  std::shared_ptr<bool> on = std::make_shared<bool>(false);
};
std::vector<Toggle>& toggles() {
  static std::vector<Toggle> list;
  return list;
}

// A dark button with a white label at (x, 10) whose tap runs `on_tap`.
void add_button(const std::string& name, const std::string& text, float x, float width, std::function<void()> on_tap) {
  namespace display = platform::display;
  auto button = display::new_rect(g_menu.get(), x, 10, width, 16);
  button->name = name;
  button->tint = {0, 0, 0, 0.5f};
  auto label = display::new_text(g_menu.get(), text, x, 10, "DejaVuSans-Bold", 8);
  label->tint = {1, 1, 1, 1};
  button->add_tap_listener([on_tap](const display::TouchEvent&) {
    on_tap();
    return true;
  });
}

void place_toggle(const Toggle& t, int index) {
  std::string name = t.label;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  auto on = t.on;
  auto fn = t.on_change;
  add_button("cf_debug_" + name + "_toggle", t.label, 124 + 44 * static_cast<float>(index), 40, [on, fn] {
    *on = !*on;
    if (fn) fn(*on);
  });
}
}  // namespace

void load() {
  if (g_menu) return;
  namespace display = platform::display;
  g_menu = display::new_group(nullptr);
  g_menu->name = "cf_debug_menu";
  add_button("cf_debug_button", "DEBUG", 24, 44, [] {
    bool off = !startup_globals().updating_disabled;
    if (globals().utils.set_updating_disabled) globals().utils.set_updating_disabled(off);
  });
  // The simulated networks' videos are switched on and off by hand to reach
  // every offer's two faces.
  add_button("cf_debug_ads_button", "ADS", 72, 36, [] { simulated_ads::toggle_video(); });
  for (std::size_t i = 0; i < toggles().size(); ++i) place_toggle(toggles()[i], static_cast<int>(i));
}

void add_toggle(const std::string& label, std::function<void(bool on)> on_change) {
  auto& list = toggles();
  auto same = std::find_if(list.begin(), list.end(), [&](const Toggle& t) { return t.label == label; });
  if (same != list.end()) {
    same->on_change = std::move(on_change);
    return;
  }
  list.push_back({label, std::move(on_change)});
  if (g_menu) place_toggle(list.back(), static_cast<int>(list.size() - 1));
}

platform::display::NodePtr menu() { return g_menu; }

void reset() {
  if (g_menu) g_menu->remove_self();
  g_menu.reset();
}

}  // namespace cf_debug_lib
