// The living room as a new game opens it: a tap on the sofa seats the pet,
// a floor tap below the floor line takes it off, and the wool ball thrown
// across the room is play for the pet.
#include <algorithm>

#include "tests/e2e/e2e.hpp"

class LivingRoom : public e2e::Case {};

TEST_F(LivingRoom, TheSofaTheFloorAndAThrownBall) {
  save_game({{"tutorial_mode", false}}, {{"fun", 40}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  const std::string seated = file("seated.json"), off = file("off.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap 310 225\n"
                        "at 60 report " + seated + "\n"
                        "at 70 tap 100 295\n"
                        "at 100 report " + off + "\n"
                        "at 110 drag 208 187 380 120 12\n"
                        "at 200 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom") << "the living room is the first room of a new game";
  const e2e::Json s = e2e::read_json(seated);
  EXPECT_NEAR(s["pet"]["y"].get<double>(), 245 - 27, 1) << "seated on the sofa";
  EXPECT_NEAR(s["pet"]["x"].get<double>(), 310, 8);
  const e2e::Json o = e2e::read_json(off);
  EXPECT_NEAR(o["pet"]["x"].get<double>(), 100, 1) << "back on the floor where the finger touched";
  EXPECT_GT(o["pet"]["y"].get<double>(), 280);
  // sofa_drop gives 3 fun and wool_play 8.
  EXPECT_GE(e2e::stat(r.report, "fun"), 50);
  EXPECT_TRUE(e2e::node(r.report, "fish").is_object());
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// The fish keeps swimming on its own: each stop floats it and the next swim
// comes a few seconds later, however long the player watches.
TEST_F(LivingRoom, TheFishKeepsSwimmingAcrossItsBowl) {
  save_game({{"tutorial_mode", false}}, {{"fun", 90}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  std::string script = "at 0 wait-scene home_livingroom 900\n";
  std::vector<std::string> reports;
  for (int i = 0; i < 12; ++i) {
    reports.push_back(file("fish" + std::to_string(i) + ".json"));
    script += "at " + std::to_string(1800 + 130 * i) + " report " + reports.back() + "\n";
  }
  script += "at 3400 quit\n";
  e2e::Outcome r = play(script, "--seed 7");
  ASSERT_EQ(r.status, 0) << r.output;
  double lo = 1e9, hi = -1e9;
  for (const auto& f : reports) {
    const e2e::Json fish = e2e::node(e2e::read_json(f), "fish");
    ASSERT_TRUE(fish.is_object()) << f;
    lo = std::min(lo, fish["x"].get<double>());
    hi = std::max(hi, fish["x"].get<double>());
  }
  // A fish that only floats in place sways by under a point.
  EXPECT_GT(hi - lo, 4) << "the fish still swims across its bowl half a minute after the room opened";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

TEST_F(LivingRoom, APictureOfThePetOnTheSofaWithTheRadioOn) {
  save_game({{"tutorial_mode", false}, {"livingroom_lamp_on", 1}},
            {{"fun", 40}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  const std::string shot = file("sofa.png");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap 310 225\n"
                        "at 40 tap 428 228\n"
                        "at 80 screenshot " + shot + "\n"
                        "at 90 quit\n", "", true);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NEAR(r.report["pet"]["y"].get<double>(), 245 - 27, 1) << "seated";
  EXPECT_EQ(r.report["session"]["music_index"], 2) << "the tap moved the radio on to the next station";
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

TEST_F(LivingRoom, TheWallSwitchLightsTheDarkRoomAndTheSavedGameKeepsIt) {
  // A new game's living room is dark; the blind is down, so the pet reacts.
  save_game({{"tutorial_mode", false}, {"livingroom_window_cover", 54}},
            {{"fun", 60}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  const std::string dark = file("dark.json"), lit = file("lit.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 report " + dark + "\n"
                        "at 20 tap 225 110\n"
                        "at 40 report " + lit + "\n"
                        "at 60 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(dark), "darkness").is_object()) << "unlit at the start";
  EXPECT_TRUE(e2e::node(e2e::read_json(lit), "darkness").is_null()) << "the switch took the overlay away";
  EXPECT_EQ(saved_game()["game"]["livingroom_lamp_on"], 1);
  EXPECT_EQ(r.report["pet"]["sequence"], "turn_light_on") << "the pet reacts behind the lowered blind";

  // The next start is lit, and a second tap puts the light out again.
  r = play("at 0 wait-scene home_livingroom 900\n"
           "at 10 report " + lit + "\n"
           "at 20 tap 225 110\n"
           "at 40 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(e2e::node(e2e::read_json(lit), "darkness").is_null());
  EXPECT_TRUE(e2e::node(r.report, "darkness").is_object());
  EXPECT_EQ(saved_game()["game"]["livingroom_lamp_on"], 0);
}

// The leave-game question is the platform's alert: the back key closes it as
// its first button ("No") does, and the game goes on; the next back asks again.
TEST_F(LivingRoom, TheBackKeyClosesTheLeaveGameQuestionAsItsNoDoes) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 key back\n"
                        "at 50 report " + file("asked.json") + "\n"
                        "at 230 key back\n"
                        "at 250 report " + file("closed.json") + "\n"
                        "at 260 key back\n"
                        "at 280 report " + file("again.json") + "\n"
                        "at 290 key back\n"
                        "at 400 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(e2e::node(e2e::read_json(file("asked.json")), "native_alert_message")["text"], "Do you want to leave the game?");
  const e2e::Json closed = e2e::read_json(file("closed.json"));
  EXPECT_TRUE(e2e::node(closed, "native_alert").is_null()) << "the second back closed the question";
  EXPECT_EQ(closed["scene"]["current"], "home_livingroom");
  EXPECT_TRUE(e2e::node(e2e::read_json(file("again.json")), "native_alert").is_object()) << "a third back asks again";
  EXPECT_TRUE(e2e::node(r.report, "native_alert").is_null());
  EXPECT_EQ(r.report["scene"]["current"], "home_livingroom") << "No kept the game running";
}

// The blind follows the finger both ways: pulled up it opens the window and
// the room lightens; pulled down again on the same visit it closes it, and the
// saved game keeps where it was let go each time.
TEST_F(LivingRoom, TheBlindGoesUpAndComesDownAgain) {
  save_game({{"tutorial_mode", false}, {"livingroom_window_cover", 54}},
            {{"fun", 60}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  const std::string up = file("up.json"), down = file("down.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 drag 155 160 155 60 30\n"
                        "at 120 report " + up + "\n"
                        "at 130 drag 155 70 155 170 30\n"
                        "at 240 report " + down + "\n"
                        "at 250 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json opened = e2e::node(e2e::read_json(up), "cover");
  const e2e::Json closed = e2e::node(e2e::read_json(down), "cover");
  ASSERT_TRUE(opened.is_object() && closed.is_object());
  // The blind's picture is 108 points tall and hangs from its bottom edge.
  EXPECT_LT(opened["y"].get<double>(), closed["y"].get<double>() - 50) << "the second pull brought it down";
  EXPECT_EQ(saved_game()["game"]["livingroom_window_cover"], 54) << "let go fully closed";
  EXPECT_TRUE(e2e::node(r.report, "darkness").is_object()) << "a closed blind darkens the room";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

// Lifted off the sofa by a drag that rises only a little, the pet stays where
// it sat until the finger carries it on; let go before that, or after it, it
// lands on the floor, never in the air where it was lifted.
TEST_F(LivingRoom, APetLiftedOffTheSofaLandsOnTheFloor) {
  struct Case {
    const char* name;
    const char* release;  // the moves after the lift, and the release
  } cases[] = {{"let go at once", "at 52 touch ended 322 196\n"},
               {"carried on", "at 52 touch moved 330 150\nat 56 touch moved 250 150\nat 60 touch ended 250 150\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    save_game({{"tutorial_mode", false}}, {{"fun", 40}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
    const std::string seated = file("seated.json"), lifted = file("lifted.json"), landed = file("landed.json");
    e2e::Outcome r = play(std::string("at 0 wait-scene home_livingroom 900\n"
                                      "at 30 tap 310 225\n"
                                      "at 45 report ") + seated + "\n" +
                          "at 48 touch began 312 200\n"
                          "at 50 touch moved 322 196\n"
                          "at 51 report " + lifted + "\n" + c.release +
                          "at 140 report " + landed + "\n"
                          "at 150 quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const e2e::Json s = e2e::read_json(seated), l = e2e::read_json(lifted), d = e2e::read_json(landed);
    ASSERT_NEAR(s["pet"]["y"].get<double>(), 245 - 27, 1) << "seated on the sofa";
    EXPECT_NEAR(l["pet"]["x"].get<double>(), s["pet"]["x"].get<double>(), 3) << "it kept its place on the screen";
    EXPECT_NEAR(l["pet"]["y"].get<double>(), s["pet"]["y"].get<double>(), 3) << "it kept its place on the screen";
    EXPECT_EQ(l["pet"]["facing"], s["pet"]["facing"]);
    EXPECT_NEAR(d["pet"]["y"].get<double>(), 289, 2) << "it landed on the floor";
  }
}
