// Pop balloons through its nine level rows: each stretch of the round is read
// by a probe run that plays the taps before it, and every balloon then in the
// sky that carries no bomb and floats clear of the bombs is tapped, its food
// caught as it falls. Past the last row's score the bombs are tapped until the
// lives are gone, the continue runs out to the results, and the restart deals
// a new round.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"

namespace {

using e2e::Json;
using e2e::Script;

// A balloon in the sky as the report shows it: its index, the centre of its
// touch circle, the circle's radius, and what it carries.
struct Balloon {
  std::string index;
  float x, y, r;
  bool bomb, food;
};

std::vector<Balloon> balloons_of(const Json& seen) {
  std::vector<Balloon> out;
  for (const Json& n : seen["nodes"]) {
    const std::string name = n.value("name", "");
    if (name.rfind("touch_circle", 0) != 0) continue;
    const std::string i = name.substr(12);
    const Json carried = e2e::node(seen, "food" + i), balloon = e2e::node(seen, "balloon" + i);
    const float w = n["width"].get<float>();
    // The bomb is the one sprite as wide as two thirds of its balloon (the
    // diamond star is under half as wide).
    const bool bomb = carried.is_object() && carried["kind"] == "sprite" && balloon.is_object() &&
                      carried["width"].get<float>() > 0.55f * balloon["width"].get<float>();
    out.push_back({i, n["x"].get<float>() + w / 2, n["y"].get<float>() + w / 2, w / 2, bomb, carried.is_object()});
  }
  return out;
}

bool in_sky(const Balloon& b) { return b.x > 20 && b.x < 460 && b.y > 60 && b.y < 300; }

}  // namespace

class DeepWalkPopBalloons : public DeepWalk {};

TEST_F(DeepWalkPopBalloons, EveryRowIsPlayedThenTheBombsEndTheRoundAndARestartDealsAnother) {
  const std::string args = "--seed 5 --scene minigame_pop_balloons";
  Script s;
  s.text = "at 0 wait-scene minigame_pop_balloons 900\n";
  s.at(120, "");
  std::set<std::string> tapped;
  bool bombs_seen = false;
  int score = 0;
  for (int probe = 0; probe < 120 && score <= 300; ++probe) {
    const Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    score = score_shown(seen);
    ASSERT_EQ(lives_left(seen), 3) << "a tap hit a bomb by frame " << s.frame;
    const long stretch_end = s.frame + 45;
    const auto sky = balloons_of(seen);
    for (const Balloon& b : sky) {
      bombs_seen = bombs_seen || b.bomb;
      if (b.bomb || !in_sky(b) || tapped.count(b.index)) continue;
      bool clear = true;
      for (const Balloon& o : sky)
        if (o.bomb && std::hypot(o.x - b.x, o.y - b.y) < b.r + o.r + 10) clear = false;
      if (!clear) continue;
      tapped.insert(b.index);
      s.at(3, "tap-node touch_circle" + b.index);
      if (b.food) s.at(5, "tap-node food" + b.index);  // caught as it falls
    }
    s.at(std::max(3L, stretch_end - s.frame), "");
  }
  ASSERT_GT(score, 300) << "the last row's score by frame " << s.frame;
  EXPECT_TRUE(bombs_seen);

  // The bombs, one a stretch, until the third life is gone.
  for (int probe = 0; probe < 60; ++probe) {
    const Json seen = seen_after(s, args);
    ASSERT_FALSE(seen.is_null());
    if (lives_left(seen) == 0) break;
    std::string bomb;
    for (const Balloon& b : balloons_of(seen))
      if (b.bomb && in_sky(b)) bomb = b.index;
    if (bomb.empty()) {
      s.at(20, "");
      continue;
    }
    s.at(2, "tap-node touch_circle" + bomb);
    s.at(100, "");
  }
  s.at(0, "wait-node continue_group 300");
  s.at(10, "report " + file("continue.json"));
  // No diamond to continue with: the countdown runs out.
  const e2e::Outcome r = results_and_again(s, args, 900, 240);
  ASSERT_EQ(r.status, 0) << r.tail();
  EXPECT_EQ(lives_left(e2e::read_json(file("continue.json"))), 0);
  const Json over = e2e::read_json(file("over.json"));
  EXPECT_TRUE(e2e::node(over, "over_group").is_object());
  EXPECT_GE(e2e::read_json(file("documents/scores.dat")).value("minigame_pop_balloons", 0.0), 300.0);
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(again["scene"]["current"], "minigame_pop_balloons");
  EXPECT_EQ(score_shown(again), 0);
  EXPECT_EQ(lives_left(again), 3);
  EXPECT_FALSE(balloons_of(again).empty()) << "the new round sends balloons";
  expect_whole(r);
}
