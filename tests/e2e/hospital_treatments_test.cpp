// The head, stomach and tail treatments played by finger from saves sick
// with them, entered through their doors in the hall (the stomach once from
// the games menu): each to the finished dialog and back to
// the hall, healed; the
// stomach's second bottle unlocked by a watched video, or paid for with
// coins and locked again on the next visit; the tail's fleas killed with the
// spray paid with coins, or tapped away under the magnifier.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/hospital_play.hpp"

namespace {

using hospital_play::Json;
using hospital_play::Script;

Json sick(int id, const std::string& name, const std::string& room) { return hospital_play::sick(id, name, name, room); }

class HospitalTreatments : public e2e::Case {
 protected:
  int logged(const std::string& needle) {
    int n = 0;
    std::ifstream in(file("documents/analytics.jsonl"));
    for (std::string line; std::getline(in, line);) n += line.find(needle) != std::string::npos;
    return n;
  }
  void expect_healed(const e2e::Outcome& r) {
    EXPECT_EQ(r.report["scene"]["current"], "hospital_reception");
    const Json game = saved_game();
    EXPECT_TRUE(game["game"].value("sick", Json()).is_null()) << game["game"].dump();
    EXPECT_NEAR(game["stats"].value("health", 0.0), 100, 0.5);
    EXPECT_GT(game["game"].value("next_sick_time", 0.0), 0);
    EXPECT_GE(logged("\"hospital_minigame_finished\""), 1);
    for (auto& line : e2e::log_lines(r.report, "ERROR")) ADD_FAILURE() << line;
    EXPECT_EQ(e2e::missing_assets(r.report), std::vector<std::string>{})
        << "the treatment, its offers and its finished dialog draw every picture";
  }
  // Plays the stomach to its maze and reads which maze it drew; then the
  // home is set up afresh for the whole run.
  int probe_maze(const Script& to_maze, const std::function<void()>& prepare) {
    const std::string probe = file("probe.json");
    Script p = to_maze;
    p.at(1, "report " + probe);
    p.at(1, "quit");
    e2e::Outcome r = play(p.text, "--seed 5");
    EXPECT_EQ(r.status, 0) << r.tail(2000);
    const int maze = hospital_play::maze_in(e2e::read_json(probe));
    clear_home();
    prepare();
    return maze;
  }
};

TEST_F(HospitalTreatments, TheHeadIsCuredFromTheScannerToTheTissues) {
  save_game(sick(5, "head", "home_livingroom"), {{"health", 40}});
  Script s = hospital_play::from_the_hall("head");
  hospital_play::head(s, "screenshot " + file("brain.png"), "report " + file("rollon.json"));
  // 200 ms to the sparkle and "healthy", 500 ms more to the win, two seconds to the dialog.
  s.at(200, "report " + file("cured.json"));
  hospital_play::home(s);
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 5", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_GT(std::filesystem::file_size(file("brain.png")), 1000u) << "the zoomed scanner with the brain puzzle";
  const Json rollon = e2e::read_json(file("rollon.json"));
  for (const char* n : {"rollon_group1", "rollon_group2", "rollon_group3"}) EXPECT_TRUE(e2e::node(rollon, n).is_object()) << n;
  // The sick head's green tint and the gel layers the roll-ons paint are pictures of their size, not specks.
  for (const char* n : {"head_green", "ear_left_green", "ear_right_green", "doc_head_gel1", "doc_head_gel2", "doc_head_gel3"}) {
    const Json slot = e2e::node(rollon, n);
    ASSERT_TRUE(slot.is_object()) << n;
    EXPECT_GT(slot.value("width", 0.0), 20) << n << " " << slot.dump();
    EXPECT_GT(slot.value("height", 0.0), 15) << n << " " << slot.dump();
  }
  const Json cured = e2e::read_json(file("cured.json"));
  EXPECT_FALSE(e2e::node(cured, "home_button").is_null()) << "the finished dialog";
  // The tissues wipe the green tint off the head and ears with the gel.
  for (const char* n : {"head_green", "ear_left_green", "ear_right_green"}) {
    const Json slot = e2e::node(cured, n);
    if (slot.is_object()) {
      EXPECT_LT(slot.value("alpha", 1.0), 0.05) << n;
    }
  }
  expect_healed(r);
}

TEST_F(HospitalTreatments, TheStomachsSecondBottleOpensForAWatchedVideo) {
  auto prepare = [this] {
    save_game(sick(2, "stomach", "home_livingroom"), {{"health", 40}, {"coins", 5}});
    save_session({{"show_video", true}});
    std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 100})";
  };
  prepare();
  Script s = hospital_play::from_the_hall("stomach");
  hospital_play::stomach_to_pills(s);
  s.at(1, "report " + file("locked.json"));
  s.at(2, "tap-node pills2");
  s.at(40, "report " + file("offer.json"));
  s.at(1, "tap-node video_tag");
  s.at(60, "report " + file("unlocked.json"));
  hospital_play::swallow(s, 2);
  const int maze = probe_maze(s, prepare);
  ASSERT_GE(maze, 1);
  s.at(1, "screenshot " + file("maze.png"));
  hospital_play::steer(s, maze);
  s.at(300, "report " + file("cured.json"));
  hospital_play::home(s);
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 5", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_FALSE(e2e::node(e2e::read_json(file("locked.json")), "video").is_null()) << "a video is ready";
  EXPECT_FALSE(e2e::node(e2e::read_json(file("offer.json")), "video_tag").is_null());
  EXPECT_TRUE(e2e::node(e2e::read_json(file("unlocked.json")), "video").is_null()) << "the lock look is gone";
  EXPECT_EQ(logged("\"rewarded_video_reward\":\"stomach_pill\""), 1);
  EXPECT_GT(std::filesystem::file_size(file("maze.png")), 1000u) << "the maze";
  EXPECT_EQ(saved_game()["stats"].value("coins", -1.0), 5) << "a video costs no coins";
  expect_healed(r);
}

