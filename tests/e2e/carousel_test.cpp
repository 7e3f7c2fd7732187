// The more-games carousel on its developer screen, as a developer starts
// the game: a fresh home and no games server, so the shipped list fills the
// row after its ten seconds of checks; a drag lets the row coast on after
// the finger lifts.
#include "tests/e2e/e2e.hpp"

namespace {

class Carousel : public e2e::Case {
 protected:
  static float centre_x(const e2e::Json& report, const std::string& name) {
    const e2e::Json n = e2e::node(report, name);
    return n.is_object() ? n["x"].get<float>() + n["width"].get<float>() / 2 : -1e9f;
  }
};

TEST_F(Carousel, TheDeveloperScreenShowsTheShippedGamesAndADragCoasts) {
  const e2e::Outcome refused = play("at 10 quit\n", "--scene crosspromo_test");
  EXPECT_EQ(refused.status, 2) << "not a player's screen";
  clear_home();

  const std::string shown = file("shown.json"), lifted = file("lifted.json");
  // The row stands across the middle: the first slide's centre is at the
  // screen's centre (240), 130 points high, anchored 72 % down.
  const e2e::Outcome r = play("at 0 wait-scene crosspromo_test 900\n"
                              "at 1 wait-node crosspromo_slide_8 3000\n"
                              "at 2 report " + shown + "\n"
                              "at 3 drag 240 140 140 140 5\n"
                              "at 10 report " + lifted + "\n"
                              "at 120 quit\n",
                              "--developer --scene crosspromo_test");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json before = e2e::read_json(shown), after_lift = e2e::read_json(lifted);
  EXPECT_EQ(r.report["scene"]["current"], "crosspromo_test");
  EXPECT_NEAR(centre_x(before, "crosspromo_slide_1"), 240, 0.5);
  EXPECT_TRUE(e2e::node(before, "crosspromo_test_carousel").is_object());
  EXPECT_TRUE(e2e::node(before, "crosspromo_loading").is_null());
  for (int i = 2; i <= 8; ++i)
    EXPECT_GT(centre_x(before, "crosspromo_slide_" + std::to_string(i)),
              centre_x(before, "crosspromo_slide_" + std::to_string(i - 1)));
  // Moved with the finger, then on by itself.
  const float at_lift = centre_x(after_lift, "crosspromo_slide_1");
  const float at_end = centre_x(r.report, "crosspromo_slide_1");
  EXPECT_LT(at_lift, 240 - 100);
  EXPECT_LT(at_end, at_lift - 20) << "the row coasted after the finger lifted";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.report["log"].dump();
}

// The screen has no button to leave by; the back key (and the developer's
// "q") leaves it for the living room, and the game runs on.
TEST_F(Carousel, TheBackKeyLeavesTheDeveloperScreen) {
  for (const char* key : {"back", "q"}) {
    SCOPED_TRACE(key);
    clear_home();
    const e2e::Outcome r = play(std::string("at 0 wait-scene crosspromo_test 900\n"
                                            "at 20 key ") + key + "\n"
                                "at 21 wait-scene home_livingroom 300\n"
                                "at 60 quit\n",
                                "--developer --scene crosspromo_test");
    ASSERT_EQ(r.status, 0) << r.tail();
    EXPECT_EQ(r.report["scene"]["previous"], "crosspromo_test");
  }
}

}  // namespace
