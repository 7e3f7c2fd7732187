// The hint hand a launch link puts over an item of the interface: it clicks
// there with its tap circle until the player touches it.
#include "tests/e2e/e2e.hpp"

namespace {

using Json = nlohmann::json;

class HintHand : public e2e::Case {};

TEST_F(HintHand, ALinksHandClicksOverTheItemUntilTouched) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  const std::string down = file("down.json"), up = file("up.json"), gone = file("gone.json");
  // One click lasts 1300 ms: pressed at 650 ms, raised again at 1300 ms.
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 120 report " + up + "\n"
                        "at 150 report " + down + "\n"
                        "at 200 tap-node hand\n"
                        "at 230 report " + gone + "\n"
                        "at 240 quit\n",
                        "--url 'pomsi://open?scene=livingroom&action=hint&ui=1&item=button_games'");
  ASSERT_EQ(r.status, 0) << r.tail();
  for (const std::string& f : {up, down}) {
    const Json report = e2e::read_json(f);
    const Json hand = e2e::node(report, "hand");
    ASSERT_TRUE(hand.is_object()) << f;
    EXPECT_GT(hand["alpha"].get<double>(), 0.9) << f << ": the hand shows while it clicks";
    EXPECT_TRUE(e2e::node(report, "hint").is_object()) << f;
  }
  EXPECT_FALSE(e2e::node(e2e::read_json(gone), "hand").is_object()) << "a touch on the hand takes it away";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}

}  // namespace
