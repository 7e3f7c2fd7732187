// The AdMob adapter: its bridge per store, its start, the banner's ten
// arguments, the desktop road and the rewarded flag.
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class AdmobTest : public NetworksCase {};

// The adapter is built last in each row because the bridge is checked straight after make, with no
// call in between. Store and settings must therefore already be in place.
TEST_F(AdmobTest, TheBridgeFollowsTheStoreAndTheMediationSwitch) {
  struct Case {
    const char* store;
    bool kestro, android, mediation_setting;
    const char* bridge;  // plugin name, "desktop" or ""
    // The mediation flag doesn't depend on a bridge being found: the last row has no Android, so
    // no bridge, and still expects true. On amazon the same setting gives false.
    bool mediation;
  } cases[] = {
      {"itunes", true, false, false, "plugin.mirtal.lib_ads.admob", false},
      {"itunes", false, false, false, "", false},
      {"windows", true, false, false, "desktop", false},
      {"play", true, true, true, "plugin.mirtal.lib_ads.admob_mediation", true},
      {"amazon", true, true, true, "plugin.mirtal.lib_ads.admob", false},
      {"play", true, true, false, "plugin.mirtal.lib_ads.admob", false},
      {"play", true, false, true, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " -> " + c.bridge);
    // Fresh plugins make the first recorded call this row's own SetDebugMode, not one left by the
    // row before.
    platform::plugins::reset_ad_plugins();
    settings::set("kestroEnterprise", c.kestro);
    settings::set("admob_mediation", c.mediation_setting);
    store(c.store, c.android);
    auto a = make<Admob>();
    EXPECT_EQ(a->mediation, c.mediation);
    const std::string bridge = c.bridge;
    if (bridge == "desktop") {
      EXPECT_EQ(a->plugin, nullptr);
      EXPECT_NE(a->desktop, nullptr);
    } else if (bridge.empty()) {
      EXPECT_EQ(a->plugin, nullptr);
      EXPECT_EQ(a->desktop, nullptr);
    } else {
      // An ASSERT, because the lines below dereference the plugin and a null one would crash the
      // run.
      ASSERT_EQ(a->plugin, platform::plugins::ad_plugin(bridge));
      EXPECT_EQ(a->plugin->calls().front().op, "SetDebugMode");
      a->init({{"sid", "app"}});
      // The fourth argument repeats the mediation flag, so it is true for the admob_mediation row
      // and false for the other plugin rows.
      EXPECT_EQ(a->plugin->last("init")->args, Json::array({"app", false, false, c.mediation}));
    }
  }
}

TEST_F(AdmobTest, InitPassesItsSettingsInOrder) {
  store("play", true);
  settings::set("ads_test_mode", true);
  settings::set("banner_sticker", 0);
  auto a = make<Admob>();
  a->init({{"pid", "p"}, {"sid", "app-9"}});
  // The exact list fixes the order as well as the set: the background-thread switch goes before
  // init, the test and sticker calls after it.
  EXPECT_EQ(ops(a->plugin), (std::vector<std::string>{"SetDebugMode", "set_init_on_background_thread", "init", "set_test_devices",
                                                       "set_test_mode", "set_auto_banner_sticker", "get_auto_banner_sticker"}));
  EXPECT_EQ(a->plugin->last("set_test_mode")->args, Json::array({true}));
  // A sticker setting of 0 sends false together with the number. The Huawei test, which leaves the
  // setting alone, sees true and 2.
  EXPECT_EQ(a->plugin->last("set_auto_banner_sticker")->args, Json::array({false, 0}));
}

