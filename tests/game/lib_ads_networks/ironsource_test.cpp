// The ironSource adapter: its modes, its fifteen start steps, banners,
// impressions to attribution and analytics, the AdMob test-mode switch and
// the test column's maximum banner width.
#include <cmath>

#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class IronsourceTest : public NetworksCase {
 protected:
  // The base SetUp runs first, so the store chosen here is the one in force when a test body
  // starts.
  void SetUp() override {
    NetworksCase::SetUp();
    store("play", true);
  }
};

TEST_F(IronsourceTest, TheModesFollowTheTwoSettings) {
  struct Case {
    // Null stands for a setting that is not set. Mediation then counts as false, while demand-only
    // counts as true. Mediation set to true always wins: the row true, true passes demand-only as
    // false.
    Json mediation, demand_only;
    bool passed_mediation, passed_demand_only;
  } cases[] = {{nullptr, nullptr, false, true}, {false, false, false, false}, {false, true, false, true}, {true, true, true, false}, {true, nullptr, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mediation.dump() + " / " + c.demand_only.dump());
    // Each row needs a plugin without history, since the last init is read from its record.
    platform::plugins::reset_ad_plugins();
    settings::set("ironsource_mediation", c.mediation);
    settings::set("ironsource_demandOnly", c.demand_only);
    auto a = make<Ironsource>();
    a->init({{"pid", "key"}});
    const Json args = a->plugin->last("init")->args;
    // Asserted before indexes 3 to 5 are read.
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[3], c.passed_mediation);
    EXPECT_EQ(args[4], true);
    EXPECT_EQ(args[5], c.passed_demand_only);
  }
}

TEST_F(IronsourceTest, TheStartRunsItsStepsInOrderOnce) {
  // All settings are in place before the adapter is made, because some of them may be read while
  // it is built and others at init.
  settings::set("ironsource_mediation", true);
  settings::set("ironsource_rv_manual_mode", true);
  settings::set("ironsource_level_play_listeners", false);
  settings::set("max_banner_width", 300);
  settings::set("ironsource_impressions_log_firebase", true);
  settings::set("ironsource_test_suite", true);
  settings::set("ironsource_disable_dff", true);
  auto a = make<Ironsource>();
  // Starts the count of init lines below from zero.
  platform::log::clear();
  a->init({{"sid", "no key"}});
  EXPECT_FALSE(a->initialized) << "no pid: a later call may start it";
  // The first of these two calls starts the adapter. The second, with the same key, must add
  // nothing to the operation list.
  a->init({{"pid", "app-key-abcd"}});
  a->init({{"pid", "app-key-abcd"}});
  // The mode, banner and listener switches have to reach the plugin before init, the sticker and
  // integration calls after it. Comparing the whole list also catches a repeated step.
  EXPECT_EQ(ops(a->plugin),
            (std::vector<std::string>{"SetDebugMode", "set_rv_manual_mode", "set_level_play_listeners", "set_banners_enabled",
                                      "set_max_banner_width", "enable_impression_listener", "enable_test_suite", "init",
                                      "set_auto_banner_sticker", "get_auto_banner_sticker", "check_integration"}));
  EXPECT_EQ(a->plugin->calls()[0].args, Json::array({true, false}));
  // The record shows only the last four characters of the key, so app-key-abcd appears as
  // ****abcd. The fourth value is mediation and the sixth demand-only, which mediation has forced
  // to false.
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({"****abcd", false, false, true, true, false, true, false}));
  EXPECT_EQ(a->plugin->last("set_banners_enabled")->args, Json::array({true}));
  int inits = 0;
  // The call without a pid and the call that starts are both counted; the third call, after the
  // start, is not.
  for (const auto& l : platform::log::recent()) inits += l.find("\"action\":\"init\"") != std::string::npos;
  EXPECT_EQ(inits, 2) << "logged on each call until started";
  EXPECT_EQ(a->subscriptions("IronsourceEvent"), 1);
  EXPECT_EQ(a->subscriptions("IronsourceImpressionEvent"), 1);
  // The SDK's start answer switches AdMob's test mode once (not on this
  // desktop platform: only a debug line), then the listener is gone.
  h->advance(300);
  EXPECT_EQ(a->subscriptions("IronsourceInit"), 0);
  EXPECT_TRUE(platform::log::contains("admob test mode is not available for current platform"));
}

