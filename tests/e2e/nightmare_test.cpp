// The nightmare as a player finds it: a sleeping pet's dream bubble leads in,
// one room is passed and the water wins; back in the bedroom the pet's sleep
// has grown by the bar's fill. Played from the games menu the result offers
// a restart and leaves sleep as it was.
#include <filesystem>

#include "tests/e2e/e2e.hpp"

namespace {
using Json = e2e::Json;
constexpr const char* kBed = "100 160";
}  // namespace

class Nightmare : public e2e::Case {};

TEST_F(Nightmare, ADreamFromTheBedroomIsLostByWaterAndItsFillCreditsSleep) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"bedroom_window_cover", 54}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}, {"level", 20}});
  const std::string room1 = file("room1.json"), room2 = file("room2.json"), over = file("over.json"),
                    home = file("home.json");
  // With this seed the first dream is the nightmare.
  e2e::Outcome r = play(std::string("at 0 wait-scene home_bedroom 900\n"
                                    "at 10 tap ") + kBed + "\n" +
                        "at 620 tap-node speech_bubble\n"
                        "at 630 wait-scene minigame_nightmare 300\n"
                        "at 670 report " + room1 + "\n"
                        "at 680 drag 240 170 240 260 8\n"
                        "at 760 report " + room2 + "\n"
                        "at 1000 screenshot " + file("flooding.png") + "\n"
                        "at 1260 report " + over + "\n"
                        "at 1270 tap-node over_home\n"
                        "at 1280 wait-scene home_bedroom 300\n"
                        "at 1300 report " + home + "\n"
                        "at 1310 quit\n",
                        "--seed 8", /*gl=*/true);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GT(std::filesystem::file_size(file("flooding.png")), 1000u) << "room 2 flooding";
  const Json a = e2e::read_json(room1);
  EXPECT_EQ(a["scene"]["previous"], "home_bedroom");
  EXPECT_TRUE(e2e::node(a, "nightmare_background").is_object());
  EXPECT_TRUE(e2e::node(e2e::read_json(room2), "room_2").is_object()) << "the first room passed";
  const Json o = e2e::read_json(over);
  EXPECT_FALSE(e2e::node(o, "over_home").is_null()) << "lost by water: the result";
  EXPECT_TRUE(e2e::node(o, "over_restart").is_null()) << "a dream from the bedroom offers no restart";
  const Json h = e2e::read_json(home);
  const double before = e2e::stat(o, "sleep"), after = e2e::stat(h, "sleep");
  // One room of thirty passed; the bed's own sleep goes on while the report waits.
  EXPECT_GE(after - before, 100.0 / 30 - 0.01);
  EXPECT_LT(after - before, 100.0 / 30 + 6);
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// From the games menu the dream is lost by an early swipe; its result offers
// a restart, which plays it again, and sleep gets nothing.
TEST_F(Nightmare, FromTheMenuARestartIsOfferedAndSleepIsLeftAlone) {
  save_game({{"tutorial_mode", false}, {"room", "home_kitchen"}}, {{"sleep", 60}, {"level", 20}});
  const std::string menu = file("menu.json"), over = file("over.json");
  e2e::Outcome r = play("at 0 wait-scene home_kitchen 900\n"
                        "at 10 tap-node button_games\n"
                        "at 20 wait-scene minigame_choose_menu 300\n"
                        "at 50 report " + menu + "\n"
                        // One drag brings the dream games' row up.
                        "at 55 drag 240 300 240 40 10\n"
                        "at 90 tap-node scene_button_31\n"
                        "at 100 wait-scene minigame_nightmare 300\n"
                        "at 140 drag 240 170 240 260 8\n"
                        // Room 2 is still dark: a swipe there loses.
                        "at 190 drag 240 170 240 260 8\n"
                        "at 350 report " + over + "\n"
                        "at 360 tap-node over_restart\n"
                        "at 370 wait-scene minigame_level_restart 300\n"
                        "at 380 wait-scene minigame_nightmare 300\n"
                        "at 410 quit\n",
                        "--seed 8");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json o = e2e::read_json(over);
  EXPECT_FALSE(e2e::node(o, "over_restart").is_null()) << "entered from the menu, a restart is offered";
  EXPECT_LE(e2e::stat(o, "sleep"), e2e::stat(e2e::read_json(menu), "sleep")) << "no credit outside the bedroom";
  EXPECT_LE(e2e::stat(r.report, "sleep"), e2e::stat(e2e::read_json(menu), "sleep"));
  EXPECT_EQ(r.report["scene"]["current"], "minigame_nightmare");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
