// The space shooter flown as a child would, by a finger on the rocket: up
// and down between the UFOs, the asteroids and their own lines, shooting what
// lies ahead, through every wave of the level and on into the next round of
// them, where the UFOs fly faster. Each stretch is looked ahead by a probe
// run: what flies in the next two seconds, and a way through it that keeps
// the rocket clear and lines it up with what it can shoot. Then the finger
// lets go: the rocket is rammed until the continue popup comes, a diamond
// buys another life, that one is lost too, and the results come; the game is
// played once more from them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/steered_walk.hpp"

namespace {

using e2e::Json;
using e2e::Script;

// The rocket: its nose 40 points ahead of its centre and its tail 40
// behind, 42 high at the tail and 24 at the nose, its centre at x 70 and y
// within 57 to 297.
constexpr double kTail = 30, kNose = 110, kLow = 57, kHigh = 297;
double half_height(double x) { return 21 - 9 * (std::clamp(x, kTail, kNose) - kTail) / 80; }

constexpr int kLookEvery = 4;   // frames between the look-ahead's reports
constexpr int kAhead = 30;  // reports a look-ahead takes (two seconds)
constexpr int kSteps = 15;  // of which the plan is flown before the next look
constexpr int kGrid = 4;    // the heights the plan chooses from, apart
constexpr int kReach = 16;  // the most the finger moves between two reports

// Something flying, as a report shows it, and how far it moved since the
// report before.
struct Flying {
  std::string name;  // "enemy", "asteroid" or "powerup"
  double x, y, w, h;
  double vx = 0, vy = 0;
  int lost = 0;  // reports since the probe last saw it (shot down there)
};

std::vector<Flying> flying(const Json& report) {
  std::vector<Flying> out;
  for (const Json& n : steered_walk::named(report, {"enemy", "asteroid", "powerup"}))
    out.push_back({n["name"].get<std::string>(), n["x"].get<double>(), n["y"].get<double>(), n["width"].get<double>(),
                   n["height"].get<double>()});
  return out;
}

// What flies at each report of a look-ahead. The probe's rocket holds still
// and shoots down what lies on its line; the flown rocket may leave that line,
// so what vanishes before the screen's left edge flies on as it flew.
std::vector<std::vector<Flying>> tracked(const std::vector<Json>& ahead) {
  std::vector<std::vector<Flying>> out;
  std::vector<Flying> before;
  for (const Json& r : ahead) {
    std::vector<Flying> now = flying(r);
    std::vector<bool> matched(before.size(), false);
    for (Flying& f : now) {
      std::size_t best = before.size();
      double nearest = 30;
      for (std::size_t i = 0; i < before.size(); ++i) {
        const Flying& b = before[i];
        const double d = std::hypot(b.x + b.vx - f.x, b.y + b.vy - f.y);
        if (!matched[i] && b.name == f.name && d < nearest) nearest = d, best = i;
      }
      if (best < before.size()) {
        matched[best] = true;
        f.vx = f.x - before[best].x, f.vy = f.y - before[best].y;
      } else {
        f.vx = f.name == "enemy" ? -6 : -3;  // new on the right: the usual pace
      }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
      const Flying& b = before[i];
      if (matched[i] || b.name == "powerup" || b.x + b.w < kTail || b.lost >= 8) continue;
      Flying on = b;
      on.x += b.vx, on.y += b.vy, ++on.lost;
      now.push_back(on);
    }
    out.push_back(now);
    before = now;
  }
  return out;
}

// How the rocket at height `y` fares among `things`: a ram costs most, a
// power-up taken and a target on its line ahead pay.
double cost(const std::vector<Flying>& things, double y) {
  double c = 0;
  for (const Flying& f : things) {
    // Wide enough to hold it between two reports, and a little more.
    const double mx = std::abs(f.vx) / 2 + 6, my = std::abs(f.vy) / 2 + kReach / 2;
    const double x0 = f.x - mx, x1 = f.x + f.w + mx, y0 = f.y - my, y1 = f.y + f.h + my;
    if (x1 < kTail || x0 > kNose) {
      if (f.name != "powerup" && x0 > kNose && y > f.y && y < f.y + f.h) c -= 1;
      continue;
    }
    const double hh = half_height(std::max(kTail, x0));
    if (y0 < y + hh && y1 > y - hh) c += f.name == "powerup" ? -30 : 1000;
  }
  return c;
}

// The heights to fly at, one a report, from `from`: the cheapest way
// through the look-ahead that moves the finger at most kReach a report.
std::vector<int> plan(const std::vector<std::vector<Flying>>& ahead, int from) {
  std::vector<int> ys;
  for (int y = static_cast<int>(kLow); y <= kHigh; y += kGrid) ys.push_back(y);
  const std::size_t n = ys.size();
  const double inf = std::numeric_limits<double>::infinity();
  auto move = [inf](int a, int b) { return std::abs(a - b) <= kReach ? std::abs(a - b) * 0.02 : inf; };
  std::vector<double> best(n);
  for (std::size_t j = 0; j < n; ++j) best[j] = move(from, ys[j]);
  std::vector<std::vector<std::size_t>> back;
  for (const auto& things : ahead) {
    std::vector<double> next(n, inf);
    std::vector<std::size_t> from_j(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t i = 0; i < n; ++i)
        if (const double c = best[i] + move(ys[i], ys[j]); c < next[j]) next[j] = c, from_j[j] = i;
      next[j] += cost(things, ys[j]);
    }
    best = next;
    back.push_back(from_j);
  }
  std::size_t j = static_cast<std::size_t>(std::min_element(best.begin(), best.end()) - best.begin());
  std::vector<int> path(ahead.size());
  for (std::size_t k = ahead.size(); k-- > 0;) {
    path[k] = ys[j];
    j = back[k][j];
  }
  return path;
}

