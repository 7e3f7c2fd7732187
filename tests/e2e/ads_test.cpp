// Ads as a store build runs them: the ad settings come from the ad server (a
// local one here), AdMob's desktop library fills the rewarded video, and the
// room's free-coins video is offered, watched to its end and paid once.
#include <fstream>
#include <sstream>

#include "tests/e2e/e2e.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

// Runs the game against a loopback server that hands out its ad settings, and checks the outcome
// through reports, the saved game and the files left in the documents folder. The tests follow a
// rewarded video to its payment, settings answers that must be turned down, and an interstitial on
// the way out of a shop. Server and saved game are prepared first, then the server's host is put
// into the overridden assets for the length of the play. No target platform is overridden here,
// and the hooks are served under "windows", the store that the game names in its request.
class Ads : public e2e::Case {};

// One rewarded hook that the game may show once a day for the free coins.
const e2e::Json kAdsSettings = {
    {"a", "pomsi"},
    {"uh", 24},
    {"h", "change_scene"},
    {"s",
     {{"windows",
       {{{"p", "admob"}, {"pid", "rv-1"}, {"sid", "app-1"}, {"pr", 1}, {"ty", "rewarded_video"}, {"cap", 5},
         {"v", 3}, {"shop_video", {{"shows_per_day", 1}}}}}}}}};

// A line counts once however often it holds the text, and a file that cannot be opened counts 0,
// so a check for 1 also proves that the file was written.
int count_lines(const std::string& path, const std::string& needle) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(needle) != std::string::npos;
  return n;
}

