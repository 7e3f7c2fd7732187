// Mintegral, Mobvista, AdColony and AppLovin: their ids and arguments.
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class SmallNetworks : public NetworksCase {
 protected:
  // The base SetUp() reloads the settings, so the choice of store has to follow it.
  void SetUp() override {
    NetworksCase::SetUp();
    store("play", true);
  }
};

TEST_F(SmallNetworks, MintegralStartsOnceWithTheConsentServicesAnswersAndItsKey) {
  // These two flags are set to the opposite of what the callbacks below return. The expected
  // arguments, false then true, match the callbacks, so they prove that init() asks the callbacks
  // and does not read the flags.
  lib_ads_utils::gdpr_consent = true;
  lib_ads_utils::gdpr_request = false;
  settings::set("mintegral_app_key", "00112233445566778899aabbccddeeff");
  auto a = make<Mintegral>();
  ASSERT_NE(a->plugin, nullptr);
  EXPECT_EQ(a->plugin->calls()[0].op, "set_debug_mode");
  a->is_subject_to_gdpr = [] { return true; };  // consent status "REQUIRED"
  a->is_consent_accepted = [] { return false; };
  a->init({{"pid", "app"}});
  // A second init() must do nothing: the call count stays at one, the first pid is kept and the
  // event is not subscribed to twice.
  a->init({{"pid", "again"}});
  ASSERT_EQ(a->plugin->count("init"), 1);
  const Json args = a->plugin->last("init")->args;
  EXPECT_EQ(args[0], "app");
  // The key has 32 characters, so substr(28) keeps the last four and the plugin is expected to
  // record "****eeff".
  EXPECT_EQ(args[1], "****" + settings::text("mintegral_app_key").substr(28)) << "the key leaves, never in the clear";
  EXPECT_EQ(args[2], false);
  EXPECT_EQ(args[3], true);
  EXPECT_EQ(a->subscriptions("MintegralEvent"), 1);
  EXPECT_TRUE(settings::is_secret("mintegral_app_key"));
  EXPECT_EQ(platform::log::contains(settings::text("mintegral_app_key")), false);
}

TEST_F(SmallNetworks, MintegralAddressesEveryUnitByBothIdsAndComputesTheFullWidthBanner) {
  settings::set("banner_sticker", 0);
  auto a = make<Mintegral>();
  a->init({{"pid", "app"}});
  EXPECT_EQ(a->plugin->last("set_auto_banner_sticker")->args, Json::array({false, 0}));
  a->load_interstitial({{"sid", "s"}});
  // With no tid the load stops before it reaches the plugin and leaves only a log line.
  EXPECT_EQ(a->plugin->count("load_interstitial"), 0);
  EXPECT_TRUE(platform::log::contains("missing params"));
  a->load_interstitial({{"sid", "s"}, {"tid", "t"}});
  EXPECT_EQ(a->plugin->last("load_interstitial")->args, Json::array({"s", "t"}));
  a->load_banner({{"sid", "s"}, {"tid", "t"}, {"banner_size", "CALCULATED"}, {"banner_width", 728}, {"banner_height", 90}});
  const float full = lib_ads_contract::visible_width();
  // CALCULATED ignores the 728 by 90 that was asked for: the width becomes the visible width and
  // the height 50.
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"s", "t", "top", "CALCULATED", full, 50}));
  a->load_banner({{"sid", "s"}, {"tid", "t"}});
  // With no size given the banner falls back to BANNER, 320 by 50, at the top.
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"s", "t", "top", "BANNER", 320, 50}));
  platform::log::clear();
  a->show_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  EXPECT_FALSE(logged("ads_mintegral", "rewarded_show")) << "no video: no log, no event";
}

TEST_F(SmallNetworks, MintegralHasNoPluginOnTheAppStoreAndStillLogsItsInterstitialShow) {
  store("itunes", false);
  auto a = make<Mintegral>();
  EXPECT_EQ(a->plugin, nullptr);
  // With a null plugin, init() and the show must still run through; the show is logged and
  // readiness is simply false.
  a->init({{"pid", "app"}});
  a->show_interstitial({{"sid", "s"}, {"tid", "t"}});
  EXPECT_TRUE(logged("ads_mintegral", "interstitial_show"));
  EXPECT_FALSE(a->is_interstitial_ready({{"sid", "s"}, {"tid", "t"}}));
}

