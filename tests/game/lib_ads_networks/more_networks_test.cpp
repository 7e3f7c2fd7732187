// Appodeal, Avocarrot, Chartboost, Fyber, Kidoz, Unity Ads, Huawei Ads,
// InMobi, the four banner networks and SuperAwesome: their bridges, starts,
// ids and arguments, and the answers they give inside a call.
#include "tests/game/lib_ads_networks/networks_fixture.hpp"

namespace networks_test {
namespace {

using namespace lib_ads_networks;

class MoreNetworks : public NetworksCase {
 protected:
  // The base SetUp comes first, so its own setup can't override the store set here.
  void SetUp() override {
    NetworksCase::SetUp();
    store("play", true);
  }
  // Asks for the plugin on each use, so a test that resets the plugins halfway doesn't keep an old
  // reference.
  platform::plugins::AppodealPlugin& appodeal() { return platform::plugins::appodeal_plugin(); }
  // An event without an action is kept as an empty text, so the list stays as long as the events
  // and positions match.
  std::vector<std::string> actions(const std::string& event) {
    std::vector<std::string> out;
    for (const Json& e : events(event)) out.push_back(e.value("action", ""));
    return out;
  }
};

TEST_F(MoreNetworks, EachAdapterPicksItsBridgeByStoreAndBuild) {
  struct Case {
    const char* network;
    const char* store;
    // The last flag says whether a plugin is expected. The rows show that it takes the right store
    // together with the right build: superawesome has one on itunes, but none on play without
    // Android, and kidoz loses its plugin on play without kestro.
    bool android, kestro, plugin;
  } cases[] = {
      {"avocarrot", "play", true, true, true},     {"avocarrot", "itunes", false, true, false},
      {"chartboost", "itunes", false, true, true}, {"chartboost", "windows", false, false, false},
      {"fyber", "play", true, true, true},         {"fyber", "itunes", false, true, false},
      {"kidoz", "itunes", false, true, true},      {"kidoz", "play", true, false, false},
      {"unityads", "itunes", false, true, true},   {"huawei", "huawei", true, true, true},
      {"huawei", "itunes", false, true, false},    {"inmobi", "itunes", false, true, true},
      {"inmobi", "windows", true, true, false},    {"mytarget", "itunes", false, true, true},
      {"onemobile", "itunes", false, true, false}, {"smaato", "play", true, true, true},
      {"startapp", "windows", true, true, false},  {"superawesome", "itunes", false, true, true},
      {"superawesome", "play", false, true, false},
  };
  // Registers the adapters first, since module() looks them up by name.
  lib_ads_networks::install();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " on " + c.store);
    // Modules and plugins are both dropped, so each row builds its adapter under its own store and
    // settings. Chartboost, for one, appears twice with opposite results.
    lib_ads_contract::reset_modules();
    platform::plugins::reset_ad_plugins();
    settings::set("kestroEnterprise", c.kestro);
    store(c.store, c.android);
    auto a = lib_ads_contract::module(c.network);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->plugin != nullptr, c.plugin);
    // Not every plugin offers SetDebugMode. Where it exists it has to be the very first call,
    // before anything else is recorded.
    if (a->plugin && a->plugin->has("SetDebugMode")) {
      EXPECT_EQ(a->plugin->calls()[0].op, "SetDebugMode");
    }
  }
  // The libraries: Chartboost's desktop entry, Fyber's App Store module and desktop library.
  store("windows", false);
  EXPECT_NE(make<Chartboost>()->desktop, nullptr);
  // Addresses are compared, so this checks which of the two library objects was chosen, not just
  // that there is one.
  EXPECT_EQ(make<Fyber>()->library, &platform::plugins::lib_mirtal_win());
  store("itunes", false);
  settings::set("kestroEnterprise", true);
  EXPECT_EQ(make<Fyber>()->library, &platform::plugins::mirtal_lib());
  // On itunes the library depends on this switch alone: same store, other setting, and the pointer
  // is null.
  settings::set("kestroEnterprise", false);
  EXPECT_EQ(make<Fyber>()->library, nullptr);
}

