/*
 * Keeps a list of named panel builders and shows what they build, side by side in one vertically
 * scrolling scene. The list outlives the scene: builders are only stored when added and are called
 * each time the scene is created, so a panel added later appears at the next build. The scene
 * takes its dragging from the background and moves one group that holds the panels.
 */
#include "game/_tmp/lib_ads_test.hpp"

#include <algorithm>
#include <memory>

#include "game/lib_ads/lib_ads_mirtal.hpp"
#include "game/lib_ads/lib_ads_v2.hpp"
#include "game/lib_ads/lib_ads_xp_video.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"

namespace ads_test_scene {
namespace {

namespace display = platform::display;
using Json = nlohmann::json;

// The step from one panel's x to the next: panels 150 wide leave a gap of 10.
constexpr float kPanelWidth = 160;

struct Panel {
  std::string name;
  Builder builder;
};

std::vector<Panel>& panels() {
  static std::vector<Panel> p;
  return p;
}

struct TestScene : platform::scene::Scene {
  display::NodePtr content;
  float drag_from = 0, content_from = 0;

  float top() const { return display::stage().metrics().screenOriginY + 8; }

  void create(const Json&) override {
    const auto& m = display::stage().metrics();
    auto bg = display::new_rect(view.get(), m.contentWidth / 2, m.contentHeight / 2, m.actualContentWidth, m.actualContentHeight);
    bg->name = "lib_ads_test_background";
    bg->tint = {0.95f, 0.95f, 0.95f, 1};
    // Weak, because the background holds this listener and a shared pointer in it would keep the
    // background alive.
    std::weak_ptr<display::Node> weak_bg = bg;
    bg->add_touch_listener([this, weak_bg](const display::TouchEvent& e) {
      if (e.phase == "began") {
        platform::input::set_focus(weak_bg.lock(), e.id);
        drag_from = e.y;
        content_from = content->y;
      } else if (e.phase == "moved") {
        // Never above the top, never so far up that the last panel's end leaves the screen.
        const auto& mm = display::stage().metrics();
        // The bounds move with the content, so adding content->y back gives a limit that does not
        // depend on the scroll so far. With a height of 480 and panels ending at 700 unscrolled,
        // it is 480 - 700 - 8 = -228. Panels shorter than the screen give 0, which keeps the
        // clamp's range valid and the content still.
        const float lowest = std::min(0.0f, mm.actualContentHeight - content->content_bounds().yMax + content->y - 8);
        content->y = std::clamp(content_from + (e.y - drag_from), lowest, 0.0f);
      } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::input::set_focus(nullptr, e.id);
      }
      return true;
    });
    content = display::new_group(view.get());
    content->name = "lib_ads_test_panels";
    float x = m.screenOriginX + 8;
    for (const auto& p : panels()) {
      if (!p.builder) continue;
      auto node = p.builder(x, top());
      // A builder may return null; x has not moved yet, so no empty column is left.
      if (!node) continue;
      if (node->name.empty()) node->name = p.name;
      content->insert(node);
      x += kPanelWidth;
    }
    functions["onBackButtonPressed"] = [](const Json&) {
      const std::string back = platform::scene::previous_name();
      // Without a previous scene, or when it is this one, back would lead nowhere, so it goes to
      // the living room.
      platform::scene::goto_scene(back.empty() || back == kSceneName ? "home_livingroom" : back);
      return Json(true);
    };
  }
};

}  // namespace

void add_panel(const std::string& name, Builder builder) {
  auto& list = panels();
  auto it = std::find_if(list.begin(), list.end(), [&](const Panel& p) { return p.name == name; });
  // A replaced panel keeps its place in the row.
  if (it != list.end()) it->builder = std::move(builder);
  else list.push_back({name, std::move(builder)});
}

std::vector<std::string> panel_names() {
  std::vector<std::string> out;
  for (const auto& p : panels()) out.push_back(p.name);
  return out;
}

void register_scene() {
  add_panel("xp_video", [](float x, float y) { return lib_ads_xp_video::test(x, y); });
  // Its buttons are centred on the panel's x and start at its y.
  add_panel("lib_ads", [](float x, float y) -> platform::display::NodePtr {
    // Fetched at each build, not at registration; while there is no layer the panel is skipped.
    lib_ads_v2::Layer* lib = lib_ads_v2::get();
    return lib ? lib->test(x + 75, y + 15) : nullptr;
  });
  add_panel("mirtal", [](float x, float y) { return lib_ads_mirtal::test(x, y); });
  platform::scene::register_scene(kSceneName, [] { return std::make_shared<TestScene>(); });
}

void reset() { panels().clear(); }

}  // namespace ads_test_scene