TEST_F(AdmobTest, TheBannerLoadTakesTenArguments) {
  auto& stage = platform::display::stage();
  stage.set_safe_insets({24, 0, 0, 0});
  const auto& m0 = stage.metrics();
  // Doubling the window against the content makes one content unit two pixels wide, so the 24-unit
  // top inset set above has to arrive as 48.
  stage.resize(static_cast<int>(m0.contentWidth * 2), static_cast<int>(m0.contentHeight * 2));  // content scale 0.5
  // Taking the origin off twice widens the result on both sides when the origin is negative, which
  // gives the visible width and not just the content width.
  const float full = stage.metrics().contentWidth - 2 * stage.metrics().screenOriginX;
  struct Case {
    const char* store;
    Json hook;
    Json setting_size;
    // Expected results per row. A text "300" is taken as the number 300, "abc" falls back to the
    // full width, and a banner_size in the hook beats the one in the settings.
    Json size, width, height, inset;
  } cases[] = {
      {"play", {{"pid", "b"}}, nullptr, "BANNER", full, 50, 48},
      {"itunes", {{"pid", "b"}}, nullptr, "BANNER", full, 50, 0},
      {"play", {{"pid", "b"}, {"banner_width", "300"}, {"banner_height", 90}}, "LEADERBOARD", "LEADERBOARD", 300, 90, 48},
      {"play", {{"pid", "b"}, {"banner_width", "abc"}, {"banner_size", "CUSTOM"}, {"yAlign", "bottom"}}, "LEADERBOARD", "CUSTOM", full, 50, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hook.dump());
    platform::plugins::reset_ad_plugins();
    settings::set("banner_size", c.setting_size);
    // Android stays true even for itunes, so the inset of 0 in that row comes from the store name
    // and not from the platform flag.
    store(c.store, true);
    auto a = make<Admob>();
    a->load_banner(c.hook);
    const Json args = a->plugin->last("load_banner")->args;
    // The size is asserted first because the indexes 0 to 9 are read below.
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(args[0], "b");
    EXPECT_TRUE(args[1].is_null() && args[2].is_null() && args[3].is_null()) << "raw settings, nil when unset";
    EXPECT_EQ(args[4], c.hook.value("yAlign", "top"));
    EXPECT_EQ(args[5], "portrait");
    EXPECT_EQ(args[6], c.size);
    // Both sides are read as double because the rows mix a float width with whole numbers such as
    // 300.
    EXPECT_DOUBLE_EQ(args[7].get<double>(), c.width.get<double>());
    EXPECT_DOUBLE_EQ(args[8].get<double>(), c.height.get<double>());
    EXPECT_EQ(args[9], c.inset);
  }
  // The log is not cleared between rows, so the message from the "abc" row can still be found
  // after the loop.
  EXPECT_TRUE(platform::log::contains("banner_width is not a number; the default is used"));
  // Inset divided by scale: 24 / 0.5 = 48. In the next check 20.2 / 1 = 20.2 becomes 21, so the
  // banner never overlaps a partly covered pixel row.
  EXPECT_EQ(lib_ads_contract::top_inset_pixels(24, 0.5f), 48);
  EXPECT_EQ(lib_ads_contract::top_inset_pixels(20.2f, 1), 21) << "rounded up";
}

TEST_F(AdmobTest, TheDesktopRoadSendsItsTextsAndKeepsItsOwnFlag) {
  settings::set("child_directed", false);
  settings::set("dff", true);
  store("windows", false);
  auto a = make<Admob>();
  auto& lib = a->desktop->entry("Admob");
  // A load_ms of 0 makes the answer arrive inside the load call, which is why the checks below
  // need no advance. Placement rv fills and placement int answers noads.
  lib.configure({{"placements", {{"rv", {{"load", "loaded"}, {"load_ms", 0}, {"show_ms", 100}}}, {"int", {{"load", "noads"}, {"load_ms", 0}}}}}});
  a->init({{"sid", "app"}});
  EXPECT_EQ(lib.calls().size(), 0u) << "the library is never started";
  a->load_banner({{"pid", "ban"}});
  EXPECT_EQ(lib.last("load_banner")->args, Json::array({"ban", "production", "no", "dff", nullptr, "top"}));
  a->load_interstitial({{"pid", "int"}});
  EXPECT_EQ(lib.last("load_interstitial")->args, Json::array({"int", "production", nullptr, "dff"}));
  // The show first asks isLoaded. Placement int had no fill, so the answer is false and the show
  // call is never sent.
  a->show_interstitial({});
  EXPECT_EQ(lib.count("isLoaded"), 1);
  EXPECT_EQ(lib.count("show_interstitial"), 0) << "a false answer shows nothing";

  // The fill arrives during this call, so the flag can be tested on the next line.
  a->load_rewarded_video({{"pid", "rv"}});
  EXPECT_TRUE(a->rewarded_video_preloaded) << "the rewarded loaded answer sets the cached flag";
  EXPECT_TRUE(a->is_rewarded_video_ready({}));
  a->show_rewarded_video({});
  EXPECT_FALSE(a->rewarded_video_preloaded) << "cleared before the show";
  EXPECT_EQ(lib.count("show_video"), 1);
  // Runs well past the 100 ms show, so that its end can't fall into the suspend and resume steps
  // below.
  h->advance(1000);

  // Suspend and resume pause the library and refresh the flag from it.
  a->rewarded_video_preloaded = true;
  // The flag was forced to true by hand while the library has nothing loaded, so only a fresh
  // question to the library can turn it false again.
  a->onSystemEvent({{"type", "applicationSuspend"}});
  a->onSystemEvent({{"type", "applicationResume"}});
  EXPECT_EQ(lib.count("on_pause"), 1);
  EXPECT_EQ(lib.count("on_resume"), 1);
  // One question in the whole test: the earlier ready check and the rewarded show went by the
  // cached flag and did not ask the library.
  EXPECT_EQ(lib.count("isVideoLoaded"), 1);
  EXPECT_FALSE(a->rewarded_video_preloaded) << "the library says nothing is loaded";
  a->onSystemEvent({{"type", "applicationExit"}});
  EXPECT_EQ(lib.count("on_destroy"), 1);
}