TEST_F(MoreNetworks, AppodealListsTheKindsOfItsHooksAndAnswersLoadsInsideTheCall) {
  // The hook's names are turned into the plugin's words, so rewarded_video becomes rewardedVideo.
  // A kind the plugin is not asked for, such as panel below, is dropped.
  EXPECT_EQ(Appodeal::ad_kinds({{"rewarded_video", true}}), Json::array({"rewardedVideo"}));
  EXPECT_EQ(Appodeal::ad_kinds({{"rewarded_video", true}, {"banner", true}, {"interstitial", true}, {"panel", true}}),
            Json::array({"banner", "interstitial", "rewardedVideo"}));
  // Caching takes 100 ms. The interstitial is thus missing at the first load and there at the
  // second, while the rewarded video never becomes available.
  appodeal().configure({{"cached", {{"interstitial", true}, {"rewardedVideo", false}, {"banner", true}}}, {"cache_ms", 100}});
  auto a = make<Appodeal>();
  EXPECT_EQ(a->plugin, nullptr) << "the published plugin, not one of the maker's";
  a->init({{"pid", "0123456789abcdef0123456789abcdef0123456789abcdef"}, {"interstitial", true}, {"banner", true}});
  // The adapter is already started, so this second key goes nowhere and the count stays at 1.
  a->init({{"pid", "again"}});
  ASSERT_EQ(appodeal().count("init"), 1);
  const Json options = appodeal().calls()[0].args[0];
  EXPECT_EQ(options["adTypes"], Json::array({"banner", "interstitial"}));
  EXPECT_EQ(options["testMode"], false);
  EXPECT_EQ(options["autoCache"], true);
  EXPECT_EQ(options["appKey"], "****cdef") << "the key is recorded masked";

  a->load_interstitial({});
  ASSERT_EQ(events("interstitial_event").size(), 1u) << "answered inside the call, before anything is cached";
  EXPECT_EQ(events("interstitial_event")[0]["success"], false);
  // The adapter made this answer itself, with no plugin event behind it, so there is no _event to
  // attach.
  EXPECT_FALSE(events("interstitial_event")[0].contains("_event"));
  // 150 ms is longer than the 100 ms of caching, so the interstitial is available from here on.
  h->advance(150);
  EXPECT_TRUE(logged("ads_appodeal", "interstitial_loaded"));
  EXPECT_EQ(events("interstitial_event").size(), 1u) << "the plugin's own loaded phase only logs";
  // The same call as before now succeeds, because the answer reports what is cached at the moment
  // of asking.
  a->load_interstitial({});
  EXPECT_EQ(events("interstitial_event").back()["success"], true);
  a->load_banner({{"yAlign", "bottom"}});
  EXPECT_TRUE(appodeal().banner_shown());
  // The position goes to the plugin as a record after the kind, not as a bare text as most other
  // adapters send it.
  EXPECT_EQ(appodeal().calls().back().args, Json::array({"banner", {{"yAlign", "bottom"}}}));
  EXPECT_EQ(events("banner_event").back()["success"], true);
  a->load_rewarded_video({});
  EXPECT_EQ(events("video_event").back()["success"], false);
  EXPECT_FALSE(a->is_rewarded_video_ready({}));

  // Without an app key it starts nothing for the whole run.
  platform::plugins::reset_ad_plugins();
  auto bare = make<Appodeal>();
  // A start without a key still marks the adapter as started, so the key in the next call comes
  // too late. Unity Ads and ironSource behave differently and stay open for a later call.
  bare->init({{"interstitial", true}});
  bare->init({{"pid", "key"}});
  EXPECT_TRUE(bare->initialized);
  EXPECT_EQ(appodeal().count("init"), 0);
}

