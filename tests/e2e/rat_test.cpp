// A rat in the living room as a player meets it: two minutes into a game,
// back from the kitchen, a rat may run in (one room build in two brings one);
// three taps stun it, it is carried up by the tail and dropped, and it runs off.
// A child who wants a rat goes to the kitchen and back until one comes: each
// try here is one such game, and the case plays the first one a rat came to,
// whatever the draws before it were. The finger aims at the rat wherever it is.
#include "tests/e2e/e2e.hpp"

class Rat : public e2e::Case {};

TEST_F(Rat, ThreeTapsStunItAndItIsCarriedByTheTailAndDropped) {
  const std::string stunned = file("stunned.json"), carried = file("carried.json"), dropped = file("dropped.json");
  // The rat comes 3 to 6 s after the room is built, from 50 points beyond an edge; a second later it is well inside.
  const std::string script = "at 0 wait-scene home_livingroom 900\n"
                             "at 7300 tap-node button_next\n"
                             "at 7340 tap-node button_prev\n"
                             "at 7341 wait-node rat 480\n"
                             "at 7401 tap-node rat\n"
                             "at 7411 tap-node rat\n"
                             "at 7421 tap-node rat\n"
                             "at 7429 report " + stunned + "\n"
                             "at 7431 touch began node rat\n"
                             "at 7433 touch moved node rat 0 -32\n"
                             "at 7435 touch moved node rat 0 -60\n"
                             "at 7439 report " + carried + "\n"
                             "at 7441 touch ended node rat\n"
                             "at 7460 report " + dropped + "\n"
                             "at 7491 quit\n";
  e2e::Outcome r;
  int tries = 0;
  for (int seed = 1; seed <= 24; ++seed) {
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"fun", 60}, {"food", 90}, {"wc", 10}, {"health", 100}, {"sleep", 90}});
    r = play(script, "--seed " + std::to_string(seed));
    ++tries;
    if (r.status == 0 || r.output.find("node 'rat' was not shown within") == std::string::npos) break;
  }
  ASSERT_EQ(r.status, 0) << tries << " tries; " << r.output;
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
