/*
 * Sets up a temporary home, settings and a harness for tests of the creative view, and gives them
 * helpers to build a view, find its parts and touch it. SetUp writes two pictures that the default
 * creative names as its assets, so a view built from it finds them in the cache. build hands the
 * view the recording hooks, so what a touch sets off ends up in clicks, closes and opened. View
 * coordinates have their origin at the view's centre, and touch and in_view convert between them
 * and the content area.
 */
#pragma once
// A fresh home with the creative's pictures in the caches folder, the
// question for parents off unless a case turns it on, and the view's hooks
// recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/globals.hpp"
#include "game/core/settings.hpp"
#include "game/core/startup_globals.hpp"
#include "game/lib_ads/lib_ads_mirtal_view.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/fs/fs.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/temp_home.hpp"

namespace view_test {

using Json = nlohmann::json;
namespace view = lib_ads_mirtal_view;
namespace pd = platform::display;

class ViewCase : public ::testing::Test {
 protected:
  // SetUp reads both flags, so a derived fixture has to set them in its constructor; later changes
  // have no effect on the harness or the settings.
  bool gl = false;
  bool gate = false;
  std::unique_ptr<test_support::TempHome> home;
  std::unique_ptr<test_support::Harness> h;
  std::vector<bool> closes;
  int clicks = 0;
  std::vector<std::string> opened;  // sku|url|creative id
  std::string open_answer = "store";

  void SetUp() override {
    // The home has to exist before the pictures are written, since they go to its caches folder.
    home = std::make_unique<test_support::TempHome>("xpview");
    platform::log::set_echo(false);
    platform::log::clear();
    reset_globals();
    reset_startup_globals();
    settings::load({{"targetPlatform", "play"}, {"parental_gate", gate}, {"parental_gate_mode", "easy"}});
    h = std::make_unique<test_support::Harness>(gl);
    pd::set_base_dir(pd::BaseDir::Caches, platform::fs::root(platform::fs::Folder::Caches).string());
    parental_gate::reset();
    picture("back.png", 32, 32, {40, 90, 200, 255});
    picture("button.png", 32, 16, {250, 180, 20, 255});
  }
  void TearDown() override {
    parental_gate::reset();
    // The harness goes before the home, so nothing it still runs finds the folders gone.
    h.reset();
    reset_startup_globals();
    reset_globals();
    home.reset();
  }

  // A one-colour PNG in "xpcache/".
  void picture(const std::string& name, int w, int h_px, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> px;
    // Four bytes a pixel: 32 by 16 gives 512 pixels and 2048 bytes.
    for (int i = 0; i < w * h_px; ++i) px.insert(px.end(), rgba.begin(), rgba.end());
    platform::fs::make_dirs("xpcache", platform::fs::Folder::Caches);
    const auto path = platform::fs::root(platform::fs::Folder::Caches) / "xpcache" / name;
    ASSERT_TRUE(pd::save_png(path.string(), w, h_px, px));
  }

  static Json creative(const Json& extra = Json::object()) {
    Json c = {{"template", "t1.json"},
              {"tpl_version", 3},
              {"assets", {{"back", "cdn.example/xp/back.png"}, {"button", "cdn.example/xp/button.png"}}},
              {"url", "https://play.google.com/store/apps/details?id=org.example.game"},
              {"url_view", "https://xp.example/view?id=7"},
              {"sku", "org.example.game"},
              {"creative_id", 77},
              {"rating_show", true},
              {"rating_value", 4.67},
              {"users_show", true},
              {"users_value", 2500000}};
    // merge_patch merges nested objects and removes keys given as null: extra assets join back and
    // button instead of replacing them.
    c.merge_patch(extra);
    return c;
  }

  view::Hooks hooks() {
    // The lambdas hold this, so a view must not call them after the fixture is gone; TearDown
    // drops the harness while the members are still alive.
    return {.on_click = [this] { ++clicks; },
            .on_close = [this](bool clicked) { closes.push_back(clicked); },
            .open_app = [this](const std::string& sku, const std::string& url, const Json& id) {
              opened.push_back(sku + "|" + url + "|" + id.dump());
              return open_answer;
            }};
  }

  // Builds the view over {version, layout}, centred on the content area as
  // the adapter places it.
  std::shared_ptr<view::CreativeView> build(const Json& layout, float W = 320, float H = 480,
                                            const Json& c = creative()) {
    auto node = view::new_creative_view(c, {{"version", 3}, {"layout", layout}}, "xpcache", W, H, hooks());
    auto v = std::dynamic_pointer_cast<view::CreativeView>(node);
    if (v) {
      const auto& m = pd::stage().metrics();
      v->x = m.contentWidth / 2;
      v->y = m.contentHeight / 2;
    }
    return v;
  }

  // A node's bounds in the view's coordinates.
  static pd::Bounds in_view(const pd::Node& n, const view::CreativeView& v) {
    // Two opposite corners are enough while the view is not rotated; under a rotation they would
    // no longer span the box.
    const auto b = n.content_bounds();
    const auto a = v.content_to_local(b.xMin, b.yMin), z = v.content_to_local(b.xMax, b.yMax);
    return {a.x, a.y, z.x, z.y};
  }

  pd::NodePtr item(const std::string& name) { return h->find("xp_" + name); }

  // One finger on the view at view coordinates.
  void touch(const view::CreativeView& v, const std::string& phase, float lx, float ly, std::int64_t finger = 7) {
    const auto p = v.local_to_content(lx, ly);
    platform::input::touch(phase, p.x, p.y, finger, h->loop().now_ms());
    // A frame runs after each phase so that its effects are in place for the next check.
    h->frames(1);
  }
  void tap(const view::CreativeView& v, float lx, float ly) {
    touch(v, "began", lx, ly);
    touch(v, "ended", lx, ly);
  }
};

}  // namespace view_test
