// Paint past its five set grids into the later ones, whose sizes are drawn
// up to six by five heads: each grid read by a probe run that clears the
// grids before it, its second-colour heads tapped, then the time bar runs
// out to the results and the restart deals a new round.
#include <algorithm>
#include <string>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/paint_play.hpp"

namespace {

int heads_of(const e2e::Json& seen) {
  return static_cast<int>(std::count_if(seen["nodes"].begin(), seen["nodes"].end(), [](const e2e::Json& n) {
    return n.value("name", "").rfind("cat_obj_", 0) == 0;
  }));
}

}  // namespace

class DeepWalkPaint : public DeepWalk {};

TEST_F(DeepWalkPaint, TwelveGridsThenTheTimeRunsOutAndARestart) {
  const std::string args = "--seed 9 --scene minigame_paint";
  e2e::Script s;
  s.text = "at 0 wait-scene minigame_paint 900\n";
  s.at(40, "");
  int largest = 0;
  for (int grid = 1; grid <= 12; ++grid) {
    SCOPED_TRACE("grid " + std::to_string(grid));
    const e2e::Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    const auto heads = paint_play::second_colour_heads(seen);
    ASSERT_FALSE(heads.empty());
    largest = std::max(largest, heads_of(seen));
    for (const auto& name : heads) s.at(4, "tap-node " + name);
    s.at(30, "");  // the next grid pops in
  }
  s.at(0, "report " + file("cleared.json"));
  // The time bar, then the continue offer, run out.
  const e2e::Outcome r = results_and_again(s, args, 1800, 120);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_GE(largest, 20) << "the later grids reach past the fifth's size";
  const int score = score_shown(e2e::read_json(file("cleared.json")));
  EXPECT_GE(score, 5 * (4 + 6 + 8 + 12 + 20));
  EXPECT_TRUE(e2e::node(e2e::read_json(file("over.json")), "over_group").is_object());
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_paint", 0.0), score);
  const e2e::Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(again["scene"]["current"], "minigame_paint");
  EXPECT_GT(heads_of(again), 0) << "a new grid";
  EXPECT_EQ(score_shown(again), 0);
  expect_whole(r);
}
