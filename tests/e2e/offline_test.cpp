// Time away from the game: a suspended game that is resumed two hours later
// catches the needs up for the time away, and says so in the saved record.
#include <fstream>

#include "tests/e2e/e2e.hpp"

namespace {

class Offline : public e2e::Case {};

TEST_F(Offline, TwoHoursAwayBetweenSuspendAndResumeCatchTheNeedsUp) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}},
            {{"food", 90}, {"fun", 90}, {"sleep", 90}, {"wc", 10}, {"health", 100}});
  const std::string before = file("before.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 10 report " + before + "\n"
                        "at 11 suspend\n"
                        "at 12 clock +7200\n"
                        "at 13 resume\n"
                        "at 20 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  e2e::Json b = e2e::Json::parse(std::ifstream(before), nullptr, false);
  ASSERT_TRUE(b.is_object());
  const e2e::Json& was = b["record"]["stats"];
  const e2e::Json& now = r.report["record"]["stats"];
  // Time away counts as sleep: hunger and the litter tray grow, tiredness goes.
  EXPECT_LT(now["food"].get<double>(), was["food"].get<double>() - 5);
  EXPECT_GT(now["wc"].get<double>(), was["wc"].get<double>() + 5);
  EXPECT_GT(now["sleep"].get<double>(), was["sleep"].get<double>());
  EXPECT_TRUE(r.report["record"]["game"]["suspend_time"].is_null());
  // What the player comes back to next time is the caught-up record.
  e2e::Json saved = saved_game();
  ASSERT_TRUE(saved.is_object());
  EXPECT_DOUBLE_EQ(saved["stats"]["food"].get<double>(), now["food"].get<double>());
}

TEST_F(Offline, WithoutTheClockStepASuspendAndResumeChangeNoNeed) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"food", 90}, {"wc", 10}});
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 11 suspend\n"
                        "at 13 resume\n"
                        "at 20 quit\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NEAR(e2e::stat(r.report, "food"), 90, 0.5);
  EXPECT_NEAR(e2e::stat(r.report, "wc"), 10, 0.5);
}

}  // namespace
