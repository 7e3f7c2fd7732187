// The runner as a player finds it: a sleeping pet's dream bubble leads onto
// the roofs; a few jumps, then a fall between the houses ends the round; the
// result's home button goes back to the bedroom, with the coins of the
// runner's row paid and the sleep need risen while it ran.
#include "tests/e2e/e2e.hpp"

namespace {
using Json = e2e::Json;
constexpr const char* kRunnerBed = "100 160";
}  // namespace

class Runner : public e2e::Case {};

TEST_F(Runner, ADreamFromTheBedroomRunsJumpsFallsAndReturnsToTheBedroom) {
  save_game({{"tutorial_mode", false}, {"room", "home_bedroom"}, {"bedroom_window_cover", 54}},
            {{"sleep", 40}, {"wc", 10}, {"health", 90}, {"food", 90}, {"level", 20}, {"coins", 100}});
  const std::string run = file("run.json"), over = file("over.json"), home = file("home.json");
  // With this seed the first dream is the runner.
  e2e::Outcome r = play(std::string("at 0 wait-scene home_bedroom 900\n"
                                    "at 10 tap ") + kRunnerBed + "\n" +
                        "at 620 tap-node speech_bubble\n"
                        "at 630 wait-scene minigame_runner 300\n"
                        "at 700 tap 300 80\n"
                        "at 710 tap 300 80\n"
                        "at 760 report " + run + "\n"
                        "at 800 tap 300 80\n"
                        // Left alone the pet runs off a roof into a gap before long.
                        "at 2400 report " + over + "\n"
                        "at 2410 tap-node over_home\n"
                        "at 2420 wait-scene home_bedroom 300\n"
                        "at 2440 report " + home + "\n"
                        "at 2450 quit\n",
                        "--seed 4");
  ASSERT_EQ(r.status, 0) << r.tail();
  const Json a = e2e::read_json(run);
  EXPECT_EQ(a["scene"]["previous"], "home_bedroom");
  for (const char* n : {"house1", "house2", "rat", "bg_gradient_1", "moon", "cat"})
    EXPECT_TRUE(e2e::node(a, n).is_object()) << n;
  const Json o = e2e::read_json(over);
  EXPECT_FALSE(e2e::node(o, "over_home").is_null()) << "the round ended with its result";
  EXPECT_TRUE(e2e::node(o, "over_restart").is_null()) << "the runner offers no restart";
  // The result pays the score times the runner's 0.5 per hundred, rounded down.
  const std::string shown = e2e::node(o, "end_score").value("text", Json("")).get<std::string>();
  ASSERT_FALSE(shown.empty()) << e2e::node(o, "end_score").dump();
  const int score = std::stoi(shown);
  const Json h = e2e::read_json(home);
  EXPECT_EQ(e2e::stat(h, "coins"), 100 + score * 5 / 1000) << "score " << score;
  EXPECT_EQ(h["scene"]["previous"], "minigame_runner");
  EXPECT_GT(e2e::stat(h, "sleep"), e2e::stat(a, "sleep")) << "the needs ran in the runner's mode";
  EXPECT_EQ(r.report["scene"]["current"], "home_bedroom");
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
