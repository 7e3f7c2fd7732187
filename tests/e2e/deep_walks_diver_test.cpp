// The diver steered as a child would, by a finger held where the submarine
// should head: down from the island through the sea's bands of fish to the
// floor, along it from end to end past the rocks, the wreck and the algae,
// taking the shells, up for air, to the turtle, and down again until the air
// runs out; then the results, and the game once more from them. Each stretch
// is looked ahead by a probe run, so a shark that comes close turns the
// submarine away up before it can bite.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/fs/fs.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/steered_walk.hpp"

namespace {

using e2e::Json;
using e2e::Script;
using steered_walk::centre;
using steered_walk::distance;
using steered_walk::Point;

// The bands of the sea, from the surface to the floor, by the pictures and
// creatures each shows.
const std::vector<std::pair<const char*, std::vector<std::string>>> kZones = {
    {"surface", {"sky", "cloud", "island", "flag", "flag_stick", "brick_1", "brick_2", "brick_3", "brick_4"}},
    {"upper sea", {"sea", "orange_fish", "tuna", "jelly_fish"}},
    {"middle sea", {"turtle", "sardine"}},
    {"deep sea", {"green_fish", "shark", "big_shark"}},
    {"floor", {"floor", "rock_1", "rock_2", "wreck", "algae_1", "algae_2", "algae_3", "algae_4", "algae_5", "algae_6",
               "pearl_shell", "air_bubble"}},
};

constexpr double kFull = 150;       // the air bar's width when full
constexpr double kClose = 230;      // a shark this near turns the submarine away
constexpr double kClear = 300;      // and this far lets it go on
constexpr double kFloorLine = 1405; // the lowest the submarine swims, in the world

struct Seen {
  Point sub;    // the submarine, in the world
  Point world;  // where the world's top left corner is on the screen
  double air = 1;
  double shark = 1e9;  // the nearest shark's distance
  Point away;          // and the way from it to the submarine
  bool over = false;
};

Seen read(const Json& r) {
  Seen s;
  s.over = e2e::node(r, "over_group").is_object() || e2e::node(r, "continue_group").is_object();
  const Json sub = e2e::node(r, "submarine"), sky = e2e::node(r, "sky"), bar = e2e::node(r, "bar_fill");
  if (!sub.is_object() || !sky.is_object()) return s;
  s.world = {sky["x"].get<double>(), sky["y"].get<double>()};
  const Point at = centre(sub);
  s.sub = {at.x - s.world.x, at.y - s.world.y};
  if (bar.is_object()) s.air = bar["width"].get<double>() / kFull;
  // The way away from the sharks near by, the nearest counting most.
  for (const Json& n : steered_walk::named(r, {"shark", "big_shark"})) {
    const Point c = centre(n);
    const double d = std::max(1.0, distance(c, at));
    s.shark = std::min(s.shark, d);
    if (d < 2 * kClear) s.away.x += (at.x - c.x) / (d * d), s.away.y += (at.y - c.y) / (d * d);
  }
  return s;
}

// Whether the submarine is at `goal`; a goal under the floor line is the
// floor below it.
bool reached(Point sub, Point goal) {
  return std::abs(sub.x - goal.x) < 20 && (std::abs(sub.y - goal.y) < 20 || (goal.y > kFloorLine && sub.y > kFloorLine - 10));
}

// The finger's point on the screen that heads the submarine the way (dx, dy).
std::string finger(const Seen& s, double dx, double dy) {
  const double l = std::max(1e-6, std::hypot(dx, dy));
  const double x = std::clamp(s.sub.x + s.world.x + 150 * dx / l, 10.0, 470.0);
  const double y = std::clamp(s.sub.y + s.world.y + 150 * dy / l, 10.0, 312.0);
  return "touch moved " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
}

// Away from the sharks, and up out of their band where that is not
// towards them.
std::string flee(const Seen& s) {
  const double l = std::max(1e-9, std::hypot(s.away.x, s.away.y));
  return finger(s, s.away.x / l, s.away.y / l - 0.6);
}

class DeepWalkDiver : public SteeredWalk {
 protected:
  const std::string args = "--seed 5 --scene minigame_diver";

