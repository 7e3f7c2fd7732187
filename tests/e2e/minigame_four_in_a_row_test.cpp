// Four in a row played through the game binary from the games menu: the
// setup panel set to easy, a seeded match against the computer played to its
// end, the result dialog with the coins credited, and "fir.json" kept; and
// a two-player win drawn on the GL renderer, its line glowing under the
// result dialog.
#include <set>
#include <string>

#include "platform/display/texture.hpp"

#include "tests/e2e/e2e.hpp"

class FourInARow : public e2e::Case {};

TEST_F(FourInARow, MenuToAMatchAgainstTheComputer) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  const std::string panel = file("panel.json"), done = file("done.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 tap-node scene_button_16\n"
      "at 20 wait-scene minigame_four_in_a_row 300\n"
      "at 40 report " + panel + "\n"
      "at 50 tap-node level_area_1\n"
      "at 60 tap-node button_play\n";
  // One tap on a column every 2.5 s, across the board; a tap while the
  // computer moves or a token falls drops nothing.
  for (int i = 0; i < 28; ++i)
    script += "at " + std::to_string(120 + 150 * i) + " tap-node touch_column_" + std::to_string(1 + (i * 3) % 7) + "\n";
  script += "at 4400 tap 20 300\n"
            "at 4500 report " + done + "\n"
            "at 4510 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json a = e2e::read_json(panel);
  EXPECT_EQ(a["scene"]["current"], "minigame_four_in_a_row");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "setup_panel").is_null());

  e2e::Json b = e2e::read_json(done);
  ASSERT_FALSE(e2e::node(b, "result_dialog").is_null()) << "the match did not end";
  const double earned = e2e::stat(b, "coins") - 100;
  // A win at easy pays 24, a draw 12, a loss 4.
  EXPECT_TRUE(earned == 24 || earned == 12 || earned == 4) << earned;
  e2e::Json fir = e2e::read_json(file("documents/fir.json"));
  EXPECT_EQ(fir["mode"], "single");
  EXPECT_EQ(fir["difficulty"], 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(FourInARow, TwoPlayerWinGlowsUnderTheResult) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("result.png"), seen = file("seen.json");
  std::string script =
      "at 0 wait-scene minigame_four_in_a_row 900\n"
      "at 20 tap-node players_multi\n"
      "at 30 tap-node button_play\n";
  // Yellow fills column 1, red column 2: yellow's fourth makes the line.
  for (int i = 0; i < 7; ++i)
    script += "at " + std::to_string(60 + 90 * i) + " tap-node touch_column_" + std::to_string(i % 2 ? 2 : 1) + "\n";
  script += "at 760 tap 20 300\n"
            "at 800 screenshot " + shot + "\n"
            "at 801 report " + seen + "\n"
            "at 810 quit\n";
  e2e::Outcome r = play(script, "--scene minigame_four_in_a_row --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(seen);
  EXPECT_FALSE(e2e::node(a, "result_dialog").is_null());
  EXPECT_FALSE(e2e::node(a, "winner_chip_1").is_null());
  for (int row = 1; row <= 4; ++row)
    EXPECT_FALSE(e2e::node(a, "glow_token_1_" + std::to_string(row)).is_null()) << row;
  EXPECT_TRUE(e2e::node(a, "coins_text").is_null());  // two players: no coins
  namespace display = platform::display;
  display::set_base_dir(display::BaseDir::Temporary, home.string());
  auto pic = display::load_texture("result.png", display::BaseDir::Temporary);
  ASSERT_FALSE(pic->placeholder) << "no screenshot";
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 3 < pic->pixels.size(); i += 4 * 53)
    colours.insert(pic->pixels[i] << 16 | pic->pixels[i + 1] << 8 | pic->pixels[i + 2]);
  EXPECT_GT(colours.size(), 20u);
}

// Two players fill the board without a line: a tap anywhere on the full
// board opens the result, as after a win.
TEST_F(FourInARow, TwoPlayerDrawOpensTheResultOnATap) {
  save_game({{"tutorial_mode", false}});
  const std::string board = file("board.json"), seen = file("seen.json");
  std::string script =
      "at 0 wait-scene minigame_four_in_a_row 900\n"
      "at 20 tap-node players_multi\n"
      "at 30 tap-node button_play\n";
  // Yellow and red in turn, filling the board with no four in a line.
  const int columns[42] = {1, 3, 1, 1, 1, 1, 1, 3, 2, 4, 2, 2, 2, 2, 3, 2, 5, 3, 3, 3, 5,
                           4, 4, 4, 4, 5, 4, 7, 5, 5, 6, 7, 6, 6, 6, 6, 5, 6, 7, 7, 7, 7};
  for (int i = 0; i < 42; ++i)
    script += "at " + std::to_string(60 + 90 * i) + " tap-node touch_column_" + std::to_string(columns[i]) + "\n";
  script += "at 3900 report " + board + "\n"
            "at 3910 tap 20 300\n"
            "at 3950 report " + seen + "\n"
            "at 3960 quit\n";
  e2e::Outcome r = play(script, "--scene minigame_four_in_a_row --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(board);
  for (int c = 1; c <= 7; ++c) EXPECT_FALSE(e2e::node(a, "token_" + std::to_string(c) + "_6").is_null()) << c;
  EXPECT_TRUE(e2e::node(a, "result_dialog").is_null());  // the full board waits for the player
  e2e::Json b = e2e::read_json(seen);
  EXPECT_FALSE(e2e::node(b, "result_dialog").is_null()) << "a tap on the drawn board opened nothing";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