using e2e::node_text;

class DeepWalkSpaceShooter : public SteeredWalk {};

TEST_F(DeepWalkSpaceShooter, EveryWaveIsFlownThroughIntoTheFasterRoundAContinueAndTheResults) {
  const std::string args = "--seed 5 --scene minigame_space_shooter";
  constexpr long kFlown = 3400;  // the level's thirteen waves take about 2600 frames
  Script s;
  s.text = "at 0 wait-scene minigame_space_shooter 900\n";
  s.at(60, "touch began 70 160");  // the rocket has glided in; the count-down runs
  int y = 160;
  while (s.frame < kFlown) {
    const std::vector<Json> ahead = seen_ahead(s, args, kLookEvery, kAhead);
    ASSERT_FALSE(ahead.empty());
    ASSERT_TRUE(e2e::node(ahead.front(), "continue_group").is_null()) << "rammed to the end at frame " << s.frame;
    const std::vector<int> path = plan(tracked(ahead), y);
    for (int k = 0; k < kSteps; ++k) {
      s.at(kLookEvery / 2, "touch moved 70 " + std::to_string((y + path[k]) / 2));
      s.at(kLookEvery / 2, "touch moved 70 " + std::to_string(path[k]));
      y = path[k];
    }
  }
  const long flown = s.frame;
  s.at(0, "report " + file("flown.json"));
  s.at(1, "touch ended 70 " + std::to_string(y));
  s.at(1, "wait-node continue_group 3000");
  s.at(30, "report " + file("continue.json"));
  s.at(10, "tap-node cnt_price_button");
  s.at(60, "report " + file("continued.json"));
  s.at(1, "wait-node continue_group 3000");
  s.at(1, "wait-node over_group 600");  // the clock runs out: no second continue
  s.at(30, "report " + file("over.json"));
  s.at(1, "wait-node over_restart 900");
  s.at(10, "tap-node over_restart");
  s.at(400, "report " + file("again.json"));
  s.at(10, "quit");

  // The flight once more in one run, a report every 20 frames.
  auto fly = [&](long f) { return file("fly_" + std::to_string(f) + ".json"); };
  clear_home();
  const e2e::Outcome r = play(steered_walk::with_reports(s.text, 20, flown, fly), args);
  ASSERT_EQ(r.status, 0) << r.tail();

  // The UFOs on their straight lines: 30 points in 20 frames in the first
  // round of waves, 40 in the next.
  std::set<std::string> kinds;
  std::set<int> paces;
  Json before;
  for (long f = 20; f < flown; f += 20) {
    const Json seen = e2e::read_json(fly(f));
    for (const Json& e : steered_walk::named(seen, {"enemy"})) {
      if (steered_walk::on_screen(e)) kinds.insert(std::to_string(std::lround(e["width"].get<double>())));
      if (before.is_object())
        for (const Json& b : steered_walk::named(before, {"enemy"}))
          if (b["y"] == e["y"] && b["width"] == e["width"] && b["x"].get<double>() > e["x"].get<double>())
            paces.insert(static_cast<int>(std::lround(b["x"].get<double>() - e["x"].get<double>())));
    }
    before = seen;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"57", "61", "80"})) << "the three kinds of UFO";
  EXPECT_TRUE(paces.count(30)) << "the first round's pace";
  EXPECT_TRUE(paces.count(40)) << "the next round's, faster";

  const Json flown_r = e2e::read_json(file("flown.json"));
  EXPECT_TRUE(e2e::node(flown_r, "ship").is_object()) << "still flying";
  const int score = std::stoi("0" + node_text(flown_r, "score_text"));
  EXPECT_GE(score, 500) << "the waves were shot down on the way";
  const Json offer = e2e::read_json(file("continue.json"));
  EXPECT_EQ(node_text(offer, "cnt_price_text"), " 1 ");
  const Json continued = e2e::read_json(file("continued.json"));
  EXPECT_TRUE(e2e::node(continued, "continue_group").is_null()) << "a diamond bought another life";
  EXPECT_EQ(e2e::node(continued, "bar_fill").value("width", 0.0), 150) << "at full health";
  EXPECT_EQ(e2e::stat(continued, "diamonds"), e2e::stat(offer, "diamonds") - 1);
  const Json over = e2e::read_json(file("over.json"));
  ASSERT_TRUE(e2e::node(over, "over_group").is_object());
  EXPECT_GE(std::stoi("0" + node_text(over, "end_score")), score);
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_TRUE(e2e::node(again, "over_group").is_null()) << "a second round from the results";
  EXPECT_TRUE(e2e::node(again, "ship").is_object());
  EXPECT_FALSE(steered_walk::named(again, {"enemy"}).empty()) << "its first wave flies in";
  expect_whole(r);
}

}  // namespace
