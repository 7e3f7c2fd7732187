// Golf played hole after hole as a player who judges each shot by eye: the
// cup and the ball where they are drawn, and a shot that missed showing the
// wind. Past the first five holes the game steps up (steeper ground, wind);
// the walk holes each in turn, then lets its last balls roll away to the game
// over and its results, and plays once more from the results' restart. It
// fails naming any picture it drew a placeholder for and any sound it could
// not play.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/deep_walk.hpp"
#include "tests/e2e/e2e.hpp"
#include "tests/e2e/golf_play.hpp"

namespace {

using e2e::Json;
using e2e::Script;
using golf_play::Point;
using golf_play::Shot;

using e2e::node_text;

// The last whole number in a text ("Level 7" -> 7), -1 when none.
int number_in(const std::string& text) {
  int out = -1;
  for (std::size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    out = std::stoi(text.substr(i, end - i));
    i = end;
  }
  return out;
}

// A flight is watched every 3 frames for 120 frames from the release: long
// enough to see a well judged ball drop into the cup, short enough that a
// ball that missed is still out on the course (a lost ball's next one shows
// well after), so the next shot's wait starts from its own aiming line.
constexpr int kEvery = 3, kLooks = 40, kLanding = kEvery * kLooks - 12;

}  // namespace

class DeepWalkGolf : public DeepWalk {
 protected:
  const std::string args = "--seed 5 --scene minigame_golf";

  // The hole in play once the aiming line shows after the script so far.
  Json hole_after(Script s) {
    golf_play::await_aim(s);
    return seen_after(s, args);
  }

  // Each shot tried in turn after the script so far, and the ball's places
  // as each flew; the first shot's line has swung `lead` frames when the
  // wait for it ends, the later ones' are new.
  std::vector<std::vector<Point>> flights_after(Script s, const std::vector<Shot>& shots, int lead) {
    for (std::size_t i = 0; i < shots.size(); ++i) {
      golf_play::shoot(s, shots[i], i == 0 ? lead : 0);
      s.at(0, "report " + look(i, 0));
      for (int k = 1; k <= kLooks; ++k) s.at(kEvery, "report " + look(i, k));
    }
    std::vector<std::vector<Point>> out(shots.size());
    if (seen_after(s, args).is_null()) return out;
    for (std::size_t i = 0; i < shots.size(); ++i)
      for (int k = 0; k <= kLooks; ++k) {
        const Json ball = e2e::node(e2e::read_json(look(i, k)), "ball");
        out[i].push_back(ball.is_object() ? golf_play::centre_of(ball) : Point{NAN, NAN});
      }
    return out;
  }

  std::string look(std::size_t shot, int k) const {
    return file("shot" + std::to_string(shot) + "_" + std::to_string(k) + ".json");
  }
};

// The ball's centre seen below the rim inside the cup's walls.
bool dropped_in(const golf_play::Hole& h, const std::vector<Point>& flight) {
  return std::any_of(flight.begin(), flight.end(),
                     [&](const Point& p) { return std::abs(p.x - h.cup.x) < 9 && p.y > h.cup.y + 6; });
}

