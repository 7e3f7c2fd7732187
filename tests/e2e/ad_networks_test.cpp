// A Google Play build with its native ad plugins (stand-ins here, set by
// "ad_plugins.json"): the ad library starts AdMob and ironSource a second
// apart with their ids and switches, and the room's free-coins video plays
// through AdMob's plugin to its reward.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

// Plays a store build against a local settings server and scripted ad plugins, then judges the run
// from what it left behind: the final report, a report taken while the video was up, the saved
// game and the analytics file. The shared fixture method does the set-up and the play, while its
// callers choose the store, the served hooks and the plugin answers and check the result. Plugin
// traffic is read from the "calls" list that the final report holds for a plugin. The developer
// scene's test scripts its own run, since it needs neither a server nor a saved game.
class AdNetworks : public e2e::Case {
 protected:
  // A build of `store` with ads on and the ad settings `doc` served, its
  // plugin stand-ins set by `plugins`, started as a player starts it: the
  // room's free-coins offer is taken and its video asked for, the running
  // game is reported to `playing`, and the run ends a few seconds later.
  e2e::Outcome play_free_coins_video(const std::string& store, const e2e::Json& doc, const std::string& plugins,
                                     const std::string& playing) {
    // The route is set before the game starts, so its request finds an answer, and the server
    // stays up until the play has returned.
    test_support::LoopbackServer server;
    server.route("/ads/get_settings_v3.php", test_support::Answer{200, doc.dump()});
    // The 100 coins are the base of the callers' reward check, and the room is the scene the
    // script waits for first.
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}});
    save_session({{"show_video", true}});
    // An ofstream creates no missing folder and would fail silently, so the folder is made sure of
    // first.
    std::filesystem::create_directories(file("documents"));
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game reads it.
    std::ofstream(file("documents/ad_plugins.json")) << plugins;
    e2e::Outcome r;
    {
      // The store name goes in as the target platform, and it must match the key under "s" in the
      // served settings for the hooks to be found.
      e2e::AssetsOverride assets(home, {{"targetPlatform", store},
                                        {"showAds", true},
                                        {"ads_provider_mode", "config"},
                                        {"network_mode", "http://"},
                                        {"lib_ads_settings_host", server.host()},
                                        {"google_firebase", true}});
      // The report comes 15 steps after the tap on the video button and must fall inside the
      // plugin's show time, so a shorter show_ms or a later report would miss the video. The quit
      // comes 315 steps after the report, which leaves room for the show to end and the reward to
      // be saved.
      r = play("at 0 wait-scene home_livingroom 900\n"
               "at 1 wait-node rewarded_coins_button 2400\n"
               "at 31 tap-node rewarded_coins_button\n"
               "at 60 wait-node video_button 300\n"
               "at 70 tap-node video_button\n"
               "at 85 report " + playing + "\n"
               "at 400 quit\n");
    }
    server.stop();
    return r;
  }
};

// The ids play different parts for the two networks: AdMob is started with its "sid", ironSource
// with its "pid", as the init checks below show. The hook with "pr" 1 is the one expected to show,
// the one with 2 only to start.
const e2e::Json kSettings = {
    {"a", "pomsi"},
    {"uh", 24},
    {"h", "change_scene"},
    {"s",
     {{"play",
       {{{"p", "admob"}, {"pid", "rv-admob"}, {"sid", "admob-app"}, {"pr", 1}, {"ty", "rewarded_video"}, {"cap", 5}, {"v", 3},
         {"shop_video", {{"shows_per_day", 1}}}},
        {{"p", "ironsource"}, {"pid", "is-app-key-1234"}, {"sid", "is-rv"}, {"pr", 2}, {"ty", "rewarded_video"}, {"cap", 5}}}}}}};

// The result points into the given plugin's own list, so the report must outlive it. It is null
// when the operation was never called, which callers must rule out before they dereference it.
const e2e::Json* first_call(const e2e::Json& plugin, const std::string& op) {
  for (const auto& c : plugin["calls"])
    if (c["op"] == op) return &c;
  return nullptr;
}
// Each comparison adds 0 or 1, so an operation that was never called gives 0.
int calls(const e2e::Json& plugin, const std::string& op) {
  int n = 0;
  for (const auto& c : plugin["calls"]) n += c["op"] == op;
  return n;
}
// Both texts must stand on the same line, so an event of one network and the name of another
// elsewhere in the file do not add up to a match. A file that cannot be opened counts 0.
int count_lines(const std::string& path, const std::string& a, const std::string& b) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  return n;
}

