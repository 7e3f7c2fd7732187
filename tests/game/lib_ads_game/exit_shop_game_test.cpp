// Leaving the shop in the started game, with the house-ad and
// cross-promotion servers played by the loopback server: at one slide and
// two interstitials a cycle, the first exit opens the creatives slider, the
// next two bring the house network's static interstitial; the action of the
// first passes the question for parents and opens the store.
#include <algorithm>

#include "game/ui/home_lib_interface.hpp"
#include "game/ui/dialog_frame.hpp"
#include "game/home/interface/interface_module.hpp"
#include "game/lib_ads/lib_ads_mirtal.hpp"
#include "game/promotions/lib_crosspromo_icon.hpp"
#include "game/promotions/lib_crosspromo_icon_button.hpp"
#include "game/promotions/lib_crosspromo_icon_slider.hpp"
#include "game/services/parental_gate.hpp"
#include "platform/native/native.hpp"
#include "platform/net/net.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/crosspromo_server.hpp"
#include "tests/support/house_ad_server.hpp"

namespace {

// The house network alone fills the interstitials; the hook "exit_shop" is known.
const Json kExitShopDocument = {
    {"a", "pomsi"},
    {"h", "exit_shop"},
    {"s", {{"windows", {{{"p", "mirtal"}, {"pid", "house-1"}, {"sid", "house-1"}, {"pr", 1}, {"ty", "interstitial"}, {"cap", 5}}}}}}};

class ExitShopInGame : public StartupTest {
 protected:
  std::unique_ptr<test_support::LoopbackServer> server;
  std::unique_ptr<test_support::HouseAdServer> house;
  std::vector<std::string> opened;

  void SetUp() override {
    StartupTest::SetUp();
    // What app/main.cpp installs besides the start-up: the HUD's dialogs, the
    // cross-promotion icon with the rotation's hooks and the HUD's icon maker.
    home_lib_interface::register_dialogs();
    lib_crosspromo_icon::install();
    home_lib_interface::module().new_crosspromo_button = [] { return platform::display::NodePtr(lib_crosspromo_icon::new_crosspromo_button()); };
    server = std::make_unique<test_support::LoopbackServer>();
    house = std::make_unique<test_support::HouseAdServer>(*server);
    house->template_version("tpl_basic.json", 3);
    house->creative(house->static_answer());
    const std::string base = "http://" + server->host();
    test_support::serve_creatives(*server, {{"assets_data",
                                             {test_support::creative(base, "farm", 1), test_support::creative(base, "cars", 2)}},
                                            {"control_data", {{"v", 1}}}});
    platform::native::set_url_opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    overrides = {{"showAds", true},
                 {"ads_provider_mode", "config"},
                 {"targetPlatform", "windows"},
                 {"network_mode", "http://"},
                 {"crosspromo_endpoint_server", base},
                 {"show_crosspromo_button", true},
                 {"show_crosspromo_icon", true},
                 {"exit_shop_crosspromo_cnt", 1},
                 {"exit_shop_interstitial_cnt", 2}};
    save_game({{"room", "home_livingroom"}, {"tutorial_mode", false}});
    ASSERT_TRUE(utils::saveTable(kExitShopDocument, "lib_ads_settings.json"));
    for (const char* e : {"MirtalAdsEvent", "interstitialClose"}) h->record(e);
  }
  void TearDown() override {
    platform::native::set_url_opener(nullptr);
    lib_crosspromo_icon::reset();
    lib_exit_shop_ad::crosspromo() = {};
    home_lib_interface::module().new_crosspromo_button = nullptr;
    StartupTest::TearDown();
    house.reset();
    server.reset();
  }
  // Frames and network answers until `done` holds (the answers come over
  // HTTP, so the wait is for the condition, not for a time).
  template <class F>
  bool wait_for(F done, int rounds = 600) {
    for (int i = 0; i < rounds; ++i) {
      if (done()) return true;
      h->advance(50);
      platform::net::pump_until_idle(20);
    }
    return done();
  }
  bool shown(const std::string& name) {
    auto n = h->find(name);
    return n && n->isVisible;
  }
  bool interstitial_ready() {
    auto a = lib_ads_mirtal::module();
    return a && a->is_interstitial_ready(Json::object());
  }
  // Into the shop (its food screen, out of edit mode) and out again.
  void exit_shop() {
    ASSERT_TRUE(h->tap("button_shop"));
    h->advance(400);
    ASSERT_TRUE(h->tap("shop_button_food"));
    h->advance(400);
    ASSERT_TRUE(home_lib_interface::flags().shop_mode);
    ASSERT_TRUE(h->tap("button_close"));
    h->advance(300);
  }
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const auto& e : h->events("MirtalAdsEvent"))
      if (e.value("type", "") == "interstitial") out.push_back(e.value("status", ""));
    return out;
  }
  // The statuses after the last "loaded".
  std::vector<std::string> since_loaded() {
    auto all = statuses();
    auto it = std::find(all.rbegin(), all.rend(), "loaded");
    return it == all.rend() ? all : std::vector<std::string>(it.base(), all.end());
  }
  std::vector<std::string> view_kinds() {
    std::vector<std::string> out;
    auto* ads = lib_ads_v2::get();
    const Json views = ads ? ads->get_data("exit_shop_views") : Json();
    if (views.is_array())
      for (const auto& v : views) out.push_back(v.value("kind", ""));
    return out;
  }
};