TEST_F(MoreNetworks, AnAppodealVideoClosedWithoutItsRewardStillEndsTheShow) {
  // Short times keep the waits small: 10 ms until the video is cached, then a show of 100 ms.
  appodeal().configure({{"cached", {{"rewardedVideo", true}}}, {"cache_ms", 10}, {"show_ms", 100}});
  auto a = make<Appodeal>();
  a->init({{"pid", "key"}, {"rewarded_video", true}});
  h->advance(50);
  ASSERT_TRUE(a->is_rewarded_video_ready({}));
  a->show_rewarded_video({});
  h->advance(150);
  // The show must still be running here, or there would be nothing left to cut short.
  ASSERT_TRUE(appodeal().showing());
  appodeal().end_show_early();
  // No playback_ended stands between the two, so whoever waits for the show hears that it is over
  // but gets no reward.
  EXPECT_EQ(actions("video_event"), (std::vector<std::string>{"displayed", "closed"}));
  EXPECT_FALSE(appodeal().showing());
  // A full show ends rewarded, with the plugin's reward data.
  h->advance(50);
  a->show_rewarded_video({});
  h->advance(1000);
  EXPECT_EQ(actions("video_event"), (std::vector<std::string>{"displayed", "closed", "displayed", "playback_ended", "closed"}));
  // Entries 0 and 1 belong to the cut show and 2 is the second displayed, so the rewarded end is
  // at index 3.
  const Json& ended = events("video_event")[3];
  EXPECT_EQ(ended["success"], true);
  EXPECT_TRUE(ended["data"].contains("amount"));
  // Phases of the wrong shape change nothing.
  const std::size_t before = normalized_count();
  // The four inputs are a missing type, a numeric type, a numeric phase and a bare text in place
  // of a record. They are handed straight to the handler, and none may throw or raise an event.
  for (const Json& bad : {Json{{"phase", "closed"}}, Json{{"type", 3}, {"phase", "closed"}},
                          Json{{"type", "rewardedVideo"}, {"phase", 7}}, Json("closed")})
    a->on_adsRequest(bad);
  EXPECT_EQ(normalized_count(), before);
  EXPECT_TRUE(platform::log::contains("native event without a text type or phase; ignored"));
}

TEST_F(MoreNetworks, AvocarrotLoadsByPidWithTheSmallBannerAndReadsItsReadinessFromThePlugin) {
  filling("avocarrot");
  auto a = make<Avocarrot>();
  // Set after the adapter was made and still seen in the init arguments, so test mode is read when
  // init runs.
  settings::set("ads_test_mode", true);
  a->init({});
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({true}));
  a->load_banner({{"pid", "b"}});
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"b", "top", "small"}));
  // Clears the line that an earlier load may have written, so the check below speaks only of the
  // load without a pid.
  platform::log::clear();
  a->load_interstitial({});
  EXPECT_FALSE(logged("ads_avocarrot", "interstitial_load")) << "no pid: nothing at all";
  // Nothing is loaded yet. The request is written to the status log, but the plugin is not asked
  // to show.
  a->show_rewarded_video({});
  EXPECT_TRUE(logged("ads_avocarrot", "rewarded_show"));
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  a->load_rewarded_video({{"pid", "r"}});
  EXPECT_TRUE(a->is_rewarded_video_ready({}));
  // The flag is dropped by hand while the plugin still has the video. The check has to bring it
  // back from the plugin.
  a->rewarded_video_preloaded = false;
  a->is_rewarded_video_ready_check_async();
  EXPECT_TRUE(a->rewarded_video_preloaded);
  a->show_rewarded_video({});
  EXPECT_EQ(a->plugin->count("show_video"), 1);
  EXPECT_FALSE(a->rewarded_video_preloaded);
}

