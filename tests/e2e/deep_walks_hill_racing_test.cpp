// Hill racing driven as a child drives it: the gas held until the car lands
// on its roof or the tank runs dry, a diamond paid to go on, and again, out
// past the first stretch into the ground that comes later (rocks, rope
// bridges over gaps, jumps), to the game over and its results, and once more
// from the results' restart. It fails naming any picture it drew a
// placeholder for and any sound it could not play.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"

namespace {

using e2e::Json;
using e2e::Script;

using e2e::node_text;

// What a report shows of the track: each segment by its number, with the
// names of the steps and boards drawn on it.
std::map<int, std::set<std::string>> segments_of(const Json& report) {
  std::map<int, std::set<std::string>> out;
  std::map<std::size_t, int> segment_at;  // index in `nodes` -> segment number
  const Json& nodes = report["nodes"];
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const std::string name = nodes[i].value("name", "");
    if (name.rfind("hill_", 0) == 0 && name.size() > 5 && std::isdigit(static_cast<unsigned char>(name[5]))) {
      segment_at[i] = std::atoi(name.c_str() + 5);
      out[segment_at[i]];
    }
  }
  for (const auto& n : nodes) {
    if (!n["parent"].is_number_integer()) continue;
    auto it = segment_at.find(n["parent"].get<std::size_t>());
    if (it != segment_at.end()) out[it->second].insert(n.value("name", ""));
  }
  return out;
}

// A segment with a gap in its ground: its first and last steps drawn, its
// middle ones not. A jump keeps its first seven steps, a bridge its first four
// and the boards between them.
enum class Ground { plain, jump, bridge };
Ground ground_of(const std::set<std::string>& parts) {
  if (!parts.count("poly_20") || !parts.count("poly_360") || parts.count("poly_200")) return Ground::plain;
  return parts.count("poly_140") ? Ground::jump : Ground::bridge;
}

// Holds the gas (the right half of the screen) from now on.
void press_gas(Script& s) { s.at(0, "touch began 460 160 3"); }
void release_gas(Script& s) { s.at(0, "touch ended 460 160 3"); }

}  // namespace

class DeepWalkHillRacing : public DeepWalk {};