TEST_F(DeepWalkGolf, HoleAfterHoleToTheResultsAndAgain) {
  constexpr int kHoles = 14;
  Script s;
  s.text = "at 0 wait-scene minigame_golf 900\n";
  std::vector<Json> holes;    // each hole as its first aiming line shows
  std::vector<double> winds;  // the push each hole's missed shots showed
  for (int hole = 1; hole <= kHoles; ++hole) {
    SCOPED_TRACE("hole " + std::to_string(hole));
    const Json seen = hole_after(s);
    ASSERT_FALSE(seen.is_null());
    ASSERT_EQ(node_text(seen, "level_text"), "Level " + std::to_string(hole));
    holes.push_back(seen);
    const golf_play::Hole h = golf_play::hole_of(seen);
    ASSERT_TRUE(h.ok) << "no ball or cup drawn";
    // Shots judged in still air first; those that missed show the wind.
    double wind = 0;
    std::vector<Shot> tried;
    std::optional<Shot> holed;
    for (int round = 1; round <= 4 && !holed; ++round) {
      std::vector<Shot> shots = golf_play::best_shots(h, wind, 4, 2.5, kLanding, tried);
      if (shots.empty()) shots = golf_play::best_shots(h, wind, 4, 6, kLanding, tried);
      if (shots.empty()) shots = golf_play::best_shots(h, wind, 4, 12, kLanding, tried);
      ASSERT_FALSE(shots.empty()) << "no shot reaches the cup";
      const int lead = hole == 1 ? golf_play::kFirstLead : 0;
      const auto flights = flights_after(s, shots, lead);
      std::vector<double> pushes;
      for (std::size_t i = 0; i < shots.size() && !holed; ++i) {
        if (dropped_in(h, flights[i])) holed = shots[i];
        else if (auto w = golf_play::wind_seen(h, shots[i], flights[i], kEvery)) pushes.push_back(*w);
        tried.push_back(shots[i]);
      }
      if (!pushes.empty()) {
        std::sort(pushes.begin(), pushes.end());
        wind = pushes[pushes.size() / 2];
      }
    }
    ASSERT_TRUE(holed) << "no shot of " << tried.size() << " dropped in";
    winds.push_back(wind);
    golf_play::shoot(s, *holed, hole == 1 ? golf_play::kFirstLead : 0);
  }
  // The last hole holed: the next one shows, with the score of every hole.
  const Json after = hole_after(s);
  ASSERT_EQ(number_in(node_text(after, "level_text")), kHoles + 1);
  const int balls = number_in(node_text(after, "balls_text"));
  ASSERT_GT(balls, 0);
  // The rest roll away: the last one lost offers a continue, left to run out.
  for (int b = 1; b <= balls; ++b) golf_play::dribble(s);
  s.at(1, "wait-node over_group 1200");
  s.at(60, "report " + file("results.json"));
  s.at(10, "tap-node over_restart");
  s.at(90, "wait-scene minigame_golf 300");
  golf_play::await_aim(s);
  s.at(10, "report " + file("again.json"));
  golf_play::dribble(s);
  s.at(120, "tap-node pause_button");
  s.at(20, "tap-node pause_confirm_quit");
  s.at(60, "wait-node over_home 300");
  s.at(10, "tap-node over_home");
  s.at(60, "quit");
  clear_home();
  const e2e::Outcome r = play(s.text, args);
  ASSERT_EQ(r.status, 0) << r.tail();

  // Each hole scored; the later ones stand on steeper ground: some blocks
  // slope (their grass is the taller slope picture).
  int last = -1;
  bool sloped_later = false;
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const int score = number_in(node_text(holes[i], "score_text"));
    EXPECT_GT(score, last) << "hole " << i + 1;
    last = score;
    if (i >= 5)
      for (const auto& n : holes[i]["nodes"])
        sloped_later |= n.value("name", "").rfind("top_image_", 0) == 0 && n.value("height", 0.0) > 30;
  }
  EXPECT_TRUE(sloped_later) << "sloping ground on the holes after the fifth";
  EXPECT_TRUE(std::any_of(winds.begin() + 10, winds.end(), [](double w) { return std::abs(w) > 0.005; }))
      << "a wind pushed the ball on a hole after the tenth";

  const Json results = e2e::read_json(file("results.json"));
  ASSERT_TRUE(e2e::node(results, "over_group").is_object());
  const int end = number_in(node_text(results, "end_score"));
  EXPECT_GE(end, number_in(node_text(after, "score_text")));
  EXPECT_EQ(node_text(results, "end_round"), std::to_string(kHoles + 1)) << "the hole the balls ran out on";
  EXPECT_EQ(e2e::read_json(file("documents/scores.dat")).value("minigame_golf", 0.0), end);

  const Json again = e2e::read_json(file("again.json"));
  EXPECT_EQ(number_in(node_text(again, "level_text")), 1) << "the restart tees off on the first hole";
  EXPECT_EQ(node_text(again, "score_text"), "0");
  EXPECT_EQ(node_text(again, "balls_text"), "x 10");
  EXPECT_NE(r.report["scene"]["current"], "minigame_golf") << "home left the game";
  expect_whole(r);
}

// A sloping block's grass is one picture, mirrored where the ground falls:
// unmirrored it rises to the right by the 14 points of one step of ground,
// and its ends stand at the heights of the flat grass on either side (the
// flat picture's top 11 points above the ground, the slope's middle at its
// block's middle height).
TEST(GolfPictures, SlopingGrassRisesToTheRightAndMeetsTheFlatGrass) {
  const char* assets = std::getenv("POMSI_ASSETS");
  ASSERT_NE(assets, nullptr);
  for (const std::string density : {"", "-hd"}) {
    SCOPED_TRACE(density);
    const std::string folder = std::string(assets) + "/images/minigames/minigame_golf/";
    const e2e::Picture flat = e2e::read_png(folder + "ground_1" + density + ".png");
    const e2e::Picture slope = e2e::read_png(folder + "ground_2" + density + ".png");
    ASSERT_TRUE(flat && slope);
    auto top = [](const e2e::Picture& p, int x) {
      for (int y = 0; y < p.h; ++y)
        if (p.rgba[4 * (y * p.w + x) + 3] > 128) return y;
      return p.h;
    };
    const double scale = flat.h / 22.0;  // pixels a point
    // Tops in points from each picture's middle.
    const double flat_top = top(flat, flat.w / 2) / scale - 11;
    const double left = top(slope, 0) / scale - 18, right = top(slope, slope.w - 1) / scale - 18;
    EXPECT_NEAR(left - right, 14, 1) << "rises a step to the right";
    EXPECT_NEAR(left, flat_top + 7, 1) << "meets the lower flat grass";
    EXPECT_NEAR(right, flat_top - 7, 1) << "meets the higher flat grass";
  }
}
