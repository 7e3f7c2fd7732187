#pragma once
// Golf shots as play scripts, and the flight they give, worked out the way a
// player judges a shot: from where the ball and the cup are drawn and how a
// ball flew before.
//
// A shot is a press on the sky some frames after the aiming line shows (the
// line swings, so the wait sets the angle) held for some frames (the power
// meter climbs a step each 100 ms). The flight follows from the game's
// physics: the meter's step times a fixed speed along the line, the physics'
// gravity and the ball's damping each frame, and on a windy hole a push
// sideways, which a flight seen shows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/e2e.hpp"
#include "tests/e2e/steered_walk.hpp"

namespace golf_play {

struct Shot {
  int swing = 0;  // frames the aiming line has swung at the press
  int power = 4;  // the meter's step when let go, 4 to 11
};

// How long the line has swung when a wait for it ends: a new line shows as
// the wait ends, but the first hole's is up from the game's build, 7 frames
// before the scene shows.
inline constexpr int kFirstLead = 7;

// Frames the press is held for `power`: half a step past its 100 ms mark, so
// the frame clock never sits on the boundary.
inline int hold_frames(int power) { return 6 * (power - 1) + 3; }

// The ball leaves 12 frames after the press is let go (the swing's hit).
inline constexpr int kLaunchFrame = 12;
inline constexpr double kSpeedPerStep = 0.8769;  // points a frame
inline constexpr double kGravity = 9.8 * 30 / 3600;  // points a frame squared
inline constexpr double kDamping = 1 / (1 + 0.25 / 60);
inline constexpr double kBallRadius = 5;

// The line's angle from straight up (0) to flat right (90) `frames` after it
// shows: up from 45 to 90 in 1050 ms, then swinging 90 to 0 and back in 1500
// ms each way.
inline double aim_at(double frames) {
  double t = frames * 1000 / 60;
  auto ease = [](double u) { return (1 - std::cos(std::numbers::pi * u)) / 2; };
  if (t <= 1050) return 45 + 45 * ease(t / 1050);
  t = std::fmod(t - 1050, 3000);
  return t <= 1500 ? 90 - 90 * ease(t / 1500) : 90 * ease((t - 1500) / 1500);
}

using Point = steered_walk::Point;

// What a report shows of the hole in play: the ball on its tee, the cup's
// middle and the height its rim stands at (where a ball's centre passes as it
// drops in), and the ground before the cup, block by block, its top from the
// left edge to the right.
struct Hole {
  Point tee, cup;
  struct Block {
    double left, right, top_left, top_right;
    double top_at(double x) const { return top_left + (top_right - top_left) * (x - left) / (right - left); }
  };
  std::vector<Block> ground;
  bool ok = false;
};

inline Point centre_of(const e2e::Json& n) {
  return {n.value("x", 0.0) + n.value("width", 0.0) / 2, n.value("y", 0.0) + n.value("height", 0.0) / 2};
}

// A block is drawn from its highest point down; a sloping one (its grass the
// taller slope picture) is a step of ground higher at one end, and which end
// follows from the block before it, since the ground runs on unbroken from
// the flat tee block.
inline Hole hole_of(const e2e::Json& report) {
  Hole h;
  const e2e::Json ball = e2e::node(report, "ball"), rim = e2e::node(report, "hole_top_image");
  if (!ball.is_object() || !rim.is_object()) return h;
  h.tee = centre_of(ball);
  h.cup = centre_of(rim);
  constexpr double kStep = 14;
  double edge = std::nan("");  // the ground's height at the last block's right edge
  for (int i = 1;; ++i) {
    const e2e::Json block = e2e::node(report, "block_" + std::to_string(i));
    const e2e::Json grass = e2e::node(report, "top_image_" + std::to_string(i));
    if (!block.is_object() || !grass.is_object()) break;
    const double left = block.value("x", 0.0), right = left + block.value("width", 0.0), top = block.value("y", 0.0);
    const bool sloped = grass.value("height", 0.0) > 30;
    double top_left = top, top_right = top;
    if (sloped) {
      if (!std::isnan(edge) && std::abs(edge - top) < 1) top_right = top + kStep;
      else top_left = top + kStep;
    }
    edge = top_right;
    // The cup's own block and its neighbours lead the ball in: a ball coming
    // down on them rolls to the cup, so only the ground before them is in
    // the way; the tee's block is flat, so where the blocks left of it slope
    // does not matter.
    if (right < h.cup.x - 14 - (right - left) && right > h.tee.x) h.ground.push_back({left, right, top_left, top_right});
  }
  h.ok = true;
  return h;
}

// A shot's flight from its launch: the speed along the line, then each frame
// gravity (and the wind's push) and the damping. The first frame also lifts
// the ball off the tee by a fixed 0.79 points.
struct Flight {
  Point at, v;
  double wind;
  void launch(const Point& tee, const Shot& s, double wind_push) {
    const double a = aim_at(s.swing) * std::numbers::pi / 180, speed = kSpeedPerStep * s.power;
    at = {tee.x, tee.y - 0.788};
    v = {speed * std::sin(a), -speed * std::cos(a)};
    wind = wind_push;
  }
  void step() {
    v = {kDamping * (v.x + wind), kDamping * (v.y + kGravity)};
    at = {at.x + v.x, at.y + v.y};
  }
};

// Where the ball's centre comes down through the rim's height, and how
// steeply (sideways points per point down), unless the ground before the cup
// is in the way or the ball leaves the screen first; `frames` is when,
// counted from the release.
struct Landing {
  double x = 0, slant = 0;
  int frames = 0;
};
inline std::optional<Landing> lands_at(const Hole& h, const Shot& s, double wind) {
  Flight f;
  f.launch(h.tee, s, wind);
  for (int frame = kLaunchFrame; frame < 600; ++frame) {
    const Point before = f.at;
    f.step();
    if (f.at.y < -380 || f.at.x > h.cup.x + 300 || f.at.x < h.tee.x - 100) return std::nullopt;
    for (const auto& b : h.ground)
      if (f.at.x + kBallRadius > b.left && f.at.x - kBallRadius < b.right &&
          f.at.y + kBallRadius > std::min(b.top_at(std::clamp(f.at.x - kBallRadius, b.left, b.right)),
                                          b.top_at(std::clamp(f.at.x + kBallRadius, b.left, b.right))))
        return std::nullopt;
    if (f.v.y > 0 && before.y < h.cup.y && f.at.y >= h.cup.y)
      return Landing{before.x + (f.at.x - before.x) * (h.cup.y - before.y) / (f.at.y - before.y), f.v.x / f.v.y,
                     frame};
  }
  return std::nullopt;
}

// How far a shot's ball drops in from the cup's middle: where its centre is
// halfway down the cup's mouth (10 points: a slanting ball carries on
// sideways as it drops), and a ball that comes in flatter than 40 degrees
// counts as further out, as it would hit the far wall and bounce out.
inline std::optional<double> miss_of(const Hole& h, const Landing& l) {
  return std::abs(l.x + 5 * l.slant - h.cup.x) + 4 * std::max(0.0, std::abs(l.slant) - 1.2);
}

// The sideways push a flight seen shows: the ball's places every `every`
// frames from the release (a report each), compared with the flight the shot
// would take in still air, while it flies free (up to its first touch of
// anything). Null when too little of it was seen.
inline std::optional<double> wind_seen(const Hole& h, const Shot& s, const std::vector<Point>& seen, int every) {
  // The flight in still air, and the same with a unit push: the push moves
  // the ball by the difference, so the best push is a least-squares ratio.
  Flight still, pushed;
  still.launch(h.tee, s, 0);
  pushed.launch(h.tee, s, 1);
  double num = 0, den = 0;
  int used = 0;
  for (std::size_t k = 1; k < seen.size(); ++k) {
    const int frame = static_cast<int>(k) * every;
    if (frame < kLaunchFrame) continue;
    if (std::isnan(seen[k].x)) break;
    // Both flights advanced to this report's frame (the launch frame is the
    // first step).
    const int steps = frame - kLaunchFrame + 1;
    Flight a = still, b = pushed;
    for (int i = 0; i < steps; ++i) {
      a.step();
      b.step();
    }
    const double dy = seen[k].y - a.at.y;
    // A touch (the ground, the cup) shows as the height leaving the free
    // flight's; the push moves the ball sideways only.
    if (std::abs(dy) > 1.5) break;
    const double unit = b.at.x - a.at.x;
    num += unit * (seen[k].x - a.at.x);
    den += unit * unit;
    ++used;
  }
  if (used < 4 || den <= 0) return std::nullopt;
  return num / den;
}

// Waits for the next aiming line. The one of a shot just let go stays up
// until the swing hits (12 frames), so after a shot the wait starts later;
// at the script's start the scene has just shown its first line.
inline void await_aim(e2e::Script& script) {
  if (script.frame > 0) script.at(20, "");
  script.at(1, "wait-node aiming_line 900");
}

// The press and its release, once the aiming line has swung `s.swing` frames
// (`lead` of them before the wait ends).
inline void shoot(e2e::Script& script, const Shot& s, int lead = 0) {
  await_aim(script);
  script.at(s.swing - lead, "touch began 240 60 3");
  script.at(hold_frames(s.power), "touch ended 240 60 3");
}

// A shot a child gives up on: two quick taps, the meter's lowest step; the
// ball rolls a little and stops, and is lost.
inline void dribble(e2e::Script& script) {
  await_aim(script);
  script.at(0, "touch began 240 60 3");
  script.at(1, "touch ended 240 60 3");
  script.at(2, "touch began 240 60 3");
  script.at(1, "touch ended 240 60 3");
}

// The shots that bring the ball down closest to the cup's middle under the
// push `wind` within `frames` of the release, at most `count`, none of
// `tried`, each within `within` points.
inline std::vector<Shot> best_shots(const Hole& h, double wind, int count, double within, int frames,
                                    const std::vector<Shot>& tried) {
  struct Scored {
    Shot s;
    double miss;
  };
  std::vector<Scored> all;
  for (int power = 4; power <= 11; ++power)
    for (int swing = kFirstLead; swing <= 147; ++swing) {
      const Shot s{swing, power};
      if (std::any_of(tried.begin(), tried.end(), [&](const Shot& t) { return t.swing == swing && t.power == power; }))
        continue;
      const auto l = lands_at(h, s, wind);
      if (!l || l->frames > frames) continue;
      if (const auto miss = miss_of(h, *l); *miss <= within) all.push_back({s, *miss});
    }
  std::sort(all.begin(), all.end(), [](const Scored& a, const Scored& b) { return a.miss < b.miss; });
  std::vector<Shot> out;
  for (const auto& c : all)
    if (static_cast<int>(out.size()) < count) out.push_back(c.s);
  return out;
}

}  // namespace golf_play
