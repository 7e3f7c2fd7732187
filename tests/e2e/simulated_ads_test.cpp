// A developer run with ads on, started as a developer starts the game: the
// developer machine's file forces simulated ads, so the living room's
// free-coins offer opens the simulated network's fake ad. Left to run it
// pays (the offer's dialog then thanks the player until it is closed); a
// second one closed by its "X" pays nothing and leaves no window.
#include "tests/e2e/e2e.hpp"

namespace {

// One scripted run plays the offer twice and writes three snapshots on the way: the first ad open,
// the state after it, and the second ad open. The checks come after the run has ended, reading
// those files, the run's final report and the saved game. The start of 100 coins is the base for
// the sums.
class SimulatedAds : public e2e::Case {};

TEST_F(SimulatedAds, ADevelopersFreeCoinsOfferPlaysTheFakeAdAndOnlyTheWatchedOnePays) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 100}});
  save_session({{"show_video", true}});
  const std::string playing = file("playing.json"), paid = file("paid.json"), second = file("second.json");
  e2e::Outcome r;
  {
    // The override lives to the end of this block, so it covers the whole run; r is declared
    // outside because the checks still need it.
    e2e::AssetsOverride assets(home, {{"showAds", true}, {"ads_provider_mode", "config"}});
    // The first ad is opened at 60 and left alone until the report at 300, apart from the back key
    // at 91, sent while the ad is still up. The second is opened at 360 and closed at 400, a much
    // shorter stay than the 240 frames the first one had.
    r = play("at 0 wait-scene home_livingroom 900\n"
             "at 1 wait-node rewarded_coins_button 2400\n"
             "at 30 tap-node rewarded_coins_button\n"
             "at 31 wait-node video_button 300\n"
             "at 60 tap-node video_button\n"
             "at 61 wait-node fake_ad_close 300\n"
             "at 90 report " + playing + "\n"
             "at 91 key back\n"
             "at 300 report " + paid + "\n"
             "at 310 tap-node exit_button\n"
             "at 311 wait-node rewarded_coins_button 1200\n"
             "at 330 tap-node rewarded_coins_button\n"
             "at 331 wait-node video_button 300\n"
             "at 360 tap-node video_button\n"
             "at 361 wait-node fake_ad_close 300\n"
             "at 380 report " + second + "\n"
             "at 400 tap-node fake_ad_close\n"
             "at 520 quit\n",
             "--developer");
  }
  ASSERT_EQ(r.status, 0) << r.tail();

  const e2e::Json p = e2e::read_json(playing);
  EXPECT_EQ(p["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::node(p, "fake_ad_creative").is_object()) << "the fake ad covers the room";
  EXPECT_EQ(e2e::node(p, "fake_ad_title")["text"], "REWARDED VIDEO");
  EXPECT_EQ(e2e::node(p, "fake_ad_provider")["text"], "<= admob =>");
  EXPECT_TRUE(e2e::node(p, "fake_ad_timer").is_object());
  EXPECT_TRUE(e2e::node(p, "content_1").is_object()) << "its shapes";

  const e2e::Json after = e2e::read_json(paid);
  EXPECT_EQ(after["scene"]["current"], "home_livingroom") << "the back key did not reach the room";
  // Compared with the snapshot taken just before the back key, so an overlay opened or closed by
  // that key would show as a difference.
  EXPECT_EQ(after["scene"]["overlay"], p["scene"]["overlay"]);
  EXPECT_TRUE(e2e::node(after, "native_alert").is_null()) << "no exit question either";
  EXPECT_TRUE(e2e::node(after, "fake_ad_creative").is_null()) << "the countdown ended it";
  // 100 saved coins plus 25 for the watched video.
  EXPECT_EQ(after["record"]["stats"]["coins"], 125);
  EXPECT_TRUE(e2e::node(after, "watch_video_dialog").is_object()) << "a paid offer stays open to thank";

  // Without this check the missing ad nodes in the final report could also mean that the second ad
  // had never opened.
  EXPECT_TRUE(e2e::node(e2e::read_json(second), "fake_ad_creative").is_object()) << "the second offer's fake ad";
  EXPECT_TRUE(e2e::node(r.report, "fake_ad_creative").is_null()) << "the X took it away";
  EXPECT_TRUE(e2e::node(r.report, "fake_ad_close").is_null());
  EXPECT_TRUE(e2e::node(r.report, "watch_video_dialog").is_null()) << "a skipped video closes its offer by itself";
  EXPECT_TRUE(e2e::node(e2e::read_json(second), "wait_text").is_object()) << "the offer waits while the ad plays";
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom");
  EXPECT_EQ(saved_game()["stats"]["coins"], 125) << "the closed one paid nothing";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
  // Comparing with an empty list makes a failure print the missing names.
  EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{})
      << "the offer's dialog, opened twice and thanking once, draws every picture";
}

}  // namespace
