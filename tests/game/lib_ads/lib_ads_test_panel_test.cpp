// The ad library's developer panel over the simulated network: its buttons in
// their groups, what they drive, and the rewarded unit's answers.
#include "platform/display/stage.hpp"
#include "platform/native/native.hpp"
#include "platform/widget/push_button.hpp"
#include "tests/game/lib_ads/lib_ads_fixture.hpp"

namespace {

using namespace lib_ads_test;

// Puts the panel on the stage and works it by button name, so the tests see what a developer
// would: labels, alerts and the library's state.
class AdPanel : public AdsCase {
 protected:
  const Json fill = {{"load", "fill"}};
  platform::display::NodePtr panel;

  // The panel goes before the library is torn down, since its buttons and listener act on it.
  // Alerts left open are answered so that none is pending for the next test. The tests also call
  // this by hand, hence the check for a missing panel.
  void TearDown() override {
    if (panel) panel->remove_self();
    panel.reset();
    for (const auto& a : platform::native::pending_alerts()) platform::native::answer(a.handle, 0);
    AdsCase::TearDown();
  }
  // The panel at the middle of the screen's top.
  void build(lib_ads_v2::Layer& lib) {
    // The panel is built for a given layer, so a new one is needed after each restart of the
    // library.
    panel = lib.test(240, 0);
    platform::display::stage().root().insert(panel);
  }
  // Gives "(none)" for a missing button or label, so a comparison fails with a readable text and
  // not with a null access.
  std::string label(const std::string& name) {
    auto b = h->find(name);
    auto t = b ? std::dynamic_pointer_cast<platform::display::Text>(b->find("label")) : nullptr;
    return t ? t->text() : "(none)";
  }
  // A button's press, as a release on it does (the column runs below the screen).
  void press(const std::string& name) {
    auto b = std::dynamic_pointer_cast<platform::widget::PushButton>(h->find(name));
    // Ends this helper but not the calling test, which goes on after the recorded failure.
    ASSERT_TRUE(b) << name;
    b->press(Json::object());
  }
};

TEST_F(AdPanel, NineteenButtonsInEightGroups) {
  auto& lib = lib_ads_v2::load();
  build(lib);
  // Offsets are from the panel's top: 25 between buttons of a group and 35 where a new group
  // starts. "Init" at 0 stands alone, "Preload interstitial" at 35 opens the next group, and its
  // neighbours follow at 60 and 85.
  const std::vector<std::pair<std::string, float>> column = {
      {"Init", 0},
      {"Preload interstitial", 35}, {"Show interstitial", 60}, {"Interstitial BAD HOOK", 85},
      {"Show banner", 120}, {"Hide banner", 145}, {"Show NEXT banner", 170}, {"Keep banner hidden false", 195},
      {"Show Panel", 230}, {"Hide Panel", 255},
      {"Load video", 290}, {"Video not available", 315}, {"Is video ready", 340},
      {"Change scene", 375}, {"Reset times", 400}, {"Remove ads", 425}, {"Print roadmap", 450},
      {"Download settings", 485},
      {"Loading screen", 520}};
  std::vector<std::pair<std::string, float>> seen;
  // A std::function so that the lambda can call itself. It stops at a button, whose label is
  // looked up by name, and goes into any other node.
  std::function<void(const platform::display::NodePtr&)> walk = [&](const platform::display::NodePtr& n) {
    if (auto b = std::dynamic_pointer_cast<platform::widget::PushButton>(n)) {
      auto t = std::dynamic_pointer_cast<platform::display::Text>(b->find("label"));
      seen.emplace_back(t ? t->text() : "", b->y);
      EXPECT_EQ(b->x, 0) << b->name;
      return;
    }
    for (const auto& c : n->children()) walk(c);
  };
  walk(panel);
  // Compares the order too, so the tree has to hold the buttons from top to bottom.
  EXPECT_EQ(seen, column);
  EXPECT_EQ(panel->x, 240);
}

// Without interstitial hook names the show asks for "change_scene", which is
// refused like any unlisted name; with names it asks for one of them.
TEST_F(AdPanel, ShowInterstitialAsksForAListedNameElseChangeScene) {
  // With "" no name is listed and the show is refused; with "exit_shop" the panel has a listed
  // name to ask for.
  for (const char* names : {"", "exit_shop"}) {
    SCOPED_TRACE(names);
    TearDown();
    SetUp();
    // The ad is filled in both rounds, so a refusal comes from the hook name and not from a
    // missing ad.
    simulated_ads::configure("admob", "interstitial", fill);
    auto& lib = running(document({hook("admob", "interstitial", 1, {{"s", "1"}})}, {{"h", names}}));
    build(lib);
    press("lib_ads_test_interstitial_bad_hook");
    EXPECT_FALSE(lib.fullscreen_adverisment_mode) << "a bad hook name shows nothing";
    press("lib_ads_test_show_interstitial");
    EXPECT_EQ(lib.fullscreen_adverisment_mode, std::string(names) == "exit_shop");
    // Lets a shown ad run out before the next round tears the fixture down.
    h->advance(3000);
  }
}

TEST_F(AdPanel, TheVideoButtonFollowsTheRewardedUnitAndTheEndShowsAnAlert) {
  simulated_ads::configure("admob", "video", fill);
  auto& lib = running(document({hook("admob", "rewarded_video", 1, {{"cap", 5}})}));
  build(lib);
  // The unit already has a fill, but the panel does not ask for that when built: the label changes
  // with the preload event below.
  EXPECT_EQ(label("lib_ads_test_video"), "Video not available");
  platform::input::bus().dispatch("rewarded_video_event", Json{{"action", "preload"}, {"success", true}});
  EXPECT_EQ(label("lib_ads_test_video"), "Show video");
  press("lib_ads_test_video");
  EXPECT_TRUE(lib.fullscreen_adverisment_mode);
  h->advance(3000);
  auto alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Thanks");
  EXPECT_EQ(alerts[0].message, "Thanks for watching.");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"No Problem"});
  // Takes the first alert off the pending list, so the next size check counts the second alert
  // alone.
  platform::native::answer(alerts[0].handle, 1);

  // Sent with no show before it: the alert depends on the event, not on the panel having started
  // the video.
  platform::input::bus().dispatch("rewarded_video_event", Json{{"action", "playback_ended"}, {"success", false}});
  alerts = platform::native::pending_alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].title, "Huh");
  EXPECT_EQ(alerts[0].message, "No prize for you");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Some other time"});
}