TEST_F(MoreNetworks, ChartboostStartsOnlyWithBothIdsAndItsDesktopRoadHasNoRewardedVideo) {
  auto a = make<Chartboost>();
  // Half the ids are enough to use up the one start: the adapter counts as started, and the
  // complete pair in the next call is ignored.
  a->init({{"pid", "app"}});
  a->init({{"pid", "app"}, {"sid", "signature"}});
  EXPECT_TRUE(a->initialized);
  EXPECT_EQ(a->plugin->count("init"), 0) << "the first call decides";
  EXPECT_FALSE(logged("ads_chartboost", "init"));
  a.reset();  // one module of a network a run

  store("windows", false);
  auto desk = make<Chartboost>();
  desk->init({{"pid", "app"}, {"sid", "signature"}});
  // Empties the log so that the load and noads lines below are the desktop adapter's.
  platform::log::clear();
  // The desktop library offers no rewarded video, so the adapter answers with a failed preload
  // itself. Silence would leave the caller waiting.
  desk->load_rewarded_video({});
  ASSERT_EQ(events("video_event").size(), 1u) << "answered at once";
  EXPECT_EQ(events("video_event")[0]["action"], "preload");
  EXPECT_EQ(events("video_event")[0]["success"], false);
  EXPECT_FALSE(desk->rewarded_video_preloaded);
  EXPECT_TRUE(logged("ads_chartboost", "rewarded_load"));
  EXPECT_TRUE(logged("ads_chartboost", "rewarded_noads"));
  auto& entry = platform::plugins::lib_mirtal_win().entry("Chartboost");
  // With no delay the interstitial is loaded when the call returns, so the show on the following
  // lines finds it ready.
  entry.configure({{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 0}}}}}});
  desk->load_interstitial({});
  desk->show_interstitial({});
  EXPECT_EQ(entry.count("show"), 1);
  desk->onSystemEvent({{"type", "applicationSuspend"}});
  desk->onSystemEvent({{"type", "applicationResume"}});
  desk->onSystemEvent({{"type", "applicationExit"}});
  EXPECT_EQ(entry.count("on_pause"), 1);
  EXPECT_EQ(entry.count("on_resume"), 1);
  // An exit reaches this library as destroy, whereas AdMob's desktop library gets on_destroy.
  EXPECT_EQ(entry.count("destroy"), 1);
}

TEST_F(MoreNetworks, FyberPassesPlaceAndOrientationAndEndsAFailedShowAsAClose) {
  settings::set("orientation", "landscape");
  auto a = make<Fyber>();
  filling("fyber");
  a->init({{"pid", "12345"}, {"sid", "0123456789abcdef0123456789abcdef"}});
  // Both ids are masked in the record down to their last four characters, so 12345 is kept as
  // ****2345.
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({"****2345", "****cdef"}));
  // A null record is a valid hook here: the position falls back to top.
  a->load_banner(Json());
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"top", "landscape"}));
  a->load_rewarded_video({});
  EXPECT_TRUE(a->is_rewarded_video_ready({}));
  a->show_rewarded_video({});
  EXPECT_FALSE(a->rewarded_video_preloaded);
  // An interstitial that failed to show is raised as closed, so the caller's show comes to an end.
  // The status log still calls it an error.
  native("FyberEvent", {{"provider", "fyber"}, {"type", "interstitial"}, {"status", "show_interstitial_error"}});
  EXPECT_EQ(events("interstitial_event").back()["action"], "closed");
  EXPECT_TRUE(logged("ads_fyber", "interstitial_error"));

  store("windows", false);
  auto desk = make<Fyber>();
  desk->init({{"pid", "12345"}, {"sid", "s"}});
  desk->load_banner({{"yAlign", "bottom"}});
  // The exit has to take down the banner created just before it.
  desk->onSystemEvent({{"type", "applicationExit"}});
  auto& entry = platform::plugins::lib_mirtal_win().entry("Fyber");
  // The desktop library has its own name for the call, but gets the same pair of position and
  // orientation as the plugin.
  EXPECT_EQ(entry.last("create_banner")->args, Json::array({"bottom", "landscape"}));
  EXPECT_EQ(entry.count("destroy_banner"), 1);
  EXPECT_EQ(entry.count("init"), 1);
}

