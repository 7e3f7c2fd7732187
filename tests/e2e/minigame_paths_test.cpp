// The games menu's and a round's other ways as a player meets them, from the
// kitchen's games button: a closed game unlocked for diamonds and then
// played, a sick potion bought for a hospital treatment, a sick pet drinking
// the healing potion before a game, a round that starts under an
// interstitial held in its ad pause until the ad closes, and the rewarded
// videos of a round (a continue, double coins, a video that never ends).
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

const char* kToTheMenu =
    "at 0 wait-scene home_kitchen 900\n"
    "at 10 tap-node button_games\n"
    "at 20 wait-scene minigame_choose_menu 300\n";

const e2e::Json kKitchen = {{"tutorial_mode", false}, {"room", "home_kitchen"}};

}  // namespace

class MinigamePaths : public e2e::Case {
 protected:
  std::string tail(const e2e::Outcome& r) { return r.tail(3000); }
};

// Fish ninja opens at level 4; at level 1 its lock opens the locked dialog,
// 200 coins' worth of diamonds (20) unlock it for good, and the next tap
// plays it.
TEST_F(MinigamePaths, AClosedGameUnlockedForDiamondsThenPlays) {
  save_game(kKitchen, {{"diamonds", 30}});
  const std::string dialog = file("dialog.json"), after = file("after.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_6\n"
      "at 90 report " + dialog + "\n"
      "at 100 tap-node price_tag\n"
      "at 150 report " + after + "\n"
      "at 160 tap-node scene_button_6\n"
      "at 170 wait-scene minigame_fish_ninja 300\n"
      "at 180 quit\n";
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json d = e2e::read_json(dialog);
  EXPECT_FALSE(e2e::node(d, "locked_dialog").is_null());
  EXPECT_FALSE(e2e::node(d, "button_lock_6").is_null());
  e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(a["scene"]["current"], "minigame_choose_menu");  // unlocking does not enter the game
  EXPECT_TRUE(e2e::node(a, "locked_dialog").is_null());
  EXPECT_TRUE(e2e::node(a, "button_lock_6").is_null());
  EXPECT_EQ(e2e::stat(a, "diamonds"), 10);
  const e2e::Json owned = e2e::read_json(file("documents/lib_stats_owned.json"));
  EXPECT_EQ(owned["minigames"]["minigame_fish_ninja"].value("owned", false), true) << owned.dump();
  EXPECT_EQ(r.report["scene"]["current"], "minigame_fish_ninja");
}

// A hospital entry for a disease the pet lacks sells the potion that gives
// it (20 coins) and leads to that treatment.
TEST_F(MinigamePaths, ASickPotionForCoinsLeadsToItsTreatment) {
  save_game(kKitchen, {{"coins", 100}});
  std::string script = kToTheMenu;
  script +=
      // The hospital band lies below the games: two drags bring it up.
      "at 30 drag 240 300 240 20 10\n"
      "at 60 drag 240 300 240 20 10\n"
      "at 100 tap-node hospital_button_37\n"
      "at 160 tap-node price_tag\n"
      "at 170 wait-scene hospital_fever 300\n"
      "at 180 quit\n";
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << tail(r);
  EXPECT_EQ(r.report["scene"]["current"], "hospital_fever");
  EXPECT_EQ(e2e::stat(r.report, "coins"), 80);
  EXPECT_EQ(r.report["record"]["game"]["sick"].value("name", ""), "fever") << r.report["record"]["game"].dump();
}

// A sick pet may not play until it has drunk the healing potion (3
// diamonds); then the game opens.
TEST_F(MinigamePaths, ASickPetDrinksTheHealingPotionBeforeAGame) {
  e2e::Json game = kKitchen;
  game["sick"] = {{"disease_id", 3}, {"name", "fever"}, {"animation", "sick_fever"}, {"animation_sit", "sick_fever_sit"}};
  save_game(game, {{"diamonds", 5}});
  const std::string offer = file("offer.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_1\n"
      "at 90 report " + offer + "\n"
      "at 100 tap-node price_tag\n"
      "at 110 wait-scene minigame_2048 300\n"
      "at 120 quit\n";
  e2e::Outcome r = play(script);
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json o = e2e::read_json(offer);
  EXPECT_EQ(o["scene"]["current"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(o, "video_or_coins_dialog").is_null());
  EXPECT_EQ(r.report["scene"]["current"], "minigame_2048");
  EXPECT_EQ(e2e::stat(r.report, "diamonds"), 2);
}

// With the "minigame_enter" placement on, entering 2048 shows an
// interstitial; the round starts under it in its ad pause (a touch catcher
// over the game) and goes on by itself once the ad closes.
TEST_F(MinigamePaths, ARoundStartedUnderAnInterstitialWaitsForItsEnd) {
  const std::filesystem::path assets = home / "assets";
  std::filesystem::copy(platform::fs::root(platform::fs::Folder::Resource), assets,
                        std::filesystem::copy_options::recursive);
  e2e::Json s = e2e::read_json((assets / "core/settings.json").string());
  s["interstitial_params"] = {{"new_placements", {{"minigame_enter", true}}}};
  std::ofstream(assets / "core/settings.json") << s.dump(1);
  save_game(kKitchen);
  std::ofstream(file("documents/lib_ads.json")) << R"({"interstitial_ready": true, "interstitial_ms": 3000})";
  const std::string under = file("under.json"), after = file("after.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_1\n"
      "at 50 wait-scene minigame_2048 300\n"
      "at 80 report " + under + "\n"
      "at 300 report " + after + "\n"
      "at 310 quit\n";
  const char* old = std::getenv("POMSI_ASSETS");
  const std::string kept = old ? old : "";
  setenv("POMSI_ASSETS", assets.c_str(), 1);
  e2e::Outcome r = play(script);
  if (old) setenv("POMSI_ASSETS", kept.c_str(), 1);
  else unsetenv("POMSI_ASSETS");
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json u = e2e::read_json(under);
  EXPECT_FALSE(e2e::node(u, "ad_pause_blocker").is_null());
  EXPECT_TRUE(e2e::node(u, "pause_group").is_null() || e2e::node(u, "pause_group")["alpha"] == 0);
  e2e::Json a = e2e::read_json(after);
  EXPECT_EQ(a["scene"]["current"], "minigame_2048");
  EXPECT_TRUE(e2e::node(a, "ad_pause_blocker").is_null());
  EXPECT_TRUE(e2e::node(a, "pause_group").is_null());
}

// Catch with seed 7 and no touch loses its third life about frame 1160 (its
// round draws from a stream of its own, whatever the kitchen drew). With no
// diamond and a video ready, the continue popup offers the video: watched, it
// continues the round; the second loss (about frame 2000) is let go; the
// results offer to double the round's coins with another video.
TEST_F(MinigamePaths, ContinueVideoThenDoubleCoinsVideo) {
  save_game(kKitchen, {{"diamonds", 0}, {"coins", 100}});
  save_session({{"show_video", true}});
  std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 500})";
  const std::string thanks = file("thanks.json"), second = file("second.json"), results = file("results.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_2\n"
      "at 50 wait-scene minigame_catch 300\n"
      "at 1170 tap-node video_button\n"
      "at 1220 report " + thanks + "\n"
      "at 1230 tap-node video_play\n"
      "at 2020 report " + second + "\n"
      "at 2300 report " + results + "\n"
      "at 2310 tap-node double_coins_button\n"
      "at 2400 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json t = e2e::read_json(thanks);
  EXPECT_FALSE(e2e::node(t, "video_thanks").is_null());
  EXPECT_TRUE(e2e::node(t, "video_button").is_null());
  e2e::Json s2 = e2e::read_json(second);
  EXPECT_FALSE(e2e::node(s2, "continue_group").is_null()) << "the continued life was lost again";
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_FALSE(e2e::node(res, "double_coins_button").is_null());
  const double score = e2e::read_json(file("documents/scores.dat")).value("minigame_catch", 0.0);
  const double earned = std::floor(score * 3.2 / 100);  // multiply 3.2, coin factor 1
  ASSERT_GT(earned, 0);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + earned);
  EXPECT_EQ(e2e::stat(r.report, "coins"), 100 + 2 * earned);  // doubled by the second video
  EXPECT_EQ(r.report["session"].value("shown_videos", 0), 2) << r.report["session"].dump();
}

// A continue video ended without its reward: the popup comes back with its
// clock running from full and the diamond offer; left alone it ends on the
// results, with no video counted as shown and the diamond kept.
TEST_F(MinigamePaths, ASkippedContinueVideoBringsThePopupBack) {
  save_game(kKitchen, {{"diamonds", 1}, {"coins", 100}});
  save_session({{"show_video", true}});
  std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "skipped", "video_ms": 500})";
  const std::string back = file("back.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_2\n"
      "at 50 wait-scene minigame_catch 300\n"
      "at 1170 tap-node video_button\n"
      "at 1260 report " + back + "\n"
      "at 1600 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json b = e2e::read_json(back);
  EXPECT_FALSE(e2e::node(b, "continue_group").is_null());
  EXPECT_TRUE(e2e::node(b, "wait_text").is_null());
  EXPECT_FALSE(e2e::node(b, "clock_group").is_null());
  EXPECT_FALSE(e2e::node(b, "cnt_price_button").is_null());
  EXPECT_FALSE(e2e::node(r.report, "over_group").is_null());
  EXPECT_EQ(r.report["session"].value("shown_videos", 0), 0);
  EXPECT_EQ(e2e::stat(r.report, "diamonds"), 1);
}

// A continue video whose end never comes: after ten seconds without a
// full-screen ad the popup takes it as unwatched, its clock runs again from
// full and the round ends on the results.
TEST_F(MinigamePaths, AContinueVideoThatNeverEndsGivesUpAfterTenSeconds) {
  save_game(kKitchen, {{"diamonds", 0}, {"coins", 100}});
  save_session({{"show_video", true}});
  std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "never", "video_ms": 500})";
  const std::string waiting = file("waiting.json"), back = file("back.json");
  std::string script = kToTheMenu;
  script +=
      "at 40 tap-node scene_button_2\n"
      "at 50 wait-scene minigame_catch 300\n"
      "at 1170 tap-node video_button\n"
      "at 1460 report " + waiting + "\n"
      "at 1860 report " + back + "\n"
      "at 2260 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << tail(r);
  e2e::Json w = e2e::read_json(waiting);
  EXPECT_FALSE(e2e::node(w, "wait_text").is_null());
  e2e::Json b = e2e::read_json(back);
  EXPECT_TRUE(e2e::node(b, "wait_text").is_null());
  EXPECT_FALSE(e2e::node(b, "clock_group").is_null());
  EXPECT_FALSE(e2e::node(r.report, "over_group").is_null());
  EXPECT_EQ(r.report["session"].value("shown_videos", 0), 0);
}
