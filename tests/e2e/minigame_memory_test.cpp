// Memory played through the game binary from the games menu: two players on
// the 4 x 3 board, a mismatch passing the turn, three pairs each for the
// draw dialog, 7 coins and the best score 900 kept, the choice in
// "memory.json", and restart back to the setup panel. A first run with the
// same seed reads where the dealt cards lie.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/puzzle_play.hpp"

class Memory : public e2e::Case {
 protected:
  // From the kitchen through the games menu to a board of that many
  // players and that difficulty.
  static std::string to_board(int players, int difficulty) { return puzzle_play::memory_board(players, difficulty); }
};

TEST_F(Memory, TwoPlayersDrawOnFourByThree) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}});
  const std::string args = "--seed 7";
  const std::string dealt = file("dealt.json");
  e2e::Outcome first = play(to_board(2, 2) + "at 120 report " + dealt + "\nat 121 quit\n", args);
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  auto cards = puzzle_play::memory_pairs(e2e::read_json(dealt));
  ASSERT_EQ(cards.size(), 6u);
  std::vector<std::vector<std::pair<int, int>>> p;
  for (auto& [name, at] : cards) {
    ASSERT_EQ(at.size(), 2u) << name;
    p.push_back(at);
  }

  // The same start again: a fresh home, the same save, the same seed.
  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}});
  std::string script = to_board(2, 2);
  int t = 120;
  auto tap = [&](std::pair<int, int> at) {
    script += "at " + std::to_string(t) + " tap " + std::to_string(at.first) + " " + std::to_string(at.second) + "\n";
    t += 3;
  };
  auto take = [&](int k) {
    tap(p[k][0]);
    tap(p[k][1]);
    t += 100;
  };
  auto miss = [&](int a, int b) {
    tap(p[a][0]);
    tap(p[b][0]);
    t += 130;
  };
  const std::string turned = file("turned.json"), done = file("done.json"), again = file("again.json");
  miss(0, 1);
  script += "at " + std::to_string(t) + " report " + turned + "\n";
  take(0), take(1), take(2);
  miss(3, 4);
  take(3), take(4), take(5);
  t += 60;
  script += "at " + std::to_string(t) + " report " + done + "\n";
  script += "at " + std::to_string(t + 5) + " tap-node button_restart\n";
  script += "at " + std::to_string(t + 10) + " wait-scene minigame_level_restart 120\n";
  script += "at " + std::to_string(t + 15) + " wait-scene minigame_memory 120\n";
  script += "at " + std::to_string(t + 40) + " report " + again + "\n";
  script += "at " + std::to_string(t + 41) + " quit\n";
  e2e::Outcome r = play(script, args);
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json a = e2e::read_json(turned);
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_EQ(a["scene"]["current"], "minigame_memory");
  EXPECT_EQ(e2e::node(a, "memory_mouse").is_null(), false);
  e2e::Json b = e2e::read_json(done);
  ASSERT_FALSE(e2e::node(b, "result_dialog").is_null()) << "the board did not end";
  EXPECT_FALSE(e2e::node(b, "winner_icon_1").is_null());
  EXPECT_FALSE(e2e::node(b, "winner_icon_2").is_null());
  EXPECT_EQ(e2e::stat(b, "coins") - 100, 7);
  e2e::Json scores = e2e::read_json(file("documents/scores.dat"));
  EXPECT_EQ(scores.value("minigame_memory", 0.0), 900) << scores.dump();
  e2e::Json saved = e2e::read_json(file("documents/memory.json"));
  EXPECT_EQ(saved["mode"], 2);
  EXPECT_EQ(saved["difficulty"], 2);
  e2e::Json c = e2e::read_json(again);
  EXPECT_EQ(c["scene"]["current"], "minigame_memory");
  EXPECT_FALSE(e2e::node(c, "setup_panel").is_null());
  EXPECT_FALSE(e2e::node(c, "player_on_2").is_null());
  EXPECT_TRUE(e2e::node(c, "player_on_3").is_null());
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// One player on 5 x 4 with the coins factor 2 from the remote configuration
// and a video ready: the stamp turns the 12 coins into 24 while the buttons
// wait, and the watched double-coins video credits 24 more.
TEST_F(Memory, FactorTwoStampThenTheDoubleCoinsVideo) {
  auto setup = [&] {
    save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"level", 20}});
    save_session({{"show_video", true}});
    std::filesystem::create_directories(file("documents"));
    std::ofstream(file("documents/remote_config.json")) << R"({"minigame_coins_factor": 2})";
    std::ofstream(file("documents/lib_ads.json")) << R"({"video_ready": true, "video_end": "rewarded", "video_ms": 500})";
  };
  const std::string args = "--seed 11";
  const std::string start = to_board(1, 3);
  setup();
  const std::string dealt = file("dealt.json");
  e2e::Outcome first = play(start + "at 120 report " + dealt + "\nat 121 quit\n", args);
  ASSERT_EQ(first.status, 0) << first.tail(3000);
  auto cards = puzzle_play::memory_pairs(e2e::read_json(dealt));
  ASSERT_EQ(cards.size(), 10u);

  clear_home();
  setup();
  std::string script = start;
  int t = 120;
  for (auto& [name, at] : cards) {
    ASSERT_EQ(at.size(), 2u) << name;
    for (auto [x, y] : at) {
      script += "at " + std::to_string(t) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
      t += 3;
    }
    t += 100;
  }
  // The dialog drops in after the last pair; the stamp lands 600 ms in and
  // the buttons come 1000 ms after the dialog.
  const std::string opened = file("opened.json"), stamped = file("stamped.json"), doubled = file("doubled.json");
  script += "at " + std::to_string(t + 20) + " report " + opened + "\n";
  script += "at " + std::to_string(t + 120) + " report " + stamped + "\n";
  script += "at " + std::to_string(t + 150) + " tap-node double_coins_button\n";
  script += "at " + std::to_string(t + 250) + " report " + doubled + "\n";
  script += "at " + std::to_string(t + 251) + " quit\n";
  e2e::Outcome r = play(script, args);
  ASSERT_EQ(r.status, 0) << r.tail(3000);

  e2e::Json o = e2e::read_json(opened);
  ASSERT_FALSE(e2e::node(o, "result_dialog").is_null()) << "the board did not end";
  EXPECT_EQ(e2e::node(o, "coins_text")["text"], "12");
  EXPECT_TRUE(e2e::node(o, "button_home").is_null());
  EXPECT_EQ(e2e::stat(o, "coins") - 100, 24);
  e2e::Json a = e2e::read_json(stamped);
  EXPECT_EQ(e2e::node(a, "coins_text")["text"], "24");
  EXPECT_FALSE(e2e::node(a, "coins_factor_stamp").is_null());
  EXPECT_FALSE(e2e::node(a, "button_home").is_null());
  EXPECT_FALSE(e2e::node(a, "double_coins_button").is_null());
  e2e::Json b = e2e::read_json(doubled);
  EXPECT_EQ(e2e::node(b, "coins_text")["text"], "48");
  EXPECT_EQ(e2e::stat(b, "coins") - 100, 48);
  EXPECT_EQ(b["session"].value("shown_videos", 0), 1) << b["session"].dump();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(Memory, FiveByFourMidGameOnTheGlRenderer) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("board.png"), seen = file("seen.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_memory 900\n"
                        "at 20 tap-node difficulty_area_3\n"
                        "at 30 tap-node button_play\n"
                        "at 100 tap 100 100\n"
                        "at 200 screenshot " + shot + "\n"
                        "at 201 report " + seen + "\n"
                        "at 210 quit\n",
                        "--scene minigame_memory --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail(3000);
  e2e::Json a = e2e::read_json(seen);
  EXPECT_FALSE(e2e::node(a, "memory_mouse").is_null());
  EXPECT_FALSE(e2e::node(a, "minigame_scoreboard").is_null());
  EXPECT_FALSE(e2e::node(a, "player_score_1").is_null());
  int cards = 0;
  for (const auto& n : a["nodes"])
    if (n.value("name", "").rfind("tile_", 0) == 0 && n.value("kind", "") == "group") ++cards;
  EXPECT_EQ(cards, 20);
  EXPECT_TRUE(std::filesystem::exists(shot));
}
