// The developer scene of the adapters' test columns, touched as a
// developer touches it, and drawn.
#include <filesystem>
#include <set>

#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/scene/scene.hpp"
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

// Works the scene the way a tester does: taps go to nodes by name, and the outcome is read back
// from the node tree, the calls the plugin recorded and the events sent. network and shown give an
// empty text or false when a node is absent, so a wrong scene fails a comparison and doesn't
// dereference null.
class TestColumns : public NetworksCase {
 protected:
  void SetUp() override {
    // The store is put into build before the base set-up runs, so whatever that set-up takes from
    // build already says itunes.
    build["targetPlatform"] = "itunes";
    NetworksCase::SetUp();
    lib_ads_networks::install();
    // The scene has to be registered under its name before goto_scene can open it.
    lib_ads_networks::register_test_columns_scene();
    // A show lasts 800 ms, which the waits in the tests below rely on.
    filling("admob", {{"show_ms", 800}});
    platform::scene::goto_scene("ad_test_columns");
    h->advance(200);
  }
  std::string network() {
    auto t = std::dynamic_pointer_cast<platform::display::Text>(h->find("ad_test_network"));
    return t ? t->text() : "";
  }
  bool shown(const std::string& name) {
    auto n = h->find(name);
    return n && n->on_stage();
  }
  std::vector<Json> analytics(const std::string& name) {
    std::vector<Json> out;
    for (const auto& e : events("analytics_event"))
      if (e["log_name"] == name) out.push_back(e["log_params"]);
    return out;
  }
};

TEST_F(TestColumns, AdmobsRewardedVideoIsStartedLoadedAndShownFromItsColumn) {
  ASSERT_EQ(platform::scene::current_name(), "ad_test_columns");
  EXPECT_EQ(network(), "admob");
  ASSERT_TRUE(h->tap("ad_test_init"));
  EXPECT_EQ(plugin("admob")->count("init"), 1);
  EXPECT_EQ(plugin("admob")->last("init")->args[0], "test-admob-app-ios") << "the test table's ids for the store";
  ASSERT_TRUE(h->tap("ad_test_load_rewarded"));
  h->advance(100);
  ASSERT_TRUE(h->tap("ad_test_show_rewarded"));
  // 300 ms is inside the 800 ms show; the 1500 ms that follow bring the clock to 1800 ms, past its
  // end.
  h->advance(300);
  EXPECT_TRUE(shown("ad_plugin_show")) << "the show's placeholder";
  h->advance(1500);
  EXPECT_FALSE(shown("ad_plugin_show")) << "closed at the show's end";
  ASSERT_EQ(analytics("rewarded_displayed").size(), 1u);
  EXPECT_EQ(analytics("rewarded_displayed")[0]["network"], "ads_admob");
  ASSERT_EQ(analytics("rewarded_finished").size(), 1u);
  EXPECT_EQ(analytics("rewarded_finished")[0]["network"], "ads_admob");
  EXPECT_TRUE(shown("ad_test_event")) << "the strip names the events";
}

TEST_F(TestColumns, TheArrowsStepThroughTheStoresAdaptersAndComeBack) {
  // The starting column is recorded before the first tap, so after one tap for each of the N
  // adapters the list holds N + 1 names. A full round means the last name equals the first, and N
  // different names in the list mean none was skipped.
  std::vector<std::string> seen = {network()};
  const std::size_t all = lib_ads_contract::module_names().size();
  for (std::size_t i = 0; i < all; ++i) {
    ASSERT_TRUE(h->tap("ad_test_next"));
    h->frames(2);
    seen.push_back(network());
  }
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
            (std::vector<std::string>{"admob", "applovin", "ironsource", "mirtal", "unityads"}))
      << "the store's own adapters first";
  EXPECT_EQ(seen.back(), "admob") << "round again";
  EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), all) << "every adapter's column is reached";
  ASSERT_TRUE(h->tap("ad_test_prev"));
  h->frames(2);
  EXPECT_EQ(network(), "vungle") << "back from the first to the last";
  // From vungle the first tap wraps to admob and the second reaches applovin.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(h->tap("ad_test_next"));
    h->frames(2);
  }
  EXPECT_EQ(network(), "applovin");
  ASSERT_TRUE(h->tap("ad_test_next"));
  h->frames(2);
  EXPECT_EQ(network(), "ironsource");
  EXPECT_TRUE(shown("ad_test_check_integration"));
  EXPECT_TRUE(platform::log::contains("ironsource test params:"));
  EXPECT_FALSE(platform::log::contains("test-is-app-ios")) << "the test entry's app key is printed masked";
  // Away and back: the scene builds its column again and hears events once.
  platform::scene::register_scene("blank_scene", [] { return std::make_shared<platform::scene::Scene>(); });
  platform::scene::goto_scene("blank_scene");
  h->advance(300);
  platform::scene::goto_scene("ad_test_columns");
  h->advance(300);
  EXPECT_TRUE(shown("ad_test_init"));
}

TEST_F(TestColumns, ADragOnTheBackgroundScrollsTheColumn) {
  auto column = h->find("ad_test_column");
  ASSERT_NE(column, nullptr);
  const float before = column->y;
  const auto& m = platform::display::stage().metrics();
  // The touch starts 10 units inside the right edge of the visible area, halfway down, to land on
  // the background and not on a control.
  const float x = m.screenOriginX + m.actualContentWidth - 10, y = m.contentHeight / 2;
  // All three phases carry finger 900, so they form one drag, and a frame runs after each so the
  // scene handles them one at a time.
  platform::input::touch("began", x, y, 900, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("moved", x, y - 200, 900, h->loop().now_ms());
  h->frames(1);
  platform::input::touch("ended", x, y - 200, 900, h->loop().now_ms());
  h->frames(1);
  EXPECT_FLOAT_EQ(column->y, before - 200);
}

class TestColumnsDrawn : public TestColumns {
 protected:
  // GoogleTest runs the constructor before SetUp, so the flag is already set when the set-up
  // starts.
  TestColumnsDrawn() { gl = true; }
};

TEST_F(TestColumnsDrawn, AdmobsColumnAndAShowsPlaceholder) {
  const std::string column = testing::TempDir() + "ad_test_column_admob.png";
  ASSERT_TRUE(h->screenshot_png(column));
  EXPECT_GT(std::filesystem::file_size(column), 3000u);
  auto init = h->find("ad_test_init");
  ASSERT_NE(init, nullptr);
  const auto b = init->content_bounds();
  // The sample lies 40 units left of the button's middle, so it hits the button as long as that is
  // more than 80 units wide.
  auto px = h->pixel((b.xMin + b.xMax) / 2 - 40, (b.yMin + b.yMax) / 2);
  ASSERT_TRUE(px);
  EXPECT_NEAR(px->r, 0.84f, 0.08f) << "the grey Android-style button";

  h->tap("ad_test_init");
  h->tap("ad_test_load_rewarded");
  h->tap("ad_test_show_rewarded");
  // 300 ms into an 800 ms show the placeholder is still up for the screenshot and the pixel.
  h->advance(300);
  const std::string show = testing::TempDir() + "ad_plugin_show.png";
  ASSERT_TRUE(h->screenshot_png(show));
  const auto& m = platform::display::stage().metrics();
  auto dark = h->pixel(m.contentWidth / 2, m.contentHeight / 2 + 60);
  ASSERT_TRUE(dark);
  EXPECT_LT(dark->r, 0.2f) << "the full-screen placeholder";
}

}  // namespace
}  // namespace networks_test
