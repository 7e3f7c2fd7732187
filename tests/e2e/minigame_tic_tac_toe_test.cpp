// Tic tac toe played through the game binary from the games menu: easy
// chosen on the setup panel, a seeded game against the computer played to
// its end, the result dialog with its coins credited and "tictactoe.json"
// kept; and a two-player win drawn on the GL renderer under the result.
#include <set>
#include <string>

#include "platform/display/texture.hpp"

#include "tests/e2e/e2e.hpp"

class TicTacToe : public e2e::Case {};

TEST_F(TicTacToe, MenuToAGameAgainstTheComputer) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}});
  const std::string panel = file("panel.json"), done = file("done.json");
  std::string script =
      "at 0 wait-scene minigame_choose_menu 900\n"
      "at 10 drag 240 290 240 30 20\n"
      "at 40 drag 240 290 240 30 20\n"
      "at 80 tap-node scene_button_29\n"
      "at 90 wait-scene minigame_tic_tac_toe 300\n"
      "at 100 report " + panel + "\n"
      "at 110 tap-node level_area_1\n"
      "at 120 tap-node button_play\n";
  // A tap every 1.5 s over the cells; a taken cell or the computer's turn
  // takes nothing.
  const char* cells[] = {"1_1", "2_2", "3_3", "1_3", "3_1", "1_2", "2_1", "2_3", "3_2"};
  for (int i = 0; i < 18; ++i)
    script += "at " + std::to_string(150 + 90 * i) + " tap-node tile_" + cells[i % 9] + "\n";
  script += "at 1820 tap 20 300\n"
            "at 1860 report " + done + "\n"
            "at 1870 quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 7");
  ASSERT_EQ(r.status, 0) << r.tail();

  e2e::Json a = e2e::read_json(panel);
  EXPECT_EQ(a["scene"]["current"], "minigame_tic_tac_toe");
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_FALSE(e2e::node(a, "setup_panel").is_null());

  e2e::Json b = e2e::read_json(done);
  ASSERT_FALSE(e2e::node(b, "result_dialog").is_null()) << "the game did not end";
  const double earned = e2e::stat(b, "coins") - 100;
  // On easy a win pays 5, a draw 3, a loss 1.
  EXPECT_TRUE(earned == 5 || earned == 3 || earned == 1) << earned;
  EXPECT_FALSE(e2e::node(b, "coins_text").is_null());
  e2e::Json ttt = e2e::read_json(file("documents/tictactoe.json"));
  EXPECT_EQ(ttt["mode"], "single");
  EXPECT_EQ(ttt["difficulty"], 1);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

TEST_F(TicTacToe, TwoPlayerWinUnderTheResult) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("result.png"), seen = file("seen.json");
  std::string script =
      "at 0 wait-scene minigame_tic_tac_toe 900\n"
      "at 20 tap-node players_multi\n"
      "at 30 tap-node button_play\n";
  // Yellow takes the left column, red the middle one.
  const char* cells[] = {"1_1", "2_1", "1_2", "2_2", "1_3"};
  for (int i = 0; i < 5; ++i) script += "at " + std::to_string(60 + 45 * i) + " tap-node tile_" + cells[i] + "\n";
  script += "at 340 tap 20 300\n"
            "at 400 screenshot " + shot + "\n"
            "at 401 report " + seen + "\n"
            "at 410 quit\n";
  e2e::Outcome r = play(script, "--scene minigame_tic_tac_toe --seed 7", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(seen);
  EXPECT_FALSE(e2e::node(a, "result_dialog").is_null());
  EXPECT_FALSE(e2e::node(a, "winner_mark_1").is_null());
  EXPECT_FALSE(e2e::node(a, "win_stick").is_null());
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