TEST_F(MoreNetworks, KidozTakesAnyNameAndProviderAndShowsALoadedBannerOneFrameLater) {
  auto a = make<Kidoz>();
  a->init({{"pid", "p"}, {"sid", "s"}});
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({"p", "s"}));
  // Sent directly on the bus to control every field. Neither the foreign name and provider here
  // nor their absence in the next event keeps the adapter from reacting, and reward is raised as
  // playback_ended.
  platform::input::bus().dispatch("KidozEvent", {{"name", "other"}, {"provider", "nobody"}, {"type", "rewardedVideo"}, {"status", "reward"}});
  platform::input::bus().dispatch("KidozEvent", {{"type", "rewardedVideo"}, {"status", "closed"}});
  EXPECT_EQ(actions("video_event"), (std::vector<std::string>{"playback_ended", "closed"}));
  native("KidozEvent", {{"type", "banner"}, {"status", "loaded"}});
  // The show must not happen inside the loaded event itself; it follows only when time moves on.
  EXPECT_EQ(a->plugin->count("show_banner"), 0);
  h->advance(20);
  EXPECT_EQ(a->plugin->count("show_banner"), 1);
  // Numbers where the texts belong: a debug line, nothing raised.
  const std::size_t before = normalized_count();
  // Numeric fields must be refused before they are compared with any text, so nothing is raised
  // and nothing throws.
  native("KidozEvent", {{"type", 1}, {"status", 2}});
  EXPECT_EQ(normalized_count(), before);
  EXPECT_TRUE(platform::log::contains("native event without a text type or status; ignored"));
  // A show with nothing loaded shows nothing.
  a->show_rewarded_video({});
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  EXPECT_TRUE(logged("ads_kidoz", "rewarded_show"));
  // The stand-in speaks the network's words: a no-fill is "failed".
  a->load_interstitial({});
  // The plugin was not set to fill, so after its delay the load ends without an ad.
  h->advance(600);
  EXPECT_EQ(events("interstitial_event").back()["success"], false);
  EXPECT_TRUE(logged("ads_kidoz", "interstitial_noads"));
}

TEST_F(MoreNetworks, UnityStartsOnlyWithItsGameIdAndPassesTheTestMode) {
  auto a = make<Unityads>();
  EXPECT_EQ(a->plugin->calls()[0].args, Json::array({true, false}));
  a->init({});
  // No game id leaves the start open, which is why the next init can still succeed.
  EXPECT_FALSE(a->initialized);
  lib_ads_utils::gdpr_consent = true;
  a->init({{"pid", "game"}});
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({"game", false, true, false})) << "test mode absent: false";
  EXPECT_EQ(a->subscriptions("UnityAdsEvent"), 1);
  filling("unityads");
  // A skippable video has its own plugin call, but its answers are raised as interstitial events,
  // as the checks below show.
  a->load_video({{"sid", "video"}});
  EXPECT_EQ(a->plugin->last("load_skippable_video")->args, Json::array({"video"}));
  EXPECT_EQ(events("interstitial_event").back()["success"], true);
  a->show_video({{"sid", "video"}});
  h->advance(1000);
  // The show ends with closed and without a playback_ended, since a skippable video gives no
  // reward.
  EXPECT_EQ(actions("interstitial_event"), (std::vector<std::string>{"preload", "displayed", "closed"}));
  native("UnityAdsEvent", {{"provider", "unityads"}, {"type", "banner"}, {"status", "loaded"}});
  EXPECT_TRUE(platform::log::contains("placement type not set yet"));
  // Without a plugin: started, unsubscribed.
  store("windows", false);
  auto bare = make<Unityads>();
  bare->init({{"pid", "game"}});
  EXPECT_TRUE(bare->initialized);
  EXPECT_EQ(bare->subscriptions("UnityAdsEvent"), 0);
}

