// The slide puzzle played through the game binary from the games menu: the
// easy picture shuffled by a seeded walk, solved by taps, and the results
// with its 350 points in "scores.dat" and the coins they pay.
#include <algorithm>
#include <cmath>
#include <map>
#include <queue>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/puzzle_play.hpp"

namespace {

using puzzle_play::slide_board;
using puzzle_play::slide_solve;

// The menu scrolled so that the slide puzzle's entry shows, Play pressed on
// the panel with the stored choice (picture 1, easy).
const char* kToPuzzle =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 drag 240 280 240 60 20\n"
    "at 60 tap-node scene_button_18\n"
    "at 70 wait-scene minigame_slide_puzzle 300\n"
    "at 100 tap-node play_button\n";

}  // namespace

class SlidePuzzle : public e2e::Case {};

TEST_F(SlidePuzzle, MenuToASolvedEasyPuzzleAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 8}});
  const std::string shuffled = file("shuffled.json");
  // First run: the seeded shuffle as it stands once input comes on.
  e2e::Outcome first = play(std::string(kToPuzzle) + "at 320 report " + shuffled + "\nat 330 quit\n",
                            "--url pomsi://open?scene=minigames --seed 11");
  ASSERT_EQ(first.status, 0) << first.tail();
  e2e::Json s = e2e::read_json(shuffled);
  ASSERT_EQ(s["scene"]["current"], "minigame_slide_puzzle") << s["scene"].dump();
  EXPECT_EQ(s["scene"]["previous"], "minigame_choose_menu");
  // The first visit stored the default choice.
  EXPECT_EQ(e2e::read_json(file("documents/slide.json")), (e2e::Json{{"puzzle_index", 1}, {"difficulty", 1}}));
  const auto board = slide_board(s);
  ASSERT_EQ(board.size(), 10u) << "tiles not found";
  const auto taps = slide_solve(board);
  ASSERT_FALSE(taps.empty());

  // Second run, same seed: the same shuffle, tapped home.
  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 8}});
  std::string script = kToPuzzle;
  long at = 330;
  for (int t : taps) {
    script += "at " + std::to_string(at) + " tap-node puzzle_tile_" + std::to_string(t) + "\n";
    at += 12;
  }
  const std::string solved = file("solved.json"), results = file("results.json");
  script += "at " + std::to_string(at + 80) + " report " + solved + "\n";
  script += "at " + std::to_string(at + 130) + " tap 240 160\n";
  script += "at " + std::to_string(at + 200) + " report " + results + "\n";
  script += "at " + std::to_string(at + 210) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 11");
  ASSERT_EQ(r.status, 0) << r.tail();

  // Solved: the shine turns behind the whole picture, the points are on
  // the score; the round waits for a touch.
  e2e::Json a = e2e::read_json(solved);
  EXPECT_FALSE(e2e::node(a, "shine").is_null());
  EXPECT_EQ(e2e::node(a, "score_text")["text"], "350");
  EXPECT_EQ(a["scene"]["current"], "minigame_slide_puzzle");
  EXPECT_TRUE(e2e::node(a, "over_group").is_null());

  // The touch ends the round: 350 points, the best, 39 coins at 11.2.
  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null());
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_slide_puzzle", 0.0), 350);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(350 * 11.2 / 100));
  EXPECT_EQ(e2e::read_json(file("documents/slide.json")), (e2e::Json{{"puzzle_index", 1}, {"difficulty", 1}}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The setup panel drawn on the GL renderer over the scene.
TEST_F(SlidePuzzle, SetupPanelDrawn) {
  save_game({{"tutorial_mode", false}});
  const std::string shot = file("panel.png"), seen = file("seen.json");
  e2e::Outcome r = play("at 0 wait-scene minigame_slide_puzzle 900\n"
                        "at 40 screenshot " + shot + "\n"
                        "at 41 report " + seen + "\n"
                        "at 50 quit\n",
                        "--scene minigame_slide_puzzle", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  e2e::Json a = e2e::read_json(seen);
  for (const char* n : {"setup_box", "thumbnail_current", "grid_picture", "difficulty_slider", "play_button",
                        "home_button", "puzzle_bg"})
    EXPECT_FALSE(e2e::node(a, n).is_null()) << n;
  EXPECT_TRUE(std::filesystem::exists(shot));
}