TEST_F(SmallNetworks, MobvistaShowsARewardedVideoByTidThenSid) {
  auto a = make<Mobvista>();
  // Scripts a load delay of 0 ms, which is why the preloaded flag can be checked right after the
  // load without stepping the clock.
  filling("mobvista");
  a->init({{"pid", "app"}});
  EXPECT_EQ(a->plugin->last("init")->args[1].get<std::string>().substr(0, 4), "****");
  a->load_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  ASSERT_TRUE(a->rewarded_video_preloaded);
  a->show_rewarded_video({{"sid", "s"}, {"tid", "t"}});
  // The plugin takes tid before sid, the reverse of the order in which the parameters are written
  // here. Showing also uses up the cached flag, so another show needs a new load.
  EXPECT_EQ(a->plugin->last("show_video")->args, Json::array({"t", "s"}));
  EXPECT_FALSE(a->rewarded_video_preloaded);
  a->load_video({{"sid", "v"}});
  EXPECT_EQ(a->plugin->last("load_skippable_video")->args, Json::array({"v"}));
  EXPECT_EQ(events("interstitial_event").back()["action"], "preload") << "a skippable video answers as an interstitial";

  store("itunes", false);
  settings::set("kestroEnterprise", false);
  auto bare = make<Mobvista>();
  // Without a plugin the call reports false, yet the attempt is still logged.
  EXPECT_FALSE(bare->show_video_checked({{"sid", "v"}}));
  EXPECT_TRUE(logged("ads_mobvista", "video_show"));
}

TEST_F(SmallNetworks, AdcolonyTakesItsZonesFromAListOrATextAndSetsTestModeAfterItsStart) {
  EXPECT_EQ(Adcolony::zones("a,b"), Json::array({"a", "b"}));
  EXPECT_EQ(Adcolony::zones(Json::array({"a", "b"})), Json::array({"a", "b"}));
  struct Case {
    const char* store;
    // Calls to set_test_mode counted before and after the plugin reports a successful init. Play
    // goes from 1 to 2 and itunes from 0 to 1, so the success adds one call in either store, and
    // only Play has one before it.
    int test_modes_before, test_modes_after;
  } cases[] = {{"play", 1, 2}, {"itunes", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    // Gives each case a fresh plugin, so calls counted for Play do not carry over into the itunes
    // case.
    platform::plugins::reset_ad_plugins();
    store(c.store, std::string(c.store) == "play");
    auto a = make<Adcolony>();
    a->init({{"pid", "app"}, {"sid", "a,b"}});
    EXPECT_EQ(a->plugin->last("init")->args, Json::array({"app", Json::array({"a", "b"}), false, false}));
    EXPECT_EQ(a->plugin->count("set_test_mode"), c.test_modes_before);
    h->advance(300);  // the plugin's init "success"
    EXPECT_EQ(a->plugin->count("set_test_mode"), c.test_modes_after);
  }
  auto a = make<Adcolony>();
  platform::log::clear();
  // Nothing was loaded, so the plugin is not called, but the attempt is logged all the same,
  // unlike Mintegral, which logs nothing here.
  a->show_rewarded_video({{"pid", "app"}});
  EXPECT_TRUE(logged("ads_adcolony", "rewarded_show"));
  EXPECT_EQ(a->plugin->count("show_video"), 0);
}

TEST_F(SmallNetworks, ApplovinPassesANilZoneAndShowsOnlyWhatIsLoaded) {
  auto a = make<Applovin>();
  a->init({{"pid", "ignored"}});
  // The pid does not reach the plugin; the two flags are all it gets.
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({false, false}));
  a->load_interstitial({});
  // A missing sid is passed on as an explicit null, so the argument list still has one entry.
  EXPECT_EQ(a->plugin->last("load_interstitial")->args, Json::array({nullptr}));
  EXPECT_TRUE(logged("ads_applovin", "interstitial_load"));
  a->show_rewarded_video({{"sid", "z"}});
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  EXPECT_TRUE(platform::log::contains("Rewarded not ready"));
  // Covers the whole test: neither the unanswered load nor the refused show may produce a
  // normalized event.
  EXPECT_EQ(normalized_count(), 0u);
}

}  // namespace
}  // namespace networks_test
