// The developer scene "ad_test_columns": one adapter's column of test
// buttons, "<" and ">" to step through the adapters of the build's store,
// and a strip of the last ten normalized ad events. A drag on the background
// scrolls the column.
#include <algorithm>
#include <deque>

#include "game/lib_ads/lib_ads_networks.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "platform/skeleton/module.hpp"

namespace lib_ads_networks {
namespace {

namespace display = platform::display;

const char* kEvents[] = {"interstitial_event", "video_event", "banner_event", "panel_event", "native_ad_event"};
constexpr std::size_t kStrip = 10;

// The store's networks that have an adapter module, in name order, then
// every other adapter module, so that each column can be reached.
std::vector<std::string> store_networks() {
  // With modules a, b and c and only b switched on for the store, the result is b, a, c. Without a
  // usable config the list is simply all modules in their given order.
  std::vector<std::string> out;
  auto config = platform::skeleton::load_module("lib_ads.lib_ads_config");
  const std::string store = lib_ads_contract::store();
  const auto modules = lib_ads_contract::module_names();
  if (config && config->is_object() && config->contains(store) && (*config)[store].is_object())
    for (const auto& name : modules) {
      // Only a real boolean true counts; a number or a string leaves the network for the second
      // pass.
      const Json& on = (*config)[store].value(name, Json(false));
      if (on.is_boolean() && on.get<bool>()) out.push_back(name);
    }
  for (const auto& name : modules)
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  return out;
}

// Holds one adapter column at a time, replaced on each step, while the event strip and its recent
// lines carry on across steps. The callbacks capture `this`, so the bus listeners must be removed
// before the scene dies.
struct TestColumnsScene : platform::scene::Scene {
  std::vector<std::string> networks;
  std::size_t index = 0;
  display::NodePtr column, strip;
  std::shared_ptr<display::Text> title;
  std::deque<std::string> recent;
  std::vector<platform::input::ListenerId> listeners;
  float drag_from = 0, column_from = 0;

  void create(const Json&) override {
    networks = store_networks();
    const auto& m = display::stage().metrics();
    auto bg = display::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
    bg->name = "ad_test_background";
    bg->tint = {0.95f, 0.95f, 0.95f, 1};
    // The listener is stored in the background itself; a shared pointer here would make the node
    // keep itself alive.
    std::weak_ptr<display::Node> weak_bg = bg;
    bg->add_touch_listener([this, weak_bg](const display::TouchEvent& e) {
      if (!column) return true;
      if (e.phase == "began") {
        // Focus ties the touch to the background until it ends, so a drag goes on when the finger
        // passes over a button.
        platform::input::set_focus(weak_bg.lock(), e.id);
        drag_from = e.y;
        column_from = column->y;
      } else if (e.phase == "moved") {
        // The column never goes below its starting height. With a top of 34 and a drag begun
        // there, moving down 50 leaves it at 34, and moving up 50 puts it at -16.
        column->y = std::min(column_top(), column_from + (e.y - drag_from));
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::input::set_focus(nullptr, e.id);
      }
      return true;
    });
    const float top = m.screenOriginY + 14;
    auto prev = platform::widget::new_android_button(view.get(), "<", 30, 24, 14);
    prev->name = "ad_test_prev";
    prev->x = m.screenOriginX + 20;
    prev->y = top;
    prev->on_release = [this](const Json&, const display::NodePtr&) {
      step(-1);
      return true;
    };
    title = display::new_text(view.get(), "", m.screenOriginX + 95, top, "DejaVuSans-Bold", 14);
    title->name = "ad_test_network";
    title->tint = {0.1f, 0.1f, 0.1f, 1};
    auto next = platform::widget::new_android_button(view.get(), ">", 30, 24, 14);
    next->name = "ad_test_next";
    next->x = m.screenOriginX + 170;
    next->y = top;
    next->on_release = [this](const Json&, const display::NodePtr&) {
      step(1);
      return true;
    };
    strip = display::new_group(view.get());
    strip->name = "ad_test_strip";
    strip->x = m.screenOriginX + m.actualContentWidth - 8;
    strip->y = top + 20;
    functions["onBackButtonPressed"] = [](const Json&) {
      platform::scene::goto_scene(platform::scene::previous_name().empty() ? "scene_menu" : platform::scene::previous_name());
      return Json(true);
    };
    // Comes last because build_column uses the title and the strip, which must exist by then.
    build_column();
  }