TEST_F(IronsourceTest, BannersAreOffOutsideMediationAndTakeTheirDefaults) {
  {
    // This adapter lives in its own block and is gone before the plugins are reset and a second
    // one is made.
    auto a = make<Ironsource>();
    a->init({{"pid", "k"}});
    EXPECT_EQ(a->plugin->last("set_banners_enabled")->args, Json::array({false}));
    a->load_banner({{"sid", "b"}});
    // The load is refused in the adapter, so the plugin hears nothing and the only trace is the
    // log line.
    EXPECT_EQ(a->plugin->count("load_banner"), 0);
    EXPECT_TRUE(platform::log::contains("banners disabled"));
  }
  platform::plugins::reset_ad_plugins();
  settings::set("ironsource_mediation", true);
  auto a = make<Ironsource>();
  a->load_banner({{"sid", "b"}, {"banner_width", "abc"}, {"margin", 6}});
  // An unreadable width falls back to 320 by 50, while the margin goes through as given.
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"b", "top", "BANNER", 320, 50, 6}));
  // The setting is a text and still arrives as the number 280. The hook below has no width of its
  // own, so the setting is used.
  settings::set("banner_width", "280");
  a->load_banner({{"sid", "b"}, {"yAlign", "bottom"}, {"banner_size", "SMART"}});
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"b", "bottom", "SMART", 280, 50, nullptr}));
  // A pid does not stand in for the missing sid here, so the count stays at the two loads above.
  a->load_banner({{"pid", "no sid"}});
  EXPECT_EQ(a->plugin->count("load_banner"), 2);
  settings::set("banners_disabled", true);
  // A new adapter is made because the flag is looked at directly after building. Mediation is
  // still on, so the new setting alone turns banners off.
  EXPECT_FALSE(make<Ironsource>()->banners_enabled);
}

TEST_F(IronsourceTest, ShowsAskTheUnitAndAnOverrideHookNeedsOnlyItsSid) {
  auto a = make<Ironsource>();
  filling("ironsource");
  a->init({{"pid", "k"}});
  // The hook has no pid, yet the load works and the sid comes back in the event as the ad unit.
  a->load_interstitial({{"sid", "override-unit"}});
  EXPECT_TRUE(a->is_interstitial_ready({{"sid", "override-unit"}}));
  EXPECT_EQ(events("interstitial_event").back()["_event"]["ad_unit_id"], "override-unit");
  // The flag is set by hand although this unit was never loaded. The show must ask about the unit
  // itself and not trust the flag.
  a->rewarded_video_preloaded = true;
  a->show_rewarded_video({{"sid", "nothing-loaded"}});
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  EXPECT_TRUE(a->rewarded_video_preloaded) << "kept when nothing was shown";
  a->load_rewarded_video({{"sid", "rv"}});
  a->show_rewarded_video({{"sid", "rv"}});
  EXPECT_EQ(a->plugin->last("show_video")->args, Json::array({"rv"}));
  // Only a show that really went to the plugin clears the flag.
  EXPECT_FALSE(a->rewarded_video_preloaded);
}

