// The jigsaw puzzle played through the game binary from the games menu: the
// easy puzzle chosen on the panel, every piece dragged from its place at the
// side to its home (read from a first seeded run, where the intro shows the
// pieces at home and then at the sides), the end overlay tapped, and the
// results with the 155 points in "scores.dat" and the coins they pay.
#include <cmath>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/puzzle_play.hpp"

namespace {

using puzzle_play::jigsaw_centres;

// The menu scrolled so that the jigsaw's entry shows, easy chosen and Play
// pressed.
const char* kToJigsaw =
    "at 0 wait-scene minigame_choose_menu 900\n"
    "at 10 drag 240 280 240 60 20\n"
    "at 60 tap-node scene_button_17\n"
    "at 70 wait-scene minigame_jigsaw_puzzle 300\n"
    "at 100 tap-node slider_marker_1\n"
    "at 110 tap-node play_button\n";

}  // namespace

class JigsawPuzzle : public e2e::Case {};

TEST_F(JigsawPuzzle, MenuToTheEasyPuzzleDraggedHomeAndTheResults) {
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 8}});
  const std::string homes = file("homes.json"), spots = file("spots.json");
  e2e::Outcome first = play(std::string(kToJigsaw) + "at 200 report " + homes + "\nat 320 report " + spots +
                                "\nat 330 quit\n",
                            "--url pomsi://open?scene=minigames --seed 9");
  ASSERT_EQ(first.status, 0) << first.tail();
  e2e::Json h = e2e::read_json(homes);
  ASSERT_EQ(h["scene"]["current"], "minigame_jigsaw_puzzle") << h["scene"].dump();
  EXPECT_EQ(h["scene"]["previous"], "minigame_choose_menu");
  const auto home = jigsaw_centres(h), spot = jigsaw_centres(e2e::read_json(spots));
  ASSERT_EQ(home.size(), 9u) << "pieces not found at home";
  ASSERT_EQ(spot.size(), 9u) << "pieces not found at the sides";
  for (const auto& s : spot) EXPECT_TRUE(s.x < 120 || s.x > 360) << s.x;

  clear_home();
  save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 8}});
  std::string script = kToJigsaw;
  long at = 330;
  for (int i = 0; i < 9; ++i, at += 12)
    script += "at " + std::to_string(at) + " drag " + std::to_string(spot[i].x) + " " + std::to_string(spot[i].y) +
              " " + std::to_string(home[i].x) + " " + std::to_string(home[i].y) + " 6\n";
  const std::string done = file("done.json"), results = file("results.json");
  script += "at " + std::to_string(at + 60) + " report " + done + "\n";
  script += "at " + std::to_string(at + 130) + " tap 240 160\n";
  script += "at " + std::to_string(at + 200) + " report " + results + "\n";
  script += "at " + std::to_string(at + 210) + " quit\n";
  e2e::Outcome r = play(script, "--url pomsi://open?scene=minigames --seed 9");
  ASSERT_EQ(r.status, 0) << r.tail();

  // Finished: the shine and the whole picture over the pieces, 9 x 5 + 110.
  e2e::Json d = e2e::read_json(done);
  EXPECT_FALSE(e2e::node(d, "shine").is_null());
  EXPECT_EQ(e2e::node(d, "score_text")["text"], "155");
  EXPECT_TRUE(e2e::node(d, "over_group").is_null());

  e2e::Json res = e2e::read_json(results);
  ASSERT_FALSE(e2e::node(res, "over_group").is_null()) << res["scene"].dump();
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_jigsaw_puzzle", 0.0), 155);
  EXPECT_EQ(e2e::stat(res, "coins"), 100 + std::floor(155 * 5.8 / 100));
  EXPECT_EQ(e2e::read_json(file("documents/jigsaw.json")), (e2e::Json{{"puzzle_index", 1}, {"difficulty", 1}}));
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}