TEST_F(HospitalTreatments, TheSecondBottlePaidWithCoinsIsLockedAgainOnTheNextVisit) {
  save_game(sick(2, "stomach", "home_kitchen"), {{"health", 40}, {"coins", 100}});
  save_session({{"show_video", false}});
  Script s = hospital_play::from_the_menu(36, "hospital_stomach");
  hospital_play::stomach_to_pills(s);
  s.at(1, "report " + file("price.json"));
  s.at(2, "tap-node lock_price");
  s.at(30, "report " + file("paid.json"));
  s.at(10, "key back");
  s.at(40, "tap-node confirm_button");
  s.at(10, "wait-scene hospital_reception 300");
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_FALSE(e2e::node(e2e::read_json(file("price.json")), "lock_price").is_null()) << "no videos: the price";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("paid.json")), "lock_price").is_null()) << "unlocked";
  Json game = saved_game();
  EXPECT_EQ(game["stats"].value("coins", 0.0), 75) << "the bottle's price";
  EXPECT_EQ(game["game"].value("sick", Json()).value("name", ""), "stomach") << "a quit keeps the disease";
  EXPECT_GE(logged("\"coin_instead_of_video_reward\":\"stomach_pill\""), 1);

  // The next visit starts locked (the game opens in the living room now).
  Script again = hospital_play::from_the_menu(36, "hospital_stomach", "home_livingroom");
  hospital_play::stomach_to_pills(again);
  again.at(1, "report " + file("again.json"));
  again.at(1, "quit");
  e2e::Outcome r2 = play(again.text, "--seed 5");
  ASSERT_EQ(r2.status, 0) << r2.tail(3000);
  EXPECT_FALSE(e2e::node(e2e::read_json(file("again.json")), "lock_price").is_null()) << "locked again";
  EXPECT_EQ(saved_game()["stats"].value("coins", 0.0), 75);

  // With videos allowed but none ready the lock shows instead, centred on
  // the tool's lock point: the price tag is centred on that same point.
  const Json tag = e2e::node(e2e::read_json(file("price.json")), "lock_price");
  clear_home();
  save_game(sick(2, "stomach", "home_kitchen"), {{"health", 40}, {"coins", 100}});
  save_session({{"show_video", true}});
  Script locked = hospital_play::from_the_menu(36, "hospital_stomach");
  hospital_play::stomach_to_pills(locked);
  locked.at(1, "report " + file("lock.json"));
  locked.at(1, "quit");
  ASSERT_EQ(play(locked.text, "--seed 5").status, 0);
  const Json lock = e2e::node(e2e::read_json(file("lock.json")), "lock");
  ASSERT_TRUE(lock.is_object() && tag.is_object());
  auto centre_x = [](const Json& n) { return n.value("x", 0.0) + n.value("width", 0.0) / 2; };
  EXPECT_NEAR(centre_x(tag), centre_x(lock), 1) << tag.dump() << " " << lock.dump();
}

