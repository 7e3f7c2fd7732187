// A rat in the living room as a player meets it: two minutes into a game,
// back from the kitchen, a rat runs in (the seed fixes when and where); three
// taps stun it, it is carried up by the tail and dropped, and it runs off.
// The finger aims at the rat wherever the round put it.
#include "tests/e2e/e2e.hpp"

class Rat : public e2e::Case {};

TEST_F(Rat, ThreeTapsStunItAndItIsCarriedByTheTailAndDropped) {
  save_game({{"tutorial_mode", false}}, {{"fun", 60}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
  const std::string stunned = file("stunned.json"), carried = file("carried.json"), dropped = file("dropped.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 7300 tap-node button_next\n"
                        "at 7340 tap-node button_prev\n"
                        "at 7760 tap-node rat\n"
                        "at 7770 tap-node rat\n"
                        "at 7780 tap-node rat\n"
                        "at 7788 report " + stunned + "\n"
                        "at 7790 touch began node rat\n"
                        "at 7792 touch moved node rat 0 -32\n"
                        "at 7794 touch moved node rat 0 -60\n"
                        "at 7798 report " + carried + "\n"
                        "at 7800 touch ended node rat\n"
                        "at 7819 report " + dropped + "\n"
                        "at 7850 quit\n",
                        "--seed 1");
  ASSERT_EQ(r.status, 0) << r.output;
  const e2e::Json s = e2e::node(e2e::read_json(stunned), "rat");
  ASSERT_TRUE(s.is_object()) << "a rat ran into the living room";
  const e2e::Json c = e2e::node(e2e::read_json(carried), "rat");
  ASSERT_TRUE(c.is_object());
  EXPECT_LT(c["y"].get<double>(), s["y"].get<double>() - 40) << "lifted by the tail";
  const e2e::Json d = e2e::node(e2e::read_json(dropped), "rat");
  ASSERT_TRUE(d.is_object());
  EXPECT_GT(d["y"].get<double>(), c["y"].get<double>() + 40) << "dropped back to its line";
  EXPECT_TRUE(e2e::node(r.report, "rat").is_null()) << "and it ran out of the room";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
