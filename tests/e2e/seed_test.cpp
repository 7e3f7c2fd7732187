// --seed fixes every random draw: the same seed deals the same board, twice.
#include "tests/e2e/e2e.hpp"

namespace {

class Seed : public e2e::Case {};

// Where each shown node stands: what a deal changes.
e2e::Json layout(const e2e::Json& report) {
  e2e::Json out = e2e::Json::array();
  for (const auto& n : report["nodes"]) out.push_back({n["name"], n["x"], n["y"], n["text"]});
  return out;
}

TEST_F(Seed, TheSameSeedDealsTheSameBoard) {
  const std::string script = "at 0 wait-scene minigame_2048 900\nat 30 quit\n";
  auto first_start = [&](const std::string& seed) {
    clear_home();
    return play(script, "--scene minigame_2048 --seed " + seed);
  };
  e2e::Outcome a = first_start("5"), b = first_start("5"), c = first_start("6");
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  ASSERT_EQ(c.status, 0) << c.output;
  EXPECT_EQ(a.report["scene"]["current"], "minigame_2048");
  EXPECT_EQ(layout(a.report), layout(b.report));
  EXPECT_NE(layout(a.report), layout(c.report));
}

}  // namespace