TEST_F(MoreNetworks, HuaweiAlternatesItsTestInterstitialsAndFixesBannersAtLoad) {
  // Set before the adapter is built, so all the loads below use the test ids.
  settings::set("huawei_ads_test_ids", true);
  auto a = make<Huawei>();
  a->init({});
  EXPECT_EQ(a->plugin->last("init")->args, Json::array({false, false}));
  EXPECT_EQ(a->plugin->last("set_auto_banner_sticker")->args, Json::array({true, 2}));
  std::vector<std::string> sent;
  // The hook's own pid is replaced by one of two test ids in turn. Three loads give the first, the
  // second and the first again, which shows the wrap.
  for (int i = 0; i < 3; ++i) {
    a->load_interstitial({{"pid", "mine"}});
    sent.push_back(a->plugin->last("load_interstitial")->args[0].get<std::string>());
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"fbyha3wf0q3xy6", "sapzf2ovdvt2o0", "fbyha3wf0q3xy6"}));
  a->load_rewarded_video({{"pid", "mine"}});
  EXPECT_EQ(a->plugin->last("load_video")->args, Json::array({"jtgjs7rmsze9rx"}));
  a->load_banner({{"pid", "mine"}, {"banner_size", "CALCULATED"}});
  // The size name is passed as given, with the default 320 by 50 next to it.
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"czcmr8go83iik9", "top", "CALCULATED", 320, 50}));
  a->load_interstitial({});
  EXPECT_EQ(a->plugin->count("load_interstitial"), 3) << "no pid, nothing even in test mode";
  a->show_interstitial({});
  EXPECT_TRUE(platform::log::contains("interstitial not ready"));
  // A banner's fill moves the banner waterfall on.
  native("HuaweiAdsEvent", {{"provider", "huawei"}, {"type", "banner"}, {"status", "noads"}});
  EXPECT_EQ(events("banner_event").back()["success"], false);

  settings::set("huawei_ads_test_ids", false);
  // The setting is on only while this adapter is built and off again before the load. The load is
  // still refused, so the choice is made once, at building.
  settings::set("banners_disabled", true);
  auto off = make<Huawei>();
  settings::set("banners_disabled", false);
  platform::log::clear();
  off->load_banner({{"pid", "b"}});
  EXPECT_FALSE(logged("ads_huawei", "banner_load"));
  EXPECT_TRUE(platform::log::contains("banners disabled"));
  auto column = off->test(0, 0);
  // With banners off the test column leaves out the banner button but keeps the others.
  EXPECT_EQ(column->find("ad_test_show_banner"), nullptr);
  EXPECT_NE(column->find("ad_test_set_content_pi"), nullptr);
}

TEST_F(MoreNetworks, InmobiStartsWithItsAccountIdTheEuNumberAndAgeRestriction) {
  struct Case {
    bool consent, eu;
    // The EU answer is a bool in the layer and goes to the plugin as 1 or 0, independent of the
    // consent next to it.
    int eu_number;
  } cases[] = {{false, true, 1}, {true, false, 0}};
  const std::string account = settings::text("inmobi_account_id");
  // The length is asserted because substr(28) below has to give the last four of 32 characters.
  ASSERT_EQ(account.size(), 32u);
  for (const auto& c : cases) {
    platform::plugins::reset_ad_plugins();
    lib_ads_utils::gdpr_consent = c.consent;
    lib_ads_utils::gdpr_request = c.eu;
    auto a = make<Inmobi>();
    // The pid from the hook has no influence; the account id from the settings is sent.
    a->init({{"pid", "ignored"}});
    EXPECT_EQ(a->plugin->last("init")->args, Json::array({"****" + account.substr(28), c.consent, c.eu_number, true}));
  }
  EXPECT_TRUE(settings::is_secret("inmobi_account_id"));
  // The full id may not appear in the log, even though it was just passed to the plugin.
  EXPECT_FALSE(platform::log::contains(account));
  auto a = make<Inmobi>();
  // The function is left empty on purpose of the contract: callers test it before use, and an
  // empty one means that hiding is the way to remove the banner.
  EXPECT_FALSE(static_cast<bool>(a->destroy_banner)) << "the layer hides its banner instead";
  a->show_interstitial({{"pid", "i"}});
  // Nothing was loaded and the show was still sent, so this adapter leaves the decision to the
  // plugin.
  EXPECT_EQ(a->plugin->last("show_interstitial")->args, Json::array({"i"})) << "no readiness check";
  a->load_banner({{"pid", "b"}});
  EXPECT_EQ(a->plugin->last("load_banner")->args, Json::array({"b", "top"}));
}

