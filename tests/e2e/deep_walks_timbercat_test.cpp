// Timbercat climbed as a child plays it: each screen of the tree read from
// a run that climbs the screens below it, and every height jumped to on the
// side of its good branch, through the seven levels (the clocks grow rarer,
// the broken branches come) and past the darkening skies into the night,
// with the stars out, and a pause longer than the time bar on the way. Then
// a jump onto a broken branch and a fall, a continue paid with a diamond, a
// few heights more, the time bar left to run out, the offer too, and the
// results; their restart deals a second climb, ended by a jump to the empty
// side.
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using e2e::Json;
using e2e::Script;

constexpr int kHeights = 24;  // of one screen of the tree

// What one screen of the tree shows: the good side of each height ('L' or
// 'R', heights 1 to 24), and the heights with a clock still to take and
// with a broken branch.
struct TreeScreen {
  std::string sides;
  std::vector<int> clocks;
  std::set<int> broken;
};

// The number after `prefix` in a node's name, or 0 when it is not a name of
// that kind ("branch_12": 12; "branch_clock_12" is no "branch_").
int height_of(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return 0;
  return std::stoi(name.substr(prefix.size()));
}

// Screen k of a report (null sides when it is not alive): each branch hangs
// from its screen's node, on the trunk's left or right.
TreeScreen screen_of(const Json& seen, int k) {
  TreeScreen t;
  std::string sides(kHeights, '?');
  const Json& nodes = seen["nodes"];
  const std::string screen = "bg_screen" + std::to_string(k);
  for (const auto& n : nodes) {
    if (!n["parent"].is_number() || nodes[n["parent"].get<std::size_t>()].value("name", "") != screen) continue;
    const std::string name = n.value("name", std::string());
    const float middle = n["x"].get<float>() + n["width"].get<float>() / 2;
    if (int h = height_of(name, "branch_"); h >= 1 && h <= kHeights) sides[h - 1] = middle > 240 ? 'R' : 'L';
    if (int h = height_of(name, "branch_clock_")) t.clocks.push_back(h);
    if (int h = height_of(name, "branch_broken_")) t.broken.insert(h);
  }
  if (sides.find('?') == std::string::npos) t.sides = sides;
  return t;
}

// A jump to the left or the right half, 8 frames after the last.
void jump(Script& s, char side) { s.at(8, std::string("tap ") + (side == 'R' ? "380" : "100") + " 200"); }
char other(char side) { return side == 'R' ? 'L' : 'R'; }

using e2e::node_text;

class DeepWalkTimbercat : public DeepWalk {
 protected:
  const std::string args = "--seed 5 --scene minigame_timbercat";
  // Diamonds for a continue.
  void fresh_home() override {
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 5}});
  }
  // Climbs screens `first` to `last` whole, each read by a probe just
  // before the pet climbs onto it, and returns them as they were read.
  std::vector<TreeScreen> climb(Script& s, int first, int last) {
    std::vector<TreeScreen> read;
    for (int k = first; k <= last; ++k) {
      SCOPED_TRACE("screen " + std::to_string(k));
      const Json seen = seen_after(s, args);
      if (seen.is_null()) return {};
      TreeScreen t = screen_of(seen, k);
      EXPECT_EQ(t.sides.size(), static_cast<std::size_t>(kHeights)) << "the screen ahead is not built whole";
      if (t.sides.empty()) return {};
      for (char side : t.sides) jump(s, side);
      read.push_back(t);
    }
    return read;
  }
};

