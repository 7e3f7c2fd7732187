// The salon on the town map as a player walks up to it: its colour strip
// scrolls through the spray bottle's window and its sign's arrows blink.
#include <cmath>
#include <utility>

#include "tests/e2e/e2e.hpp"

class TownDecorations : public e2e::Case {};

TEST_F(TownDecorations, WalkedToTheSalonItsStripScrollsAndItsSignBlinks) {
  save_game({{"tutorial_mode", false}, {"room", "home_livingroom"}});
  const std::string first = file("first.json"), later = file("later.json");
  e2e::Outcome r = play("at 0 wait-scene home_livingroom 900\n"
                        "at 30 tap-node button_world\n"
                        "at 40 wait-scene home_zorarerar 600\n"
                        "at 70 touch began 440 250\n"
                        "at 560 touch ended 440 250\n"
                        "at 660 report " + first + "\n"
                        "at 691 report " + later + "\n"
                        "at 691 screenshot " + file("salon.png") + "\n"
                        "at 700 quit\n",
                        "--seed 3", true);
  ASSERT_EQ(r.status, 0) << r.tail();
  const e2e::Json a = e2e::read_json(first), b = e2e::read_json(later);
  // The report lists what is shown, so the salon and its sign are in view.
  for (const char* n : {"hairdresser", "spray", "paralax_1", "paralax_2", "hairdresser_sign"})
    ASSERT_TRUE(e2e::node(a, n).is_object()) << n << " is not in view";
  auto at = [](const e2e::Json& rep, const char* n) {
    const e2e::Json& j = e2e::node(rep, n);
    return std::pair<float, float>{j.value("x", 0.f), j.value("y", 0.f)};
  };
  const auto [ax, ay] = at(a, "paralax_1");
  const auto [bx, by] = at(b, "paralax_1");
  EXPECT_GT(std::hypot(bx - ax, by - ay), 5) << "the strip moves while the salon is shown";
  const auto [cx, cy] = at(b, "paralax_2");
  EXPECT_NEAR(std::hypot(cx - bx, cy - by), 74, 0.5) << "the two strips follow each other without a gap";
  for (const char* arrow : {"arrow_lght_1", "arrow_lght_2"})
    EXPECT_NE(e2e::node(a, arrow).is_object(), e2e::node(b, arrow).is_object())
        << arrow << ": half a second later the other arrow is lit";
  EXPECT_TRUE(e2e::log_lines(r.report, "WARNING").empty()) << r.tail();
  EXPECT_TRUE(e2e::log_lines(r.report, "ERROR").empty()) << r.tail();
}