TEST_F(HospitalTreatments, TheTailIsCleanedDefleaedWithTheBoughtSprayAndBandaged) {
  auto prepare = [this] {
    save_game(sick(1, "tail", "home_livingroom"), {{"health", 40}, {"coins", 100}});
    save_session({{"show_video", false}});
  };
  prepare();
  // The things on the tail under this seed.
  Script probe = hospital_play::from_the_hall("tail");
  probe.at(90, "report " + file("start.json"));
  probe.at(1, "quit");
  ASSERT_EQ(play(probe.text, "--seed 5").status, 0);
  const Json start = e2e::read_json(file("start.json"));
  EXPECT_EQ(start["scene"]["previous"], "hospital_reception") << "in through the door";
  clear_home();
  prepare();

  Script s = hospital_play::from_the_hall("tail");
  s.at(80, "");
  hospital_play::tail_clean(s, start);
  s.at(150, "report " + file("bugs.json"));
  s.at(1, "tap-node lock_price");
  s.at(20, "touch began node spray");
  // The mist flies left of the nozzle: the finger keeps it on the topmost flea.
  for (int i = 0; i < 1200; ++i) s.at(1, "touch moved node bug_* 68 48");
  s.at(1, "touch ended 420 160");
  s.at(150, "report " + file("bandages.json"));
  hospital_play::tail_bandage(s, 3);
  s.at(200, "report " + file("cured.json"));
  hospital_play::home(s);
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  EXPECT_FALSE(e2e::node(e2e::read_json(file("bugs.json")), "spray").is_null());
  EXPECT_FALSE(e2e::node(e2e::read_json(file("bandages.json")), "menu_bandage_3").is_null()) << "twenty fleas gone";
  const Json game = saved_game();
  EXPECT_EQ(game["game"].value("tail_bandage_id", 0), 3);
  // Back in the hall the tail wears the bandage of the roll it was given.
  const auto& skins = r.report["pet"]["skins"];
  EXPECT_NE(std::find(skins.begin(), skins.end(), "cured_tail3"), skins.end()) << skins.dump();
  EXPECT_EQ(game["stats"].value("coins", 0.0), 75) << "the spray's price";
  expect_healed(r);
}

// The other road through the fleas: the magnifier let go over the tail opens
// the big lens, the fleas tapped away in it bring the bandage rolls, and the
// spray is never bought.
TEST_F(HospitalTreatments, TheTailsFleasTappedAwayInTheBigLensLeadToTheBandageAndTheCure) {
  auto prepare = [this] {
    save_game(sick(1, "tail", "home_livingroom"), {{"health", 40}, {"coins", 100}});
    save_session({{"show_video", false}});
  };
  prepare();
  Script probe = hospital_play::from_the_hall("tail");
  probe.at(90, "report " + file("start.json"));
  probe.at(1, "quit");
  ASSERT_EQ(play(probe.text, "--seed 5").status, 0);
  const Json start = e2e::read_json(file("start.json"));
  clear_home();
  prepare();

  Script s = hospital_play::from_the_hall("tail");
  s.at(80, "");
  hospital_play::tail_clean(s, start);
  s.at(150, "");
  // The lens sits 47 left of and 32 above the finger once the glass has settled.
  s.at(1, "touch began node magnifier");
  for (int i = 0; i < 20; ++i) s.at(1, "touch moved node cat_tail 47 32");
  s.at(1, "touch ended node cat_tail 47 32");
  s.at(60, "report " + file("lens.json"));
  for (int i = 0; i < 900; ++i) {
    s.at(3, "touch began node bug_*");
    s.at(1, "touch ended node bug_*");
  }
  s.at(30, "report " + file("bandages.json"));
  hospital_play::tail_bandage(s, 2);
  s.at(200, "");
  hospital_play::home(s);
  s.at(30, "quit");
  e2e::Outcome r = play(s.text, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  const Json lens = e2e::read_json(file("lens.json"));
  EXPECT_FALSE(e2e::node(lens, "magnifier_view").is_null());
  EXPECT_FALSE(e2e::node(lens, "progress_bar").is_null());
  EXPECT_TRUE(e2e::node(lens, "magnifier").is_null()) << "used up";
  const Json bandages = e2e::read_json(file("bandages.json"));
  EXPECT_FALSE(e2e::node(bandages, "menu_bandage_2").is_null()) << "twenty fleas gone";
  for (const auto& n : bandages["nodes"]) EXPECT_NE(n.value("name", "").rfind("bug_", 0), 0u) << "a flea left";
  const Json game = saved_game();
  EXPECT_EQ(game["game"].value("tail_bandage_id", 0), 2);
  EXPECT_EQ(game["stats"].value("coins", 0.0), 100) << "the spray was not bought";
  expect_healed(r);
}

}  // namespace