TEST_F(AdNetworks, APlayBuildStartsAdmobAndIronsourceASecondApartAndPlaysTheRewardedVideoThroughAdmob) {
  const std::string playing = file("playing.json");
  // The 600 ms show has to span the report taken in mid-play. ironSource gets no show time because
  // no show of it is expected.
  const e2e::Outcome r = play_free_coins_video("play", kSettings, R"({
    "admob": {"placements": {"*": {"load": "loaded", "load_ms": 300, "show_ms": 600}}},
    "ironsource": {"placements": {"*": {"load": "loaded", "load_ms": 300}}}})", playing);
  ASSERT_EQ(r.status, 0) << r.tail();

  const e2e::Json& plugins = r.report["plugins"];
  ASSERT_TRUE(plugins.is_object()) << r.report.dump();
  const e2e::Json& admob = plugins["plugin.mirtal.lib_ads.admob"];
  const e2e::Json& is = plugins["plugin.mirtal.lib_ads.ironsource"];
  ASSERT_TRUE(admob.is_object() && is.is_object()) << plugins.dump();
  const e2e::Json* admob_init = first_call(admob, "init");
  const e2e::Json* is_init = first_call(is, "init");
  // The checks below dereference both pointers, so the test must stop here if either plugin was
  // never started.
  ASSERT_TRUE(admob_init && is_init) << plugins.dump();
  EXPECT_EQ((*admob_init)["args"], e2e::Json::array({"admob-app", false, false, false}));
  // The served "is-app-key-1234" appears as four stars and its last four characters.
  EXPECT_EQ((*is_init)["args"], e2e::Json::array({"****1234", false, false, false, true, true, false, false}))
      << "the app key masked; demand-only outside mediation";
  // The absolute value leaves open which network starts first; with the tolerance below, gaps from
  // 940 to 1060 ms pass.
  const double apart = std::fabs((*admob_init)["at_ms"].get<double>() - (*is_init)["at_ms"].get<double>());
  EXPECT_NEAR(apart, 1000, 60) << "one start a second after the other";
  // The lookup above finds just the first start, so a repeated one would show only in these
  // counts.
  EXPECT_EQ(calls(admob, "init"), 1);
  EXPECT_EQ(calls(is, "init"), 1);

  // This is the state during the show. The same node is looked up again in the final report, where
  // it must be gone.
  const e2e::Json p = e2e::read_json(playing);
  EXPECT_TRUE(e2e::node(p, "ad_plugin_show").is_object()) << "AdMob's placeholder is on screen";
  EXPECT_EQ(calls(admob, "show_video"), 1);
  EXPECT_EQ(calls(is, "show_video"), 0);
  EXPECT_TRUE(e2e::node(r.report, "ad_plugin_show").is_null()) << "the show ended";
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  // 100 saved coins and one reward of 25 make 125; a second payment would give 150.
  EXPECT_EQ(saved_game()["stats"]["coins"], 125) << "rewarded once";
  // The quotes belong to the search text, so a longer event name that merely contains this one is
  // not counted.
  EXPECT_EQ(count_lines(file("documents/analytics.jsonl"), "\"rewarded_finished\"", "ads_admob"), 1);
  EXPECT_EQ(count_lines(file("documents/analytics.jsonl"), "\"rewarded_displayed\"", "ads_admob"), 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The developer scene of the test columns: only in developer runs, and its
// AdMob column drives the plugin as the buttons say.
TEST_F(AdNetworks, TheTestColumnsSceneOpensInDeveloperRunsAndItsButtonsDriveThePlugin) {
  {
    // This run has neither the debug setting nor the developer option, both of which the second
    // run gets.
    e2e::AssetsOverride assets(home, {{"targetPlatform", "itunes"}});
    e2e::Outcome refused = play("at 10 quit\n", "--scene ad_test_columns");
    EXPECT_EQ(refused.status, 2) << "not a player's screen";
  }
  // The second run starts from an emptied home, so the documents folder has to be made again
  // before the plugin file is written.
  clear_home();
  std::filesystem::create_directories(file("documents"));
  std::ofstream(file("documents/ad_plugins.json")) << R"({"admob": {"placements": {"*": {"load": "loaded", "load_ms": 100, "show_ms": 400}}}})";
  const std::string showing = file("showing.json");
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"targetPlatform", "itunes"}, {"debug", true}});
    // The report falls 15 steps after the show button's tap, within the 400 ms show. The next and
    // previous taps come 30 steps later and cancel out, which should end on the column the run
    // began with.
    r = play("at 0 wait-scene ad_test_columns 900\n"
             "at 5 tap-node ad_test_init\n"
             // The rewarded buttons stand below the screen: two drags on the background scroll them up.
             "at 8 drag 300 300 300 20 12\n"
             "at 22 drag 300 300 300 150 8\n"
             "at 32 tap-node ad_test_load_rewarded 10\n"
             "at 52 tap-node ad_test_show_rewarded 10\n"
             "at 67 report " + showing + "\n"
             "at 97 tap-node ad_test_next\n"
             "at 102 tap-node ad_test_prev\n"
             "at 162 quit\n",
             "--developer --scene ad_test_columns");
  }
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(showing), "ad_plugin_show").is_object());
  const e2e::Json& admob = r.report["plugins"]["plugin.mirtal.lib_ads.admob"];
  EXPECT_EQ(calls(admob, "init"), 1);
  // Loading and showing have a button each, and one tap must make exactly one call.
  EXPECT_EQ(calls(admob, "load_video"), 1);
  EXPECT_EQ(calls(admob, "show_video"), 1);
  EXPECT_EQ(r.report["scene"]["current"], "ad_test_columns");
  EXPECT_TRUE(e2e::node(r.report, "ad_test_init").is_object()) << "AdMob's column again after stepping round";
  EXPECT_TRUE(e2e::node(r.report, "ad_plugin_show").is_null());
}

