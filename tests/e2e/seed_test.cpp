// --seed fixes every random draw: the same seed deals the same board, twice,
// and a round deals the same whatever the game did before it.
#include "tests/e2e/e2e.hpp"

namespace {

class Seed : public e2e::Case {};

// Where each shown node stands: what a deal changes.
e2e::Json layout(const e2e::Json& report) {
  e2e::Json out = e2e::Json::array();
  for (const auto& n : report["nodes"]) out.push_back({n["name"], n["x"], n["y"], n["text"]});
  return out;
}

TEST_F(Seed, TheSameSeedDealsTheSameBoard) {
  const std::string script = "at 0 wait-scene minigame_2048 900\nat 30 quit\n";
  auto first_start = [&](const std::string& seed) {
    clear_home();
    return play(script, "--scene minigame_2048 --seed " + seed);
  };
  e2e::Outcome a = first_start("5"), b = first_start("5"), c = first_start("6");
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  ASSERT_EQ(c.status, 0) << c.output;
  EXPECT_EQ(a.report["scene"]["current"], "minigame_2048");
  EXPECT_EQ(layout(a.report), layout(b.report));
  EXPECT_NE(layout(a.report), layout(c.report));
}

// The board of a seeded round opened by its scene name, and the same round
// reached from the kitchen through the games menu after the kitchen and the
// menu drew their own:
// the same tiles on the same cells.
TEST_F(Seed, ARoundDealsTheSameWhateverCameBeforeIt) {
  auto tiles = [](const e2e::Json& report) {
    e2e::Json out = e2e::Json::array();
    for (const auto& n : report["nodes"])
      if (n.value("name", "").rfind("tile_", 0) == 0) out.push_back({n["name"], n["x"], n["y"], n["text"]});
    return out;
  };
  e2e::Outcome direct = play("at 0 wait-scene minigame_2048 900\nat 30 quit\n", "--scene minigame_2048 --seed 5");
  ASSERT_EQ(direct.status, 0) << direct.tail();
  clear_home();
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}});
  e2e::Outcome menu = play("at 0 wait-scene home_kitchen 900\n"
                           "at 120 tap-node button_games\n"
                           "at 130 wait-scene minigame_choose_menu 300\n"
                           "at 140 tap-node scene_button_1\n"
                           "at 150 wait-scene minigame_2048 300\n"
                           "at 180 quit\n",
                           "--seed 5");
  ASSERT_EQ(menu.status, 0) << menu.tail();
  EXPECT_EQ(menu.report["scene"]["previous"], "minigame_choose_menu");
  ASSERT_EQ(tiles(direct.report).size(), 2u) << direct.report["nodes"].dump();
  EXPECT_EQ(tiles(menu.report), tiles(direct.report));
}

}  // namespace