TEST_F(Ads, TheRoomsFreeCoinsVideoIsWatchedToItsEndAndPaidOnce) {
  test_support::LoopbackServer server;
  server.route("/ads/get_settings_v3.php", test_support::Answer{200, kAdsSettings.dump()});
  // The payment is measured against these 100 coins.
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}});
  save_session({{"show_video", true}});
  // AdMob on the desktop store: its desktop library fills the video.
  std::ofstream(file("documents/ad_plugins.json")) << R"({"admob": {"placements": {"*": {"load": "loaded", "load_ms": 200, "show_ms": 800}}}})";
  // One report is taken before the offer is tapped and one during the video, since the final
  // report can show neither state.
  const std::string offered = file("offered.json"), playing = file("playing.json");
  e2e::Outcome r;
  {
    e2e::AssetsOverride assets(home, {{"showAds", true},
                                      {"ads_provider_mode", "config"},
                                      {"network_mode", "http://"},
                                      {"lib_ads_settings_host", server.host()},
                                      {"show_ad_loading_screen", true},
                                      {"google_firebase", true}});
    // The first report comes one step before the tap that uses up the offer. The second comes 20
    // steps after the video's tap and must fall within the 800 ms show. The quit waits 210 more,
    // so that the close, the payment and the files are done.
    r = play("at 0 wait-scene home_livingroom 900\n"
             "at 1 wait-node rewarded_coins_button 2400\n"
             "at 30 report " + offered + "\n"
             "at 31 tap-node rewarded_coins_button\n"
             "at 60 wait-node video_button 300\n"
             "at 70 tap-node video_button\n"
             "at 90 report " + playing + "\n"
             "at 300 quit\n");
  }
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();

  const auto requests = server.requests();
  // The settings are fetched once in the whole run; stopping here on any other count also keeps
  // the index below in range.
  ASSERT_EQ(requests.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // prefix ends at "app_version=" and leaves the version's value open.
  EXPECT_EQ(requests[0].rfind("GET /ads/get_settings_v3.php?app=pomsi&store=windows&version=1&app_version=", 0), 0u)
      << requests[0];
  EXPECT_NE(requests[0].find("&as=0"), std::string::npos) << requests[0];

  const e2e::Json o = e2e::read_json(offered);
  EXPECT_EQ(o["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::node(o, "rewarded_coins_button").is_object());
  const e2e::Json p = e2e::read_json(playing);
  EXPECT_TRUE(e2e::node(p, "ad_plugin_show").is_object()) << "the placeholder is on screen";
  EXPECT_EQ(e2e::node(p, "ad_plugin_title")["text"], "admob rewarded video");

  // 100 and a single reward of 25 give 125, where a double payment would give 150.
  EXPECT_EQ(saved_game()["stats"]["coins"], 125) << "the 25 coins once";
  EXPECT_TRUE(e2e::node(r.report, "ad_plugin_show").is_null());
  EXPECT_TRUE(e2e::node(r.report, "rewarded_coins_button").is_null()) << "the day cap hides the offer";

  // Two files are kept apart: this one records what the player has seen, the settings file further
  // down holds what the server sent.
  const e2e::Json data = e2e::read_json(file("documents/lib_ads_data.json"));
  ASSERT_TRUE(data.is_object()) << r.tail();
  EXPECT_TRUE(data["last_update"].is_number());
  // The single view is on record here, which matches the "shows_per_day" of 1 in the hook.
  EXPECT_EQ(data["shop_video"].size(), 1u);
  EXPECT_EQ(data["ads_counter"]["cnt"], 1);
  // An accepted answer is written to disk; the test of bad answers relies on this same file being
  // absent.
  EXPECT_TRUE(e2e::read_json(file("documents/lib_ads_settings.json")).is_object());
  EXPECT_EQ(count_lines(file("documents/analytics.jsonl"), "\"rewarded_displayed\""), 1);
  EXPECT_EQ(count_lines(file("documents/analytics.jsonl"), "\"ads_displayed_01\""), 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The answers fail at different depths: the first by its status, the second by not parsing, the
// third as valid JSON whose "a" is a number where the good settings have a text.
TEST_F(Ads, ABadSettingsAnswerLeavesTheFileUnwrittenAndTheGamePlaying) {
  struct Case {
    const char* what;
    test_support::Answer answer;
  } cases[] = {{"server error", {500, "oops"}}, {"not JSON", {200, "<html>"}}, {"numeric app id", {200, R"({"a": 1, "s": {"windows": []}})"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, files left by one case could decide the next one's check for a missing
    // settings file.
    clear_home();
    // A new server for each case starts its request count at zero.
    test_support::LoopbackServer server;
    server.route("/ads/get_settings_v3.php", c.answer);
    save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
    e2e::Outcome r;
    {
      e2e::AssetsOverride assets(home, {{"showAds", true}, {"ads_provider_mode", "config"}, {"network_mode", "http://"},
                                        {"lib_ads_settings_host", server.host()}});
      r = play("at 0 wait-scene home_livingroom 900\nat 400 quit\n");
    }
    server.stop();
    ASSERT_EQ(r.status, 0) << r.tail();
    // Exactly one request shows that the bad answer did reach the game, and that it was not asked
    // for again before the quit.
    EXPECT_EQ(server.count("/ads/get_settings_v3.php"), 1);
    EXPECT_FALSE(std::filesystem::exists(file("documents/lib_ads_settings.json")));
    EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  }
}

TEST_F(Ads, LeavingAShopBringsTheExitShopInterstitialAndItsCloseReturnsTheBanner) {
  // Against the settings above, "h" also names exit_shop and the only hook is an interstitial.
  const e2e::Json settings = {
      {"a", "pomsi"},
      {"uh", 24},
      {"h", "change_scene,exit_shop"},
      {"s", {{"windows", {{{"p", "admob"}, {"pid", "int-1"}, {"sid", "app-1"}, {"pr", 1}, {"ty", "interstitial"}}}}}}};
  test_support::LoopbackServer server;
  server.route("/ads/get_settings_v3.php", test_support::Answer{200, settings.dump()});
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  // AdMob on the desktop store: its desktop library fills the interstitial.
  std::ofstream(file("documents/ad_plugins.json")) << R"({"admob": {"placements": {"*": {"load": "loaded", "load_ms": 200, "show_ms": 900}}}})";
  // The first report is taken with the shop open, the second just after its close button is
  // tapped.
  const std::string shop = file("shop.json"), showing = file("showing.json");
  e2e::Outcome r;
  {
    // With the count at 1, the script's single shop exit is enough to bring the interstitial.
    e2e::AssetsOverride assets(home, {{"showAds", true},
                                      {"ads_provider_mode", "config"},
                                      {"network_mode", "http://"},
                                      {"lib_ads_settings_host", server.host()},
                                      {"exit_shop_interstitial_cnt", 1}});
    // The shop is opened only at 900, which leaves the settings and the ad time to load. The
    // second report follows the close by 20 steps and must fall within the 900 ms show; the quit
    // 180 later finds it ended.
    r = play("at 0 wait-scene home_livingroom 900\n"
             "at 900 tap-node button_shop\n"
             "at 940 tap-node shop_button_food\n"
             "at 990 report " + shop + "\n"
             "at 1000 tap-node button_close\n"
             "at 1020 report " + showing + "\n"
             "at 1200 quit\n");
  }
  server.stop();
  ASSERT_EQ(r.status, 0) << r.tail();

  EXPECT_NE(e2e::read_json(shop)["scene"]["overlay"], "") << "the food shop is open";
  EXPECT_TRUE(e2e::node(e2e::read_json(showing), "ad_plugin_show").is_object()) << "the interstitial is on screen";
  EXPECT_TRUE(e2e::node(r.report, "ad_plugin_show").is_null()) << "and closed";
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");

  const e2e::Json data = e2e::read_json(file("documents/lib_ads_data.json"));
  // The form and then the size are asserted first, because the check after them reads entry 0.
  ASSERT_TRUE(data["exit_shop_views"].is_array()) << data.dump();
  ASSERT_EQ(data["exit_shop_views"].size(), 1u);
  EXPECT_EQ(data["exit_shop_views"][0]["kind"], "interstitial");
  const std::string analytics = file("documents/analytics.jsonl");
  EXPECT_EQ(count_lines(analytics, "\"interstitial_displayed\""), 1);
  // The banner may be hidden more than once on this path, so only a lower bound is set, while the
  // interstitial and the banner's return must each be logged exactly once.
  EXPECT_GE(count_lines(analytics, "\"banner_hide\""), 1) << "the shop took the banner away";
  EXPECT_EQ(count_lines(analytics, "Show scene home_livingroom"), 1) << "the close brought it back";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

}  // namespace