// Twenty diamonds pay for five continues (one, then two, ... five). The gas
// is held a second at a time and let go for a moment; whenever the continue
// is offered it is taken, until the diamonds run short and the game ends.
TEST_F(DeepWalkHillRacing, DrivenOnPastBridgesAndJumpsToTheResultsAndAgain) {
  save_game({{"tutorial_mode", false}}, {{"diamonds", 20}});
  Script s;
  s.text = "at 0 wait-scene minigame_hill_racing 900\n";
  s.at(10, "");
  std::vector<std::string> seen;  // a look each second on the way
  for (int k = 1; k <= 220; ++k) {
    press_gas(s);
    s.at(50, "report " + (seen.emplace_back(file("drive_" + std::to_string(k) + ".json"))));
    release_gas(s);
    // Taken when offered, skipped while the car drives.
    s.at(5, "touch began node cnt_price_butto*");
    s.at(1, "touch ended node cnt_price_butto*");
    s.at(4, "");
  }
  s.at(1, "wait-node over_group 3000");
  s.at(60, "report " + file("results.json"));
  s.at(10, "tap-node over_restart");
  s.at(90, "wait-scene minigame_hill_racing 300");
  s.at(30, "report " + file("again.json"));
  press_gas(s);
  s.at(300, "report " + file("again_driven.json"));
  release_gas(s);
  s.at(10, "tap-node pause_button");
  s.at(20, "tap-node pause_confirm_quit");
  s.at(60, "wait-node over_home 300");
  s.at(10, "tap-node over_home");
  s.at(60, "quit");
  const e2e::Outcome r = play(s.text, "--seed 2 --scene minigame_hill_racing");
  ASSERT_EQ(r.status, 0) << r.tail();

  // The track as the drives saw it, and the score as it rose.
  std::map<int, Ground> ground;
  std::set<int> rocky;
  int last_score = 0;
  for (const auto& f : seen) {
    const Json report = e2e::read_json(f);
    ASSERT_TRUE(report.is_object()) << f;
    for (const auto& [n, parts] : segments_of(report)) {
      ground[n] = std::max(ground[n], ground_of(parts));
      if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.rfind("rock_", 0) == 0; }))
        rocky.insert(n);
    }
    const std::string score = node_text(report, "score_text");
    if (!score.empty()) {
      EXPECT_GE(std::stoi(score), last_score) << f;
      last_score = std::stoi(score);
    }
  }
  ASSERT_FALSE(ground.empty());
  EXPECT_GE(ground.rbegin()->first, 45) << "the drives went on past the fortieth segment";
  EXPECT_TRUE(std::any_of(ground.begin(), ground.end(), [](const auto& g) { return g.second == Ground::bridge; }))
      << "a rope bridge on the way";
  EXPECT_TRUE(std::any_of(ground.begin(), ground.end(), [](const auto& g) { return g.second == Ground::jump; }))
      << "a jump on the way";
  EXPECT_FALSE(std::any_of(ground.begin(), ground.end(),
                           [](const auto& g) { return g.first < 20 && g.second != Ground::plain; }))
      << "the first stretch has neither";
  ASSERT_FALSE(rocky.empty()) << "rocks on the way";
  EXPECT_GE(*rocky.begin(), 20) << "no rocks on the first stretch";

  // Five continues taken, then the results: the score at least what the
  // drives last showed, the best kept.
  const Json results = e2e::read_json(file("results.json"));
  ASSERT_TRUE(e2e::node(results, "over_group").is_object());
  EXPECT_EQ(e2e::stat(results, "diamonds"), 20 - 1 - 2 - 3 - 4 - 5);
  const std::string end = node_text(results, "end_score");
  ASSERT_FALSE(end.empty());
  EXPECT_GE(std::stoi(end), last_score);
  EXPECT_GT(last_score, 500);
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_hill_racing", 0.0), std::stoi(end));

  // The restart lays a new track from its first segment and drives on it.
  const Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(node_text(again, "score_text"), "0");
  ASSERT_FALSE(segments_of(again).empty());
  EXPECT_LE(segments_of(again).begin()->first, 3) << "the track starts anew";
  EXPECT_FALSE(e2e::node(again, "over_group").is_object());
  const auto driven = segments_of(e2e::read_json(file("again_driven.json")));
  ASSERT_FALSE(driven.empty());
  EXPECT_GT(driven.rbegin()->first, segments_of(again).rbegin()->first) << "the car drove on";
  EXPECT_NE(r.report["scene"]["current"], "minigame_hill_racing") << "home left the game";
  expect_whole(r);
}

// The near hills are one picture laid end to end as the car drives: its right
// edge meets its own left edge, so the ridge runs on without a step and no
// outline stands up where two copies meet.
TEST(HillRacingPictures, TheNearHillsJoinEndToEnd) {
  const char* assets = std::getenv("POMSI_ASSETS");
  ASSERT_NE(assets, nullptr);
  for (const char* name : {"hr_parallax_hill_1.png", "hr_parallax_hill_1-hd.png"}) {
    SCOPED_TRACE(name);
    const e2e::Picture p =
        e2e::read_png(std::string(assets) + "/images/minigames/minigame_hill_racing/" + name);
    ASSERT_TRUE(p);
    // Each column's topmost opaque row, and how much of the column is dark
    // outline.
    auto top = [&](int x) {
      for (int y = 0; y < p.h; ++y)
        if (p.rgba[4 * (y * p.w + x) + 3] > 128) return y;
      return p.h;
    };
    auto dark = [&](int x) {
      int n = 0;
      for (int y = 0; y < p.h; ++y) {
        const std::uint8_t* px = &p.rgba[4 * (y * p.w + x)];
        n += px[3] > 128 && px[0] + px[1] + px[2] < 3 * 110;
      }
      return n;
    };
    EXPECT_LE(std::abs(top(0) - top(p.w - 1)), p.h / 60 + 1) << "the ridge meets itself";
    EXPECT_LT(dark(0), p.h / 4) << "no outline down the left edge";
    EXPECT_LT(dark(p.w - 1), p.h / 4) << "no outline down the right edge";
  }
}
