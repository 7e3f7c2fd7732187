// Stick hero walked as a child plays it, tower after tower: each gap read
// from a run that plays the crossings before it, the stick held just long
// enough for the middle of the next top, and a jump under every star. Past
// the first towers (kinds 1, 2 and 4 only) to the narrow ones, then a stick
// held far too long, a continue paid with a diamond, the same gap crossed
// again, a stick let go at once, the offer left to run out and the results;
// their restart deals a second round, walked a few towers and ended the
// same way.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using e2e::Json;
using e2e::Script;

// The tower kinds by their picture's width: where the landable top starts
// past the picture's left edge, and how wide it is.
struct Kind {
  int kind, width, start, top;
};
constexpr Kind kKinds[] = {{1, 67, 4, 58}, {2, 173, 44, 70}, {3, 48, 4, 38}, {4, 100, 15, 73}, {5, 30, 3, 22}};

constexpr float kHeroX = 80;

// The gap ahead of the hero, as a report shows it between crossings.
struct Gap {
  Kind kind{};
  float left = 0;              // the next tower's left edge
  std::optional<float> star;   // the middle of the star over the gap
};

// The number a node's name ends in ("stick_tower_12": 12).
int number_of(const Json& n, const std::string& prefix) {
  const std::string name = n.value("name", std::string());
  return name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + prefix.size()) : 0;
}

// The newest tower and the newest star of a report.
std::optional<Gap> gap_ahead(const Json& seen) {
  Json tower, star;
  for (const auto& n : seen["nodes"]) {
    if (number_of(n, "stick_tower_") > (tower.is_null() ? 0 : number_of(tower, "stick_tower_"))) tower = n;
    if (number_of(n, "star_") > (star.is_null() ? 0 : number_of(star, "star_"))) star = n;
  }
  if (tower.is_null()) return std::nullopt;
  Gap g;
  g.left = tower["x"].get<float>();
  const int width = static_cast<int>(std::lround(tower["width"].get<double>()));
  const auto* k = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) { return k.width == width; });
  if (k == std::end(kKinds)) return std::nullopt;
  g.kind = *k;
  if (star.is_object()) {
    const float x = star["x"].get<float>() + star["width"].get<float>() / 2;
    if (x > kHeroX && x < g.left + g.kind.start) g.star = x;
  }
  return g;
}

// The frames a stick is held to reach `length`: it starts 4 high and grows
// 2 points a frame.
int hold_for(float length) { return std::max(1, static_cast<int>(std::lround((length - 4) / 2))); }

// One crossing from a ready hero: the stick held for the middle of the next
// top, a tap that jumps when the hero is under the star, and the frames of
// the fall, the walk and the scroll after it. Returns whether it jumped.
bool cross(Script& s, const Gap& g) {
  const float gap = g.left - kHeroX;
  s.at(1, "touch began 240 160");
  s.at(hold_for(gap + g.kind.start + g.kind.top / 2.f), "touch ended 240 160");
  // The stick falls in 30 frames; the hero then walks to 8 points short of
  // the top's right end, 3 ms for each point of that x.
  const float target = g.left + g.kind.start + g.kind.top - 8;
  const float walk = target * 3 / 1000 * 60;
  long after = 30 + static_cast<long>(std::ceil(walk)) + 40;
  bool jumped = false;
  if (g.star) {
    // The jump tops out 125 ms (7.5 frames) after the tap.
    const long tap = std::lround(30 + (*g.star - kHeroX) / (target - kHeroX) * walk - 7.5);
    s.at(tap, "tap 240 160");
    after -= tap;
    jumped = true;
  }
  s.at(after, "");
  return jumped;
}

// A stick held `frames` and the fall after it, up to the continue offer.
void fall(Script& s, int frames) {
  s.at(1, "touch began 240 160");
  s.at(frames, "touch ended 240 160");
  s.at(1, "wait-node cnt_price_button 900");
  s.at(60, "");
}

std::string score_of(const Json& seen) { return e2e::node(seen, "score_text").value("text", std::string()); }

class DeepWalkStickHero : public DeepWalk {
 protected:
  const std::string args = "--seed 5 --scene minigame_stick_hero";
  // Diamonds for a continue.
  void fresh_home() override {
    clear_home();
    save_game({{"tutorial_mode", false}}, {{"coins", 100}, {"level", 20}, {"diamonds", 5}});
  }
  // Crosses `towers` gaps, each read by a probe; the score the round then
  // shows counts the crossings and the stars.
  void walk(Script& s, int towers, int& score, std::set<int>& kinds) {
    for (int t = 1; t <= towers; ++t) {
      SCOPED_TRACE("tower " + std::to_string(t));
      const Json seen = seen_after(s, args);
      ASSERT_FALSE(seen.is_null());
      EXPECT_EQ(score_of(seen), std::to_string(score)) << "a crossing or a star went uncounted";
      const auto g = gap_ahead(seen);
      ASSERT_TRUE(g) << "no tower ahead";
      kinds.insert(g->kind.kind);
      score += 1 + (cross(s, *g) ? 1 : 0);
    }
  }
};

TEST_F(DeepWalkStickHero, TowerAfterTowerToTheNarrowOnesAContinueAndASecondRound) {
  Script s;
  s.text = "at 0 wait-scene minigame_stick_hero 900\n";
  s.at(30, "");
  int score = 0;
  std::set<int> kinds;
  walk(s, 20, score, kinds);
  if (HasFatalFailure()) return;
  EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5})) << "every kind of tower on the way";
  EXPECT_GT(score, 20) << "stars were collected";
  s.at(0, "report " + file("twenty.json"));

  // A stick held to its longest overshoots; a diamond buys a continue and
  // the hero tries the same gap again.
  const Json before = seen_after(s, args);
  const auto g = gap_ahead(before);
  ASSERT_TRUE(g);
  fall(s, 200);
  s.at(0, "report " + file("offer.json"));
  s.at(0, "tap-node cnt_price_button");
  s.at(60, "");
  score += 1 + (cross(s, *g) ? 1 : 0);
  s.at(0, "report " + file("again.json"));
  // A stick let go at once falls short; the second offer runs out.
  fall(s, 1);
  s.at(1, "wait-node over_restart 900");  // the offer's clock runs out
  s.at(60, "report " + file("results.json"));
  s.at(0, "tap-node over_restart");
  s.at(1, "wait-scene minigame_level_restart 300");  // the round is dealt anew
  s.at(1, "wait-scene minigame_stick_hero 900");
  s.at(30, "");
  int second = 0;
  std::set<int> second_kinds;
  walk(s, 3, second, second_kinds);
  if (HasFatalFailure()) return;
  fall(s, 1);
  s.at(1, "wait-node over_restart 900");  // the offer's clock runs out
  s.at(60, "report " + file("results2.json"));
  s.at(1, "quit");

  fresh_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_TRUE(e2e::node(e2e::read_json(file("offer.json")), "cnt_price_button").is_object());
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(score_of(again), std::to_string(score)) << "the gap was crossed after the continue";
  EXPECT_LT(e2e::stat(again, "diamonds"), 5) << "the continue was paid for";
  const Json results = e2e::read_json(file("results.json"));
  EXPECT_EQ(e2e::node(results, "end_score").value("text", std::string()), std::to_string(score));
  const Json results2 = e2e::read_json(file("results2.json"));
  EXPECT_EQ(e2e::node(results2, "end_score").value("text", std::string()), std::to_string(second));
  EXPECT_EQ(e2e::node(results2, "end_hiscore").value("text", std::string()), std::to_string(score));
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_stick_hero", 0.0), score);
  expect_whole(r);
}

}  // namespace