TEST_F(AdPanel, VideoNotAvailablePressedWithoutAVideoDoesNothing) {
  auto& lib = running(document({hook("admob", "rewarded_video", 1)}));
  build(lib);
  press("lib_ads_test_video");
  EXPECT_FALSE(lib.fullscreen_adverisment_mode);
  EXPECT_FALSE(simulated_ads::showing());
}

// The next interstitial passes the time rule and the rewarded caps forget
// their views, in memory only: the file keeps them until its next save.
TEST_F(AdPanel, ResetTimesClearsTheViewTimesInMemoryOnly) {
  auto& lib = running(document({hook("admob", "interstitial", 1)}));
  lib.set_data("shop_video", Json::array({kEpoch}));
  lib.set_data("exit_shop_views", Json::array({kEpoch}));
  // A plain number next to the two lists of times: the reset must tell them apart and clear the
  // lists only.
  lib.set_data("settings_version", 7);
  // Saved before the reset, so the file holds the views and can be compared with the memory
  // afterwards.
  lib.save_data_file();
  lib.global_last_ad_shown = kEpoch;
  build(lib);
  press("lib_ads_test_reset_times");
  EXPECT_EQ(lib.global_last_ad_shown, 0);
  EXPECT_TRUE(lib.get_data("shop_video").is_null());
  EXPECT_TRUE(lib.get_data("exit_shop_views").is_null());
  EXPECT_EQ(lib.get_data("settings_version"), 7) << "plain values stay";
  const auto file = utils::loadTable("lib_ads_data.json");
  ASSERT_TRUE(file && file->is_object());
  // Searches the dumped text, so the check does not depend on where in the file the key is kept.
  EXPECT_TRUE(file->dump().find("shop_video") != std::string::npos) << "the file follows at its next save";
}

TEST_F(AdPanel, KeepBannerHiddenTogglesAndSaysItsValue) {
  auto& lib = lib_ads_v2::load();
  build(lib);
  press("lib_ads_test_keep_banner_hidden_false");
  EXPECT_TRUE(lib.keep_banner_hidden);
  // The button keeps the name it was built with while its label follows the value, so the second
  // press still finds it.
  EXPECT_EQ(label("lib_ads_test_keep_banner_hidden_false"), "Keep banner hidden true");
  press("lib_ads_test_keep_banner_hidden_false");
  EXPECT_FALSE(lib.keep_banner_hidden);
}

TEST_F(AdPanel, ThePanelStopsListeningWhenItGoes) {
  auto& lib = lib_ads_v2::load();
  build(lib);
  // Taking the panel off the stage has to end its bus listener as well; a listener left behind
  // would answer the event below with an alert.
  panel->remove_self();
  panel.reset();
  platform::input::bus().dispatch("rewarded_video_event", Json{{"action", "playback_ended"}, {"success", true}});
  EXPECT_TRUE(platform::native::pending_alerts().empty());
}

// The printed road map names every hook's ids by their last characters only,
// as the road map's own debug lines do.
TEST_F(AdPanel, PrintRoadmapShowsOnlyTheLastCharactersOfEveryId) {
  auto& lib = running(document({hook("admob", "rewarded_video", 1, {{"pid", "ca-app-pub-1111/2222"}, {"sid", "app-0123456789"}})}));
  build(lib);
  // Drops whatever the start of the library logged, so the checks below judge the button's output
  // alone.
  platform::log::clear();
  press("lib_ads_test_print_roadmap");
  // Proves that something was printed; otherwise the checks for absent ids would pass on an empty
  // log.
  EXPECT_TRUE(platform::log::contains("ROAD MAP"));
  // The short form of "app-0123456789": four stars and the last four characters.
  EXPECT_TRUE(platform::log::contains("****6789"));
  for (const char* id : {"ca-app-pub-1111/2222", "app-0123456789"}) EXPECT_FALSE(platform::log::contains(id)) << id;
}

}  // namespace
