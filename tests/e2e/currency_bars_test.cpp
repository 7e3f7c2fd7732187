// The coin and diamond counters at the HUD's top right as a player meets
// them: both open the currency exchange, again after it closed, and the
// counters do nothing while it is open.
#include <fstream>

#include "tests/e2e/e2e.hpp"

namespace {

int lines_with(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

}  // namespace

class CurrencyBars : public e2e::Case {};

TEST_F(CurrencyBars, EachCounterOpensTheExchangeEveryTimeButNotOverIt) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}}, {{"coins", 1000}, {"diamonds", 7}});
  const std::string first = file("first.json"), closed = file("closed.json"), second = file("second.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 20 tap-node coins_display\n"
                        "at 30 wait-scene shop_inapps 300\n"
                        "at 80 report " + first + "\n"
                        // Over the open exchange a counter's tap is not taken.
                        "at 90 tap-node diamonds_display\n"
                        "at 150 tap-node button_close\n"
                        "at 250 report " + closed + "\n"
                        "at 260 tap-node diamonds_display\n"
                        "at 270 wait-scene shop_inapps 300\n"
                        "at 320 report " + second + "\n"
                        "at 330 quit\n");
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json a = e2e::read_json(first);
  EXPECT_EQ(a["scene"]["overlay"], "shop_inapps");
  EXPECT_TRUE(e2e::node(a, "diamonds_display").is_object()) << "the counters stay in sight over the exchange";
  EXPECT_EQ(e2e::read_json(closed)["scene"]["overlay"], "");
  const e2e::Json s = e2e::read_json(second);
  EXPECT_EQ(s["scene"]["overlay"], "shop_inapps") << "the diamonds counter opens it after it was closed";
  EXPECT_EQ(s["scene"]["current"], "home_livingroom");
  const std::string analytics = file("documents/analytics.jsonl");
  EXPECT_EQ(lines_with(analytics, "\"shop_coins_click\""), 1);
  EXPECT_EQ(lines_with(analytics, "\"shop_diamonds_click\""), 1) << "only the tap after the exchange closed";
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty());
}
