// The sink close-up as a player reaches it: the bathroom's sink opens it,
// two fingers hold both dirty paws under the running tap, and the home
// button returns to the bathroom with the HUD, the wash counted and dated.
#include "tests/e2e/e2e.hpp"

// The tests drive the close-up with scripted taps and numbered touches, then judge it by the alpha
// or presence of each paw's dirt node. The first enters from the bathroom, washes both paws and
// follows the result back into the room and the save; the second starts in the close-up and washes
// with one finger for a screenshot.
class Sink : public e2e::Case {};

TEST_F(Sink, BothPawsWashedUnderTheTapAndHomeToTheBathroom) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}}, {{"wc", 10}, {"health", 90}});
  const std::string during = file("during.json");
  // Fingers 1 and 2 move in the same frames, from x 140 and 340 to 215 and 265, which is 25 either
  // side of the tap touched at x 240. They stay down until 310, so the report at 300 catches the
  // paws still held there.
  e2e::Outcome r = play("at 0 wait-scene home_bathroom 900\n"
                        "at 20 tap 215 200\n"
                        "at 21 wait-scene sink_scene 120\n"
                        "at 40 tap 240 59\n"
                        "at 50 touch began 140 250 1\n"
                        "at 50 touch began 340 250 2\n"
                        "at 52 touch moved 180 250 1\n"
                        "at 52 touch moved 300 250 2\n"
                        "at 54 touch moved 215 250 1\n"
                        "at 54 touch moved 265 250 2\n"
                        "at 300 report " + during + "\n"
                        "at 310 touch ended 215 250 1\n"
                        "at 310 touch ended 265 250 2\n"
                        "at 330 tap 25 25\n"
                        "at 331 wait-scene home_bathroom 120\n"
                        "at 360 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json d = e2e::read_json(during);
  EXPECT_EQ(d["scene"]["current"], "sink_scene");
  EXPECT_LT(e2e::node(d, "left_hand_group_dirt")["alpha"].get<double>(), 0.01) << "the left paw is clean";
  // A node without an alpha reads as 1.0 and so fails as dirty.
  EXPECT_LT(e2e::node(d, "right_hand_group_dirt").value("alpha", 1.0), 0.01) << "the right paw is clean";
  EXPECT_EQ(r.report["scene"]["current"], "home_bathroom");
  EXPECT_TRUE(e2e::node(d, "button_next").is_null()) << "no HUD over the close-up";
  EXPECT_TRUE(e2e::node(r.report, "button_next").is_object()) << "the bathroom shows the HUD again";
  const e2e::Json saved = saved_game();
  EXPECT_TRUE(saved["game"]["sink_last_wash"].is_number()) << "the full wash is dated";
  // Strictly above the saved 90, so health that merely stayed level fails.
  EXPECT_GT(e2e::stat(r.report, "health"), 90) << "hands_washed reached the store";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

TEST_F(Sink, APictureOfTheDirtyPawsUnderTheRunningTap) {
  save_game({{"tutorial_mode", false}, {"room", "home_bathroom"}});
  const std::string shot = file("sink.png");
  // Finger 1 is let go after the screenshot, so the picture has it still down; no finger touches
  // the other paw.
  e2e::Outcome r = play("at 0 wait-scene sink_scene 900\n"
                        "at 10 tap 240 59\n"
                        "at 20 touch began 140 250 1\n"
                        "at 22 touch moved 215 250 1\n"
                        "at 40 screenshot " + shot + "\n"
                        "at 41 touch ended 215 250 1\n"
                        "at 50 quit\n", "--scene sink_scene", true);
  ASSERT_EQ(r.status, 0) << r.output;
  // Either splash node is enough.
  EXPECT_TRUE(e2e::node(r.report, "water_splash_1").is_object() || e2e::node(r.report, "water_splash_2").is_object())
      << "the tap runs";
  EXPECT_TRUE(e2e::node(r.report, "right_hand_group_dirt").is_object()) << "a paw still dirty";
  // A missing file fails too, since file_size throws for it.
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}
