// Sweet dreams as a player finds it in the games menu: the first tap, when
// the pet on its spinning bubble faces the next one, lands it there; later
// taps send it off until the dream ends; the results pay the score in coins
// and keep it in "scores.dat", and the home button leads back to the menu.
#include <cmath>
#include <string>

#include "tests/e2e/e2e.hpp"

class SweetDreams : public e2e::Case {};

TEST_F(SweetDreams, FromTheMenuTheFirstTapLandsAndTheRoundEndsInTheResults) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"sleep", 60}, {"level", 20}});
  const std::string start = file("start.json"), landed = file("landed.json"), over = file("over.json"),
                    menu = file("menu.json");
  // The pet starts at 300 degrees on a bubble turning once in 7.5 s: it
  // faces the next bubble 3125 ms (about 188 frames) after the dream begins.
  std::string script =
      "at 0 wait-scene home_kitchen 900\n"
      "at 10 tap-node button_games\n"
      "at 20 wait-scene minigame_choose_menu 300\n"
      "at 55 drag 240 300 240 40 10\n"
      "at 90 tap-node scene_button_32\n"
      "at 100 wait-scene minigame_sweet_dreams 300\n"
      "at 110 report " + start + "\n"
      "at 288 tap 240 250\n"
      "at 360 report " + landed + "\n";
  // Taps at odd moments until the pet is lost.
  for (int i = 0; i < 6; ++i) script += "at " + std::to_string(420 + 90 * i) + " tap 240 250\n";
  script += "at 1100 report " + over + "\n"
            "at 1110 tap-node over_home\n"
            "at 1120 wait-scene minigame_choose_menu 300\n"
            "at 1130 report " + menu + "\n"
            "at 1140 quit\n";
  e2e::Outcome r = play(script, "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json a = e2e::read_json(start);
  EXPECT_EQ(a["scene"]["previous"], "minigame_choose_menu");
  EXPECT_TRUE(e2e::node(a, "planet_1").is_object());
  EXPECT_TRUE(e2e::node(a, "planet_2").is_object());
  EXPECT_TRUE(e2e::node(a, "sweet_dreams_pet").is_object());
  const e2e::Json b = e2e::read_json(landed);
  EXPECT_TRUE(e2e::node(b, "planet_3").is_object()) << "the landing brought the next bubble";
  EXPECT_EQ(e2e::node(b, "score_text")["text"], "5");
  const e2e::Json c = e2e::read_json(over);
  ASSERT_FALSE(e2e::node(c, "over_group").is_null()) << "the round ended in the results";
  EXPECT_FALSE(e2e::node(c, "over_restart").is_null()) << "from the menu a restart is offered";
  const double score = e2e::read_json(file("documents/scores.dat")).value("minigame_sweet_dreams", 0.0);
  EXPECT_GE(score, 5);
  EXPECT_EQ(e2e::node(c, "end_score")["text"], std::to_string(static_cast<int>(score)));
  // Coins are the score times 2.7 per hundred points.
  EXPECT_EQ(e2e::node(c, "coins_text")["text"], std::to_string(static_cast<int>(std::floor(score * 2.7 / 100))));
  EXPECT_EQ(e2e::stat(c, "coins"), 100 + std::floor(score * 2.7 / 100));
  const e2e::Json d = e2e::read_json(menu);
  EXPECT_EQ(d["scene"]["current"], "minigame_choose_menu");
  EXPECT_EQ(e2e::stat(d, "coins"), e2e::stat(c, "coins"));
  EXPECT_LE(e2e::stat(d, "sleep"), 60) << "no sleep credit outside the bedroom";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// A tap before the first idle clip (it starts 300 ms after the pet is built)
// sends the pet off in its leap, and the idle clip does not take over the flight.
TEST_F(SweetDreams, ATapInTheFirstMomentsFliesInTheLeapNotTheIdle) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"coins", 100}, {"sleep", 60}, {"level", 20}});
  const std::string early = file("early.json"), later = file("later.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 10 tap-node button_games\n"
                        "at 20 wait-scene minigame_choose_menu 300\n"
                        "at 55 drag 240 300 240 40 10\n"
                        "at 90 tap-node scene_button_32\n"
                        "at 100 wait-scene minigame_sweet_dreams 300\n"
                        "at 101 tap 240 250\n"
                        "at 104 report " + early + "\n"
                        "at 130 report " + later + "\n"
                        "at 140 quit\n",
                        "--seed 5");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json a = e2e::read_json(early), b = e2e::read_json(later);
  ASSERT_FALSE(a["pet"]["clips"].empty()) << a["pet"].dump();
  EXPECT_EQ(a["pet"]["clips"][0], "timber_jump") << a["pet"].dump();
  ASSERT_FALSE(b["pet"]["clips"].empty()) << b["pet"].dump();
  EXPECT_NE(b["pet"]["clips"][0], "timber_idle1") << "past the 300 ms the pet is still in its flight";
  EXPECT_NE(b["pet"]["clips"][0], "timber_idle2");
}