TEST_F(MoreNetworks, TheBannerNetworksStartSendTheirIdsAndAnswerReadinessByTheirMatrix) {
  auto one = make<BannerNetwork>("onemobile");
  // Without its pid this network neither starts nor subscribes, and a later init with a pid can
  // still do both.
  one->init({});
  EXPECT_FALSE(one->initialized);
  EXPECT_EQ(one->subscriptions("OnemobileEvent"), 0);
  one->init({{"pid", "p"}});
  one->init({{"pid", "again"}});
  EXPECT_EQ(one->plugin->count("init"), 1);
  EXPECT_EQ(one->plugin->last("init")->args, Json::array({"p"}));
  EXPECT_EQ(one->subscriptions("OnemobileEvent"), 1);
  // Kinds that the network lacks are empty functions, so a caller has to test before calling.
  EXPECT_FALSE(static_cast<bool>(one->load_rewarded_video));
  one->load_banner({{"pid", "p"}, {"sid", "s"}});
  EXPECT_EQ(one->plugin->last("load_banner")->args, Json::array({"p", "s", "top", "small"}));

  auto my = make<BannerNetwork>("mytarget");
  lib_ads_utils::gdpr_consent = true;
  // This network starts even on a null hook. Its two arguments come from the layer, the first
  // being the consent set above.
  my->init(Json());
  EXPECT_EQ(my->plugin->last("init")->args, Json::array({true, false}));
  // The same hook form that loads a onemobile banner is not enough here: mytarget reads the sid,
  // and a pid alone sends nothing.
  my->load_interstitial({{"pid", "p"}});
  EXPECT_EQ(my->plugin->count("load_interstitial"), 0) << "needs sid";
  my->load_banner({{"sid", "s"}, {"yAlign", "bottom"}});
  EXPECT_EQ(my->plugin->last("load_banner")->args, Json::array({"s", "bottom"}));

  auto smaato = make<BannerNetwork>("smaato");
  // Set before the loads, so a load is answered by the time it returns and readiness can be
  // checked at once.
  filling("smaato");
  smaato->init({{"pid", "p"}});
  const Json ids = {{"pid", "p"}, {"sid", "s"}};
  EXPECT_FALSE(smaato->is_rewarded_video_ready(ids));
  smaato->load_rewarded_video(ids);
  EXPECT_EQ(smaato->plugin->last("load_video")->args, Json::array({"p", "s"}));
  EXPECT_TRUE(smaato->is_rewarded_video_ready(ids));
  smaato->show_rewarded_video(ids);
  EXPECT_FALSE(smaato->is_rewarded_video_ready(ids));
  // A fill followed by a no-fill must end as not ready; the later answer counts.
  native("SmaatoEvent", {{"provider", "smaato"}, {"type", "rewardedVideo"}, {"status", "loaded"}});
  native("SmaatoEvent", {{"provider", "smaato"}, {"type", "rewardedVideo"}, {"status", "noads"}});
  EXPECT_FALSE(smaato->is_rewarded_video_ready(ids));
  smaato->load_video(ids);
  // Skippable videos use their own plugin call with both ids, and the result is raised as an
  // interstitial event.
  EXPECT_EQ(smaato->plugin->last("load_skippable_video")->args, Json::array({"p", "s"}));
  EXPECT_TRUE(logged("ads_smaato", "video_load"));
  EXPECT_EQ(events("interstitial_event").back()["provider"], "smaato");

  auto start = make<BannerNetwork>("startapp");
  start->init({});
  // With a null hook the position alone is sent. The interstitial below sends an empty list, since
  // this network takes no ids at load.
  start->load_banner(Json());
  EXPECT_EQ(start->plugin->last("load_banner")->args, Json::array({"top"}));
  start->load_interstitial(Json());
  EXPECT_EQ(start->plugin->last("load_interstitial")->args, Json::array());
  // The flag is raised by hand with nothing loaded, to show that it doesn't decide the answer.
  start->rewarded_video_preloaded = true;
  EXPECT_FALSE(start->is_rewarded_video_ready({})) << "asks the plugin, not the flag";
}

