// The diver steered as a child would, by a finger held where the submarine
// should head: down from the island through the sea's bands of fish to the
// floor, along it from end to end past the rocks, the wreck and the algae,
// taking the shells and the chest, up for air, near enough the big shark to
// see it but not to be hunted, along the surface to the turtle, and down
// again until the air runs out; then the results, and the game once more
// from them. Each stretch is looked ahead by a probe run, and among sharks
// the submarine takes the heading that keeps it clearest of them.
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
               "pearl_shell", "treasure_chest", "air_bubble"}},
};

constexpr double kFull = 150;       // the air bar's width when full
constexpr double kWary = 300;       // a shark this near: the way is chosen around it
constexpr double kFloorLine = 1405;  // the lowest the submarine swims, in the world

struct Seen {
  Point sub;    // the submarine, in the world
  Point world;  // where the world's top left corner is on the screen
  double air = 1;
  std::vector<Point> sharks;  // in the world
  double shark = 1e9;         // the nearest one's distance
  std::set<std::string> shown;  // the names on the screen
  bool over = false;
  Json report;
};

Seen read(const Json& r) {
  Seen s;
  s.report = r;
  s.over = e2e::node(r, "over_group").is_object() || e2e::node(r, "continue_group").is_object();
  const Json sub = e2e::node(r, "submarine"), sky = e2e::node(r, "sky"), bar = e2e::node(r, "bar_fill");
  if (!sub.is_object() || !sky.is_object()) return s;
  s.world = {sky["x"].get<double>(), sky["y"].get<double>()};
  auto in_world = [&](const Json& n) { return Point{centre(n).x - s.world.x, centre(n).y - s.world.y}; };
  s.sub = in_world(sub);
  if (bar.is_object()) s.air = bar["width"].get<double>() / kFull;
  for (const Json& n : r["nodes"])
    if (steered_walk::on_screen(n)) s.shown.insert(n.value("name", std::string()));
  for (const Json& n : steered_walk::named(r, {"shark", "big_shark"})) {
    s.sharks.push_back(in_world(n));
    s.shark = std::min(s.shark, distance(s.sharks.back(), s.sub));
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

// The way towards `goal` among the sharks: of sixteen headings, the one
// whose points one and two seconds ahead lie clearest of them (up to kWary),
// not against the floor or a side of the sea, where a shark would corner it,
// rather up than down, and of those the one that gets nearest the goal.
std::string around_sharks(const Seen& s, Point goal) {
  constexpr double kPi = 3.14159265358979323846;
  auto inside = [](Point p) { return Point{std::clamp(p.x, 50.0, 2230.0), std::clamp(p.y, 136.0, kFloorLine)}; };
  double best = -1e9;
  Point way{goal.x - s.sub.x, goal.y - s.sub.y};
  for (int k = 0; k < 16; ++k) {
    const Point d{std::cos(k * kPi / 8), std::sin(k * kPi / 8)};
    const Point near = inside({s.sub.x + 75 * d.x, s.sub.y + 75 * d.y});
    const Point far{s.sub.x + 150 * d.x, s.sub.y + 150 * d.y};
    double clear = kWary;
    for (const Point& f : s.sharks) clear = std::min({clear, distance(near, f), distance(inside(far), f)});
    if (distance(s.sub, inside(far)) < 100) clear -= kWary / 2;  // against the floor or a side
    // Up is the way out of the sharks' band.
    const double score = clear + 0.5 * (distance(s.sub, goal) - distance(near, goal)) - 40 * d.y;
    if (score > best) best = score, way = d;
  }
  return finger(s, way.x, way.y);
}

class DeepWalkDiver : public SteeredWalk {
 protected:
  const std::string args = "--seed 39 --scene minigame_diver";

  // Steers from `now` towards `goal` (in the world) stretch by stretch,
  // around the sharks and up for air when it runs low, until the submarine
  // is there or, given a `sought` name, that is on the screen; false when
  // the round ended first or a probe failed.
  bool steer(Script& s, Seen& now, Point goal, const std::string& sought = "") {
    auto there = [&](const Seen& a) { return reached(a.sub, goal) || (!sought.empty() && a.shown.count(sought)); };
    bool breathing = false;
    for (int stretch = 0; stretch < 80; ++stretch) {
      if (now.over) return false;
      if (now.air < 0.3) breathing = true;
      if (now.air > 0.99) breathing = false;
      if (!breathing && there(now)) return true;
      const Point to = breathing ? Point{now.sub.x, 140} : goal;
      const bool wary = now.shark < kWary;
      s.at(0, wary ? around_sharks(now, to) : finger(now, to.x - now.sub.x, to.y - now.sub.y));
      // Among sharks the way is looked at again soon: they turn.
      const std::vector<Json> ahead = seen_ahead(s, args, 10, wary ? 3 : 30);
      if (ahead.empty()) return false;
      // The stretch ends where something asks for another way.
      std::size_t k = 0;
      for (; k + 1 < ahead.size(); ++k) {
        const Seen a = read(ahead[k]);
        if (a.over || (!wary && a.shark < kWary) || (breathing ? a.air > 0.99 : there(a) || a.air < 0.3)) break;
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
  // Level with the big shark, where it swims now, at a distance it does
  // not hunt from but is seen.
  const Json boss = e2e::node(now.report, "big_shark");
  ASSERT_TRUE(boss.is_object());
  const Point b = {centre(boss).x - now.world.x, centre(boss).y - now.world.y};
  ASSERT_TRUE(steer(s, now, {b.x + (now.sub.x < b.x ? -280 : 280), b.y}, "big_shark")) << "saw the big shark";
  // Along the surface past its bricks to above the turtle, wherever it
  // swims now, down to it, then down to stay there.
  auto turtle = [&] {
    const Json t = e2e::node(now.report, "turtle");
    return t.is_object() ? Point{centre(t).x - now.world.x, centre(t).y - now.world.y} : Point{};
  };
  ASSERT_TRUE(steer(s, now, {1130, 150}, "brick_4")) << "along the surface past its bricks";
  ASSERT_TRUE(steer(s, now, {turtle().x, 150})) << "along the surface";
  const Point t = turtle();
  ASSERT_TRUE(steer(s, now, {t.x, t.y - 120}, "turtle")) << "met the turtle";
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

// The flag's pole stands with its foot at (110, S - 53.25) and the island
// with its bottom centre at (150, S + 20): the foot is 68.5 points from the
// island picture's left and 1.75 below its top, where the sand must be.
TEST(DiverPictures, TheFlagsPoleStandsOnTheIsland) {
  const auto folder = platform::fs::root(platform::fs::Folder::Resource) / "images/minigames/minigame_diver";
  for (const auto& [name, scale] : {std::pair<const char*, int>{"cd_island.png", 1}, {"cd_island-hd.png", 2}}) {
    SCOPED_TRACE(name);
    const e2e::Picture p = e2e::read_png(folder / name);
    ASSERT_TRUE(p) << "no picture";
    const int x = static_cast<int>(68.5 * scale), y = static_cast<int>(4.5 * scale);
    EXPECT_GT(p.rgba[(static_cast<std::size_t>(y) * p.w + x) * 4 + 3], 200) << "nothing under the pole's foot";
  }
}

// The diver's animated sheets, each as the game cuts it: the frames its
// data module gives lie inside the picture, and the sheet's size is the
// picture's (twice it at the high density).
TEST(DiverPictures, EverySheetsFramesLieInsideItsPicture) {
  const auto assets = platform::fs::root(platform::fs::Folder::Resource);
  const std::string diver = "images/minigames/minigame_diver/";
  std::vector<std::pair<std::string, std::string>> sheets = {
      {"sprite_submarine/sub_sub", diver + "sprite_submarine/sub_sub"},
      {"sprite_green/green_green", diver + "sprite_green/green_green"},
      {"sprite_orange/orange_orange", diver + "sprite_orange/orange_orange"},
      {"sprite_jelly/jelly_jelly", diver + "sprite_jelly/jelly_jelly"},
      {"sprite_sardine/sardine_sardine", diver + "sprite_sardine/sardine_sardine"},
      {"sprite_tun/tun_tun", diver + "sprite_tun/tun_tun"},
      {"sprite_angler/angler_angler", diver + "sprite_angler/angler_angler"},
      {"sprite_tarvo/tarvo_tarvo", diver + "sprite_tarvo/tarvo_tarvo"},
      {"flag", "images/zorarerar/objects/flg_flg"},  // the town's flag, on the island
  };
  for (int k = 1; k <= 6; ++k) {
    const std::string a = "algae_" + std::to_string(k);
    sheets.push_back({a + "/" + a + "_" + a, diver + a + "/" + a + "_" + a});
  }
  for (const auto& [module, picture] : sheets) {
    SCOPED_TRACE(module);
    const Json data = e2e::read_json((assets / (diver + module + ".json")).string());
    ASSERT_TRUE(data.is_object()) << "no sheet data";
    const int w = data.value("sheetContentWidth", 0), h = data.value("sheetContentHeight", 0);
    for (const Json& f : data["frames"])
      EXPECT_TRUE(f[0] >= 0 && f[1] >= 0 && f[0].get<int>() + f[2].get<int>() <= w && f[1].get<int>() + f[3].get<int>() <= h)
          << "frame " << f.dump() << " outside the sheet of " << w << " x " << h;
    for (const auto& [suffix, scale] : {std::pair<const char*, int>{".png", 1}, {"-hd.png", 2}}) {
      const e2e::Picture p = e2e::read_png(assets / (picture + suffix));
      ASSERT_TRUE(p) << picture << suffix;
      EXPECT_EQ(p.w, scale * w) << picture << suffix;
      EXPECT_EQ(p.h, scale * h) << picture << suffix;
    }
  }
}

}  // namespace