  // Steers from `now` towards `goal` (in the world) stretch by stretch, away
  // from sharks and up for air, until the submarine is within reach of it;
  // false when the round ended first or a probe failed.
  bool steer(Script& s, Seen& now, Point goal) {
    enum { kGo, kFlee, kBreathe } mode = kGo;
    for (int stretch = 0; stretch < 60; ++stretch) {
      if (now.over) return false;
      if (mode == kGo && now.shark < kClose) mode = kFlee;
      else if (mode == kFlee && now.shark > kClear) mode = kGo;
      if (mode != kBreathe && now.air < 0.3) mode = kBreathe;
      if (mode == kBreathe && now.air > 0.99) mode = now.shark < kClose ? kFlee : kGo;
      if (mode == kGo && reached(now.sub, goal)) return true;
      if (mode == kGo) s.at(0, finger(now, goal.x - now.sub.x, goal.y - now.sub.y));
      else if (mode == kFlee) s.at(0, flee(now));
      else s.at(0, finger(now, 0, -1));
      // A flight is looked at again soon: the sharks turn.
      const std::vector<Json> ahead = seen_ahead(s, args, 10, mode == kFlee ? 3 : 20);
      if (ahead.empty()) return false;
      // The stretch ends where something asks for another way.
      std::size_t k = 0;
      for (; k + 1 < ahead.size(); ++k) {
        const Seen a = read(ahead[k]);
        if (a.over || (mode == kGo && (a.shark < kClose || reached(a.sub, goal) || a.air < 0.3)) ||
            (mode == kFlee && a.shark > kClear) || (mode == kBreathe && a.air > 0.99))
          break;
      }
      s.at(10 * static_cast<long>(k + 1), "");
      now = read(ahead[k]);
    }
    return false;
  }
};

TEST_F(DeepWalkDiver, DownThroughEveryBandToTheFloorAlongItUpForAirAndDownToTheEnd) {
  Script s;
  s.text = "at 0 wait-scene minigame_diver 900\n";
  s.at(30, "touch began 240 250");
  s.at(1, "");
  Seen now = read(seen_after(s, args));
  ASSERT_GT(now.air, 0.9) << "the round has begun";
  // To the floor at the left end, along it to the right end, and up for air.
  ASSERT_TRUE(steer(s, now, {120, kFloorLine})) << "reached the floor";
  ASSERT_TRUE(steer(s, now, {2200, kFloorLine + 30})) << "swept the floor";
  ASSERT_TRUE(steer(s, now, {2200, 140})) << "came up for air";
  // Along the surface to above the turtle, wherever it swims now, down to
  // it, then down to stay there.
  auto turtle = [&] {
    const Json t = e2e::node(seen_after(s, args), "turtle");
    return t.is_object() ? Point{centre(t).x - now.world.x, centre(t).y - now.world.y} : Point{};
  };
  ASSERT_TRUE(steer(s, now, {turtle().x, 150})) << "along the surface";
  const Point t = turtle();
  ASSERT_TRUE(steer(s, now, {t.x, t.y - 120})) << "met the turtle";
  const long walked = s.frame;
  s.at(0, finger(now, 0, 1));
  s.at(1, "wait-node over_group 4000");  // the air runs out (or a shark bites); no continue taken
  s.at(30, "report " + file("over.json"));
  s.at(1, "wait-node over_restart 900");
  s.at(10, "touch ended 240 250");
  s.at(10, "tap-node over_restart");
  s.at(240, "report " + file("again.json"));
  s.at(10, "quit");

  // The whole walk once more in one run, a report every 20 frames.
  auto walk = [&](long f) { return file("walk_" + std::to_string(f) + ".json"); };
  clear_home();
  const e2e::Outcome r = play(steered_walk::with_reports(s.text, 20, walked, walk), args);
  ASSERT_EQ(r.status, 0) << r.tail();
  std::set<std::string> shown;
  double deepest = 0;
  int score = 0;
  for (long f = 20; f < walked; f += 20) {
    const Json w = e2e::read_json(walk(f));
    if (w.is_null()) continue;
    for (const auto& n : w["nodes"])
      if (steered_walk::on_screen(n)) shown.insert(n.value("name", std::string()));
    const Seen at = read(w);
    deepest = std::max(deepest, at.sub.y);
    if (const Json t = e2e::node(w, "score_text"); t.is_object() && !t["text"].get<std::string>().empty())
      score = std::max(score, std::stoi(t["text"].get<std::string>()));
  }
  for (const auto& [zone, names] : kZones)
    for (const auto& name : names) EXPECT_TRUE(shown.count(name)) << name << " of the " << zone << " was never on the screen";
  EXPECT_GT(deepest, kFloorLine - 10) << "down to the floor";
  EXPECT_GE(score, 30) << "shells taken along the floor";
  const Json over = e2e::read_json(file("over.json"));
  EXPECT_TRUE(e2e::node(over, "over_group").is_object()) << "the results";
  EXPECT_EQ(e2e::node(over, "end_score").value("text", Json("")), std::to_string(score));
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_TRUE(e2e::node(again, "over_group").is_null()) << "a second round from the results";
  EXPECT_TRUE(e2e::node(again, "submarine").is_object());
  EXPECT_EQ(e2e::node(again, "score_text").value("text", Json("")), "0");
  expect_whole(r);
}

// The sea floor is two copies of one picture side by side: its left and
// right edges are the sand itself, with no outline down them to show where
// the copies meet.
TEST(DiverPictures, TheSeaFloorMeetsItsNextCopyWithoutASeam) {
  const auto folder = platform::fs::root(platform::fs::Folder::Resource) / "images/minigames/minigame_diver";
  for (const char* name : {"cd_bottom_parallax.png", "cd_bottom_parallax-hd.png"}) {
    SCOPED_TRACE(name);
    const e2e::Picture p = e2e::read_png(folder / name);
    ASSERT_TRUE(p) << "no picture";
    auto at = [&](int x, int y, int c) { return static_cast<int>(p.rgba[(static_cast<std::size_t>(y) * p.w + x) * 4 + c]); };
    const int inward = p.w / 190;
    int seams = 0;
    for (int y = p.h * 6 / 10; y < p.h; ++y)
      for (int edge : {0, p.w - 1}) {
        const int in = edge == 0 ? inward : p.w - 1 - inward;
        int diff = 0;
        for (int c = 0; c < 3; ++c) diff += std::abs(at(edge, y, c) - at(in, y, c));
        if (diff > 60) ++seams;
      }
    EXPECT_EQ(seams, 0) << "rows whose edge differs from the sand beside it";
  }
}

}  // namespace