TEST_F(MoreNetworks, SuperawesomeStartsWithoutIdsAndAClosedVideoEndsWithoutPlayback) {
  // Must be set before the start, because the gate mode is sent as the last step of it.
  settings::set("parental_gate", true);
  auto a = make<Superawesome>();
  a->init({{"pid", "ignored"}});
  EXPECT_EQ(ops(a->plugin), (std::vector<std::string>{"SetDebugMode", "init", "set_test_mode", "set_parental_gate_mode"}));
  EXPECT_EQ(a->plugin->last("init")->args, Json::array());
  EXPECT_EQ(a->plugin->last("set_test_mode")->args, Json::array({false}));
  // Started and then closed, with no reward status between them. The result has no playback_ended,
  // so a video broken off can't be mistaken for a watched one.
  for (const char* st : {"show_video_started", "closed"})
    native("SuperawesomeEvent", {{"provider", "superawesome"}, {"type", "rewardedVideo"}, {"status", st}});
  EXPECT_EQ(actions("video_event"), (std::vector<std::string>{"displayed", "closed"}));
  filling("superawesome");
  a->load_video({{"pid", "v"}});
  EXPECT_EQ(a->plugin->last("load_skippable_video")->args, Json::array({"v"}));
  EXPECT_EQ(events("interstitial_event").back()["success"], true);
  a->show_rewarded_video({{"pid", "nothing-loaded"}});
  // This placement was never loaded, so the readiness check stops the show before the plugin.
  EXPECT_EQ(a->plugin->count("show_video"), 0);
  settings::set("parental_gate", false);
  // A new plugin record is needed, as the old one already holds a gate call from the first
  // adapter.
  platform::plugins::reset_ad_plugins();
  auto b = make<Superawesome>();
  b->init({});
  // With the setting off the call is left out altogether, not sent with false.
  EXPECT_EQ(b->plugin->count("set_parental_gate_mode"), 0);
}

// Every adapter's column, every button pressed in turn: nothing breaks, and
// no built-in id or account key reaches the debug output or the report.
TEST_F(MoreNetworks, EveryColumnsButtonsRunAndNoBuiltInIdIsPrinted) {
  const char* secrets[] = {"inmobi_account_id", "appodeal_test_key", "fyber_test_pid", "fyber_test_sid",
                           "startapp_test_app_id", "mintegral_app_key"};
  for (const char* key : secrets) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(settings::is_secret(key));
    // The masked form keeps the last four characters, so a value of five or more can never appear
    // whole in it and the searches below stay meaningful.
    EXPECT_GE(settings::text(key).size(), 5u);
  }
  lib_ads_networks::install();
  for (const auto& name : lib_ads_contract::module_names()) {
    SCOPED_TRACE(name);
    auto a = lib_ads_contract::module(name);
    // The adapter and its column function are both asserted, because the function is called next
    // and may be empty.
    ASSERT_TRUE(a && a->test);
    auto column = a->test(10, 20);
    ASSERT_NE(column, nullptr);
    EXPECT_FLOAT_EQ(column->x, 10);
    // Kidoz gives its start button an id of its own, so either name is accepted.
    ASSERT_NE(column->find("ad_test_init") ? column->find("ad_test_init") : column->find("ad_test_kidoz_init"), nullptr);
    int pressed = 0;
    for (const auto& child : column->children())
      if (auto b = std::dynamic_pointer_cast<platform::widget::PushButton>(child); b && b->on_release) {
        // Calls the release handler directly, in the order of the column. The adapter's state
        // carries over from one button to the next.
        b->on_release(Json::object(), b);
        // Lets the answers to one button arrive before the next is pressed.
        h->advance(150);
        ++pressed;
      }
    // A lower bound, so that a column that lost its buttons can't pass by pressing nothing.
    EXPECT_GE(pressed, 3);
    // Late answers and running shows finish here, before the next adapter starts.
    h->advance(3000);
  }
  // Taken after all columns have run, so it covers the recorded calls of all of them.
  const std::string report = platform::plugins::ad_plugins_report().dump();
  for (const char* key : {"inmobi_account_id", "appodeal_test_key", "fyber_test_sid", "startapp_test_app_id", "mintegral_app_key"}) {
    SCOPED_TRACE(key);
    const std::string value = settings::text(key);
    // Log and report are both searched for the full value, since the ids pass through each on the
    // way to a plugin.
    EXPECT_FALSE(platform::log::contains(value));
    EXPECT_EQ(report.find(value), std::string::npos);
  }
}

}  // namespace
}  // namespace networks_test