TEST_F(AdmobTest, AHideForGoodNeverLeavesTheBannerShowing) {
  // The desktop library has no destroy: the banner is hidden instead.
  store("windows", false);
  auto d = make<Admob>();
  auto& lib = d->desktop->entry("Admob");
  // The "*" entry answers for the pid used below, and 0 ms puts the banner up within the load
  // call.
  lib.configure({{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 0}}}}}});
  d->load_banner({{"pid", "ban"}});
  EXPECT_TRUE(lib.banner_shown());
  d->destroy_banner({{"pid", "ban"}});
  // The missing operation is logged, yet the banner must be gone: a caller that destroys a banner
  // relies on an empty screen.
  EXPECT_FALSE(lib.banner_shown());
  EXPECT_TRUE(platform::log::contains("admob.destroy_banner not implemented"));

  // A plugin without destroy_banner: the same.
  store("play", true);
  auto a = make<Admob>();
  auto profile = a->plugin->profile();
  // Only the local copy of the profile loses the operation. The registered plugin keeps its full
  // list.
  std::erase_if(profile.ops, [](const platform::plugins::AdOp& o) { return o.op == "destroy_banner"; });
  platform::plugins::AdPlugin bare(profile);
  bare.configure({{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 0}}}}}});
  // The adapter is pointed at the reduced plugin after it was built, so its next calls have to
  // notice the missing operation at call time.
  a->plugin = &bare;
  a->load_banner({{"pid", "ban"}});
  // Without a visible banner the later "not shown" check would pass for nothing.
  ASSERT_TRUE(bare.banner_shown());
  a->destroy_banner({{"pid", "ban"}});
  EXPECT_FALSE(bare.banner_shown());
  EXPECT_EQ(bare.count("hide_banner"), 1);
  // Locals are destroyed in reverse order, so bare goes before the adapter. Clearing the pointer
  // keeps the adapter from holding a dead object.
  a->plugin = nullptr;
}

TEST_F(AdmobTest, AfterARewardedShowTheFlagWaitsForTheNextLoadedAnswer) {
  store("play", true);
  auto a = make<Admob>();
  // Makes the loads of this plugin fill inside the call, as the ASSERT right after the load
  // requires.
  filling("admob");
  a->init({{"sid", "app"}});
  a->load_rewarded_video({{"pid", "rv"}});
  ASSERT_TRUE(a->rewarded_video_preloaded);
  a->show_rewarded_video({{"pid", "rv"}});
  EXPECT_FALSE(a->rewarded_video_preloaded);
  h->advance(1000);
  EXPECT_FALSE(a->rewarded_video_preloaded) << "the show's statuses leave it";
  // The first event is the answer to the load, and the show adds displayed and playback_ended. The
  // size is asserted because the indexes are used next.
  ASSERT_EQ(events("video_event").size(), 3u);
  EXPECT_EQ(events("video_event")[1]["action"], "displayed");
  EXPECT_EQ(events("video_event")[2]["action"], "playback_ended");
  EXPECT_EQ(events("video_event")[2]["success"], true);
  a->show_interstitial({});
  EXPECT_EQ(a->plugin->count("show_interstitial"), 0) << "nothing loaded, nothing shown";
}

TEST_F(AdmobTest, NativeAdsAndTheInspector) {
  store("play", true);
  settings::set("ads_test_mode", true);
  auto a = make<Admob>();
  a->load_native_ad({{"pid", "nat"}, {"yAlign", "bottom"}});
  // Test mode travels as the second argument, and the two settings that are not set are passed as
  // null instead of being left out, so the later positions don't shift.
  EXPECT_EQ(a->plugin->last("load_native_ad")->args, Json::array({"nat", true, nullptr, nullptr, "bottom", "portrait"}));
  EXPECT_NE(a->generate_ad_inspector_button({{"x", 10}}, false), nullptr) << "debug build";
  settings::set("debug", false);
  // Outside a debug build the button appears only when the second argument is true, as the next
  // call shows.
  EXPECT_EQ(a->generate_ad_inspector_button({}, false), nullptr);
  auto b = a->generate_ad_inspector_button({}, true);
  ASSERT_NE(b, nullptr);
  std::dynamic_pointer_cast<platform::widget::PushButton>(b)->press(Json::object());
  EXPECT_EQ(a->plugin->count("open_ad_inspector"), 1);
}

}  // namespace
}  // namespace networks_test