TEST_F(DeepWalkTimbercat, SevenLevelsIntoTheNightAContinueATimeOutAndASecondClimb) {
  Script s;
  s.text = "at 0 wait-scene minigame_timbercat 900\n";
  s.at(40, "");
  // Eight screens, 192 heights: the level rises every 25 points to the
  // seventh at 150, and the screens built from then on take its row.
  constexpr int kScreens = 8;
  std::vector<TreeScreen> tree = climb(s, 1, 4);
  ASSERT_EQ(tree.size(), 4u);
  // A pause longer than the time bar, at night: the bar waits with the game.
  s.at(8, "tap-node pause_button");
  s.at(720, "report " + file("paused.json"));
  s.at(0, "tap-node pause_resume");
  s.at(30, "");
  const std::vector<TreeScreen> above = climb(s, 5, kScreens - 1);
  ASSERT_EQ(above.size(), static_cast<std::size_t>(kScreens - 5));
  tree.insert(tree.end(), above.begin(), above.end());
  const Json before_last = seen_after(s, args);
  ASSERT_FALSE(before_last.is_null());
  const TreeScreen last = screen_of(before_last, kScreens);
  ASSERT_EQ(last.sides.size(), static_cast<std::size_t>(kHeights));
  // The first screens are built at the first level: no broken branch, a
  // clock on every seventh height; the last, at the seventh: a clock on
  // every thirteenth, and broken branches.
  EXPECT_EQ(tree[0].clocks, (std::vector<int>{7, 14, 21}));
  EXPECT_TRUE(tree[0].broken.empty() && tree[1].broken.empty());
  ASSERT_GE(last.clocks.size(), 1u);
  for (std::size_t i = 1; i < last.clocks.size(); ++i) EXPECT_EQ(last.clocks[i] - last.clocks[i - 1], 13);
  EXPECT_FALSE(last.broken.empty());
  // Where the pet will jump onto a broken branch: a height of the last
  // screen with two more heights above it on that screen.
  int fall_at = 0;
  for (int h : last.broken)
    if (h > 1 && h + 2 <= kHeights && !fall_at) fall_at = h;
  ASSERT_GT(fall_at, 0) << "no broken branch to fall from";
  for (int h = 1; h < fall_at; ++h) jump(s, last.sides[h - 1]);
  const int climbed = (kScreens - 1) * kHeights + fall_at - 1;
  s.at(10, "report " + file("night.json"));

  // Onto the broken branch: it falls with the pet; a diamond buys a
  // continue, the pet stands on the good branch of that height, climbs two
  // more and then waits until the time runs out.
  jump(s, other(last.sides[fall_at - 1]));
  s.at(1, "wait-node cnt_price_button 900");
  s.at(30, "report " + file("offer.json"));
  s.at(0, "tap-node cnt_price_button");
  s.at(40, "");
  jump(s, last.sides[fall_at]);
  jump(s, last.sides[fall_at + 1]);
  s.at(10, "report " + file("continued.json"));
  s.at(1, "wait-node cnt_price_button 900");  // the bar ran out
  s.at(1, "wait-node over_restart 900");      // and the offer's clock
  s.at(60, "report " + file("results.json"));
  s.at(0, "tap-node over_restart");
  s.at(1, "wait-scene minigame_level_restart 300");  // the round is dealt anew
  s.at(1, "wait-scene minigame_timbercat 900");
  s.at(40, "");

  // The second climb: a screen and a bit, then the empty side.
  const std::vector<TreeScreen> again = climb(s, 1, 1);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].sides, tree[0].sides) << "the restart grew another tree";
  const Json second = seen_after(s, args);
  ASSERT_FALSE(second.is_null());
  const TreeScreen next = screen_of(second, 2);
  ASSERT_EQ(next.sides.size(), static_cast<std::size_t>(kHeights));
  for (int h = 1; h <= 6; ++h) jump(s, next.sides[h - 1]);
  int empty_at = 7;
  while (next.broken.count(empty_at)) ++empty_at;
  for (int h = 7; h < empty_at; ++h) jump(s, next.sides[h - 1]);
  jump(s, other(next.sides[empty_at - 1]));
  s.at(1, "wait-node over_restart 900");
  s.at(60, "report " + file("results2.json"));
  s.at(1, "quit");

  fresh_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("paused.json")), "pause_group").is_object());
  const Json night = e2e::read_json(file("night.json"));
  EXPECT_EQ(node_text(night, "score_text"), std::to_string(climbed));
  EXPECT_GT(e2e::node(night, "stars").value("alpha", 0.0), 0.5) << "the stars are out";
  EXPECT_TRUE(e2e::node(night, "bg_screen" + std::to_string(kScreens)).is_object());
  EXPECT_TRUE(e2e::node(night, "bg_screen" + std::to_string(kScreens - 2)).is_null()) << "the screens below are gone";
  EXPECT_TRUE(e2e::node(e2e::read_json(file("offer.json")), "cnt_price_button").is_object());
  const Json continued = e2e::read_json(file("continued.json"));
  EXPECT_EQ(node_text(continued, "score_text"), std::to_string(climbed + 2)) << "the missed height scores nothing";
  EXPECT_LT(e2e::stat(continued, "diamonds"), 5) << "the continue was paid for";
  const Json results = e2e::read_json(file("results.json"));
  EXPECT_EQ(node_text(results, "end_score"), std::to_string(climbed + 2));
  const Json results2 = e2e::read_json(file("results2.json"));
  EXPECT_EQ(node_text(results2, "end_score"), std::to_string(kHeights + empty_at - 1));
  EXPECT_EQ(node_text(results2, "end_hiscore"), std::to_string(climbed + 2));
  expect_whole(r);
}

}  // namespace