TEST_F(ExitShopInGame, TheSliderThenTwoHouseInterstitialsTheFirstActionThroughTheGateToTheStore) {
  start_and_settle();
  ASSERT_EQ(platform::scene::current_name(), "home_livingroom");
  ASSERT_TRUE(wait_for([this] { return interstitial_ready() && shown("crosspromo_icon_1"); }))
      << "the house creative and the promoted apps arrive";

  // First exit: the slider.
  exit_shop();
  ASSERT_TRUE(shown("crosspromo_slider")) << "the cycle's slide comes first";
  EXPECT_FALSE(shown("xp_creative_view"));
  EXPECT_EQ(view_kinds(), (std::vector<std::string>{"crosspromo"}));
  ASSERT_TRUE(wait_for([this] {
    auto slider = std::dynamic_pointer_cast<lib_crosspromo_icon::Slider>(h->find("crosspromo_slider"));
    return slider && slider->enabled == true;
  }, 100)) << "its fade-in ends";
  ASSERT_TRUE(h->tap("crosspromo_close"));
  ASSERT_TRUE(wait_for([this] { return !h->find("crosspromo_slider"); }, 100));

  // Second exit: the house interstitial, whose action asks the parents.
  exit_shop();
  ASSERT_TRUE(wait_for([this] { return shown("xp_action"); }, 100));
  EXPECT_TRUE(shown("mirtal_bg_overlay"));
  EXPECT_EQ(since_loaded(), (std::vector<std::string>{"displayed"}));
  EXPECT_EQ(view_kinds(), (std::vector<std::string>{"crosspromo", "interstitial"}));
  ASSERT_TRUE(h->tap("xp_action"));
  auto gate = parental_gate::open_gate();
  ASSERT_TRUE(gate) << "the action asks the parents first";
  EXPECT_TRUE(opened.empty());
  for (char d : std::to_string(gate->question.sum())) gate->press(std::string(1, d));
  gate->press("continue");
  h->advance(1100);
  ASSERT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.pomsi.farm"}));
  EXPECT_EQ(since_loaded(), (std::vector<std::string>{"displayed", "clicked", "closed"}));
  EXPECT_FALSE(h->find("xp_creative_view"));
  ASSERT_TRUE(wait_for([this] { return !h->events("interstitialClose").empty(); }, 100));

  // Third exit: the cycle's second interstitial, closed without a click.
  ASSERT_TRUE(wait_for([this] { return interstitial_ready(); })) << "the next creative loads";
  exit_shop();
  ASSERT_TRUE(wait_for([this] { return shown("xp_close"); }, 100));
  EXPECT_EQ(view_kinds(), (std::vector<std::string>{"crosspromo", "interstitial", "interstitial"}));
  EXPECT_FALSE(shown("crosspromo_slider"));
  ASSERT_TRUE(h->tap("xp_close"));
  h->advance(300);
  EXPECT_EQ(since_loaded(), (std::vector<std::string>{"displayed", "closed"}));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(h->find("mirtal_bg_overlay"));
  const auto pings = house->pings();
  EXPECT_EQ(std::count(pings.begin(), pings.end(), "clicked"), 1);
}

}  // namespace