  // Level with the strip, which sits 14 + 20 below the screen origin.
  float column_top() const { return display::stage().metrics().screenOriginY + 34; }

  void step(int by) {
    if (networks.empty()) return;
    const long n = static_cast<long>(networks.size());
    // Wraps at both ends. With three networks, stepping back from 0 gives -1 % 3 = -1, then +3 =
    // 2, the last one. The signed casts matter, as an unsigned index would not go to -1.
    index = static_cast<std::size_t>(((static_cast<long>(index) + by) % n + n) % n);
    build_column();
  }

  // An adapter without a module or a test function shows only its name and leaves `column` null,
  // which the drag listener checks for.
  void build_column() {
    if (column) column->remove_self();
    column = nullptr;
    if (networks.empty()) {
      title->set_text("no adapters");
      return;
    }
    const std::string& name = networks[index];
    title->set_text(name);
    auto mod = lib_ads_contract::module(name);
    if (!mod || !mod->test) return;
    const auto& m = display::stage().metrics();
    column = mod->test(m.screenOriginX + 8, column_top());
    column->name = "ad_test_column";
    view->insert(column);
    // Wider buttons (AdMob's sizes) share the column's centre: keep them on screen.
    const float left = column->content_bounds().xMin;
    if (left < m.screenOriginX + 4) column->x += m.screenOriginX + 4 - left;
    // The new column was inserted after the strip and would otherwise cover it.
    strip->to_front();
  }

  // The check for existing listeners keeps a repeated "will" from registering them twice, which
  // would note each event twice.
  void show(const std::string& phase, const Json&) override {
    if (phase != "will" || !listeners.empty()) return;
    for (const char* ev : kEvents)
      listeners.push_back(platform::input::bus().add(ev, [this, ev](const Json& e) {
        note(ev, e);
        return false;
      }));
  }

  // Expects an object whose provider and action, if present, are strings. A successful load may
  // read "superawesome interstitial_event loaded true".
  void note(const std::string& ev, const Json& e) {
    std::string line = e.value("provider", "?") + " " + ev + " " + e.value("action", "");
    if (e.contains("success") && e["success"].is_boolean()) line += e["success"].get<bool>() ? " true" : " false";
    recent.push_back(line);
    while (recent.size() > kStrip) recent.pop_front();
    // The strip is redrawn from scratch for each event, oldest line on top; with ten lines the
    // newest sits at y = 108.
    strip->remove_children();
    float y = 0;
    for (const auto& l : recent) {
      auto t = display::new_text(strip.get(), l, 0, y, "DejaVuSans", 9);
      t->anchorX = 1;
      t->tint = {0.2f, 0.2f, 0.3f, 1};
      t->name = "ad_test_event";
      y += 12;
    }
  }

  // Clearing the list lets a later show register again and makes repeated calls from hide, destroy
  // and the destructor harmless.
  void stop_listening() {
    for (auto id : listeners) platform::input::bus().remove(id);
    listeners.clear();
  }
  void hide(const std::string& phase) override {
    if (phase == "did") stop_listening();
  }
  void destroy() override { stop_listening(); }
  ~TestColumnsScene() override { stop_listening(); }
};

}  // namespace

void register_test_columns_scene() {
  platform::scene::register_scene("ad_test_columns", [] { return std::make_shared<TestColumnsScene>(); });
}

}  // namespace lib_ads_networks