// The second wave of networks as the game reaches them: a store whose ad
// settings name only that network's rewarded hook plays the room's
// free-coins video through its plugin to the reward.
struct RewardedCase {
  // Serves both as the target platform and as the key of the hook list in the settings.
  const char* store;
  // Used in three places: the hook's "p", the key in the plugin file, and the analytics name after
  // "ads_", as in "ads_unityads".
  const char* network;
  // Kept apart from the network name because it cannot be derived from it: Huawei's does not
  // follow the pattern of the others.
  const char* plugin;
  // Holds only the ids; the fields common to all cases are added by plays_through.
  e2e::Json hook;
  // Compared as a whole list, so the number and order of the arguments count as well.
  e2e::Json init_args;
};

class AdNetworksRewarded : public AdNetworks {
 protected:
  // A failed ASSERT returns from this method only, not from the calling test, so a test that adds
  // steps after the call must check for failure itself.
  void plays_through(const RewardedCase& c) {
    e2e::Json hook = c.hook;
    hook["p"] = c.network;
    hook["pr"] = 1;
    hook["ty"] = "rewarded_video";
    hook["cap"] = 5;
    // The explicit array keeps a single hook a list, as the settings format has it.
    const e2e::Json doc = {{"a", "pomsi"}, {"uh", 24}, {"h", "change_scene"}, {"s", {{c.store, e2e::Json::array({hook})}}}};
    const e2e::Json plugins = {{c.network, {{"placements", {{"*", {{"load", "loaded"}, {"load_ms", 300}, {"show_ms", 600}}}}}}}};
    const std::string playing = file("playing.json");
    const e2e::Outcome r = play_free_coins_video(c.store, doc, plugins.dump(), playing);
    ASSERT_EQ(r.status, 0) << r.tail();
    const e2e::Json& plugin = r.report["plugins"][c.plugin];
    ASSERT_TRUE(plugin.is_object()) << r.report["plugins"].dump();
    const e2e::Json* init = first_call(plugin, "init");
    ASSERT_TRUE(init) << plugin.dump();
    EXPECT_EQ((*init)["args"], c.init_args);
    EXPECT_EQ(calls(plugin, "init"), 1);
    EXPECT_TRUE(e2e::node(e2e::read_json(playing), "ad_plugin_show").is_object()) << "the network's placeholder is on screen";
    EXPECT_EQ(calls(plugin, "show_video"), 1);
    EXPECT_TRUE(e2e::node(r.report, "ad_plugin_show").is_null()) << "the show ended";
    EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
    EXPECT_EQ(saved_game()["stats"]["coins"], 125) << "rewarded once";
    EXPECT_EQ(count_lines(file("documents/analytics.jsonl"), "\"rewarded_finished\"", std::string("ads_") + c.network), 1);
    EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  }
};

TEST_F(AdNetworksRewarded, APlayBuildPlaysTheRewardedVideoThroughUnityAds) {
  // Unity Ads is started with the "pid", unlike AdMob, whose start takes the "sid".
  plays_through({"play", "unityads", "plugin.mirtal.lib_ads.unityads", {{"pid", "unity-game"}, {"sid", "rv-unity"}},
                 e2e::Json::array({"unity-game", false, false, false})});
}

// AppLovin starts with only the consent flags, whatever ids its hook holds.
TEST_F(AdNetworksRewarded, AnAppleBuildPlaysTheRewardedVideoThroughApplovin) {
  plays_through({"itunes", "applovin", "plugin.mirtal.lib_ads.applovin", {{"pid", "sdk-key"}, {"sid", "rv-zone"}},
                 e2e::Json::array({false, false})});
}

TEST_F(AdNetworksRewarded, AHuaweiBuildPlaysTheRewardedVideoThroughHuaweiAds) {
  plays_through({"huawei", "huawei", "plugin.mirtal.huawei.ads", {{"pid", "rv-huawei"}}, e2e::Json::array({false, false})});
}

}  // namespace