TEST_F(IronsourceTest, ImpressionsReachAttributionAndAnalyticsAsTheSettingsSay) {
  struct Case {
    const char* what;
    bool singular, firebase, singular_enabled, extras;
    std::string data;
    // Attribution needs both singular settings; analytics needs the firebase setting and a finite
    // numeric revenue. Without a revenue the record still reaches attribution but sends no
    // analytics event. The text "0.1" is not converted, and 1e999 is beyond the range of a double.
    int attributed, analytics;
  } cases[] = {
      {"both settings", true, true, true, false, R"({"adNetwork":"net","adUnit":"rewarded_video","instanceName":"i1","revenue":0.02})", 1, 1},
      {"attribution off", true, true, false, false, R"({"revenue":0.02})", 0, 1},
      {"analytics only, with extras", false, true, false, true, R"({"adNetwork":"net","revenue":0.5})", 0, 1},
      {"bad JSON", true, true, true, false, "{revenue", 0, 0},
      {"revenue missing", true, true, true, false, R"({"adNetwork":"net"})", 1, 0},
      {"revenue a text", false, true, false, false, R"({"revenue":"0.1"})", 0, 0},
      {"revenue overflows", false, true, false, false, R"({"revenue":1e999})", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::plugins::reset_ad_plugins();
    settings::set("ironsource_impressions_log_singular", c.singular);
    settings::set("ironsource_impressions_log_firebase", c.firebase);
    settings::set("singular_enabled", c.singular_enabled);
    // This hook is global, so it is cleared in each row or the extras of one row would leak into
    // the next.
    lib_ads_utils::get_ironsource_ad_impression_extras = nullptr;
    if (c.extras)
      lib_ads_utils::get_ironsource_ad_impression_extras = [](const Json&) {
        return Json{{"player_level", {{"value", 7}, {"kind", "integer"}}}, {"currency", {{"value", "EUR"}, {"kind", "string"}}}};
      };
    auto a = make<Ironsource>();
    std::vector<Json> attributed;
    // Replaces the adapter's own reporting with a local collector before any event is sent, so the
    // row can count the records and see the network name.
    a->log_impression = [&](const std::string& network, const Json& record) {
      EXPECT_EQ(network, "ironsource");
      attributed.push_back(record);
      return true;
    };
    a->init({{"pid", "k"}});
    // Events pile up over all rows. Remembering the size here lets the row look only at what its
    // own impression adds.
    const std::size_t before = events("analytics_event").size();
    native("IronsourceImpressionEvent", {{"impressionData", c.data}});
    EXPECT_EQ(static_cast<int>(attributed.size()), c.attributed);
    std::vector<Json> sent;
    // Other analytics events may lie in the same range, so only those named ad_impression are
    // collected.
    for (std::size_t i = before; i < events("analytics_event").size(); ++i)
      if (events("analytics_event")[i]["log_name"] == "ad_impression") sent.push_back(events("analytics_event")[i]["log_params"]);
    EXPECT_EQ(static_cast<int>(sent.size()), c.analytics);
    // EXPECT does not stop the test, so the empty check keeps back() from being called on an empty
    // list after a failed count.
    if (c.analytics && !sent.empty()) {
      const Json& p = sent.back();
      EXPECT_EQ(p["ad_platform"]["value"], "ironSource");
      EXPECT_EQ(p["value"]["kind"], "double");
      // The three descriptive parameters must be there even when the data holds nothing but a
      // revenue, as in the "attribution off" row.
      EXPECT_TRUE(p.contains("ad_source") && p.contains("ad_format") && p.contains("ad_unit_name"));
      if (c.extras) {
        EXPECT_EQ(p["player_level"]["value"], 7);
        EXPECT_EQ(p["currency"]["value"], "EUR") << "an extra replaces a parameter of its name";
      } else {
        EXPECT_EQ(p["currency"]["value"], "USD");
      }
    }
  }
  // Both messages are looked up after the loop because the log keeps the lines of every row.
  EXPECT_TRUE(platform::log::contains("impression without a finite revenue: no ad_impression sent"));
  EXPECT_TRUE(platform::log::contains("impression data is not a JSON record; ignored"));
}

TEST_F(IronsourceTest, AdmobTestModeSendsTheHashedIdAndWarnsOutsideADebugBuild) {
  // The device id comes from nativeutils, so it has to be switched on and given an id before the
  // mode is changed.
  settings::set("nativeutils_disabled", false);
  platform::plugins::nativeutils().set_android_id("0123456789abcdef");
  auto a = make<Ironsource>();
  // The platform name is a replaceable function, which lets a desktop run take the Android path.
  a->platform_name = [] { return std::string("android"); };
  a->enable_admob_test_mode(true);
  ASSERT_EQ(a->plugin->count("enable_admob_test_mode"), 1);
  // The record shows a masked value, so it is kept and compared later to see that the same id is
  // sent again.
  const std::string sent = a->plugin->last("enable_admob_test_mode")->args[0];
  EXPECT_EQ(sent.substr(0, 4), "****") << "masked in the record";
  a->enable_admob_test_mode(false);
  // Switching off is also a call to the plugin, so it is the second of the three counted below.
  EXPECT_EQ(a->plugin->last("enable_admob_test_mode")->args[0], "") << "off: the empty text";

  settings::set("debug", false);
  a->enable_admob_test_mode(true);
  EXPECT_EQ(a->plugin->count("enable_admob_test_mode"), 3) << "a production build still switches, after the warning";
  EXPECT_EQ(a->plugin->last("enable_admob_test_mode")->args[0], sent);
  EXPECT_TRUE(platform::log::contains("WARNING: SETTING ADMOB TEST MODE IN PRODUCTION BUILD !!!"));

  settings::set("debug", true);
  a->platform_name = [] { return std::string("linux"); };
  // On a platform other than Android the count stays at 3: no call goes out even in a debug build.
  a->enable_admob_test_mode(true);
  EXPECT_EQ(a->plugin->count("enable_admob_test_mode"), 3);
}

TEST_F(IronsourceTest, TheMaximumBannerWidthCyclesDownByTwenty) {
  std::vector<int> seen;
  int w = 0;
  // Each result is fed back in. From 0 it jumps to 320, goes down by 20 to 200, and then returns
  // to 0, not 180. Eight steps close the cycle and the ninth shows it starting over.
  for (int i = 0; i < 9; ++i) seen.push_back(w = Ironsource::next_max_banner_width(w));
  EXPECT_EQ(seen, (std::vector<int>{320, 300, 280, 260, 240, 220, 200, 0, 320}));
}

}  // namespace
}  // namespace networks_test
