#pragma once
// Rounds of the minigames as play scripts, shared by the cases that play one
// game and by the walk through all of them.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e.hpp"

namespace minigame_rounds {

// Swipes on the 2048 board, one every 20 frames from frame `first`, turning
// clockwise (up, right, down, left); `extra` lines go in at their frames.
inline std::string swipes(int count, const std::map<int, std::string>& extra, int first = 50) {
  static const int dirs[4][2] = {{0, -40}, {40, 0}, {0, 40}, {-40, 0}};
  std::ostringstream s;
  auto it = extra.begin();
  for (int i = 0; i < count; ++i) {
    const int frame = first + 20 * i;
    for (; it != extra.end() && it->first < frame; ++it) s << "at " << it->first << " " << it->second << "\n";
    const auto* d = dirs[i % 4];
    s << "at " << frame << " drag 240 170 " << 240 + d[0] << " " << 170 + d[1] << " 3\n";
  }
  for (; it != extra.end(); ++it) s << "at " << it->first << " " << it->second << "\n";
  return s.str();
}

// The drags of 1010's seed-7 round entered at frame 20, one every 40 frames
// (found by playing the seed once, each drop chosen from the shelf the last
// report showed): a row
// clears by frame 320, the first loss comes at frame 1490 and the second
// after 2060.
// The frames (from the start of sweet dreams, seed 3, entered by name on a
// fresh home) at which a tap sends the pet from its bubble onto the next one,
// recorded from the game: 39 flights, past the exploding bubbles and through
// the dark holes, to the fifth and last night sky.
inline constexpr int kDreamTaps[] = {179,   525,   913,   1264,  1629,  1997,  2395,  2733,  3067,  3420,
                                     3743,  4072,  4410,  4761,  5131,  5457,  5573,  5721,  5861,  5997,
                                     6110,  6252,  6380,  6661,  6812,  6937,  7043,  7197,  7305,  7590,
                                     7722,  7816,  10483, 10714, 10848, 10969, 11094, 12165, 12413};

inline constexpr const char* k1010Drags =
    "at 60 drag 438.5 106.0 148.8 53.3 6\n"
    "at 100 drag 438.5 186.0 167.2 60.2 6\n"
    "at 140 drag 438.5 266.0 199.4 46.4 6\n"
    "at 180 drag 438.5 106.0 240.8 53.3 6\n"
    "at 220 drag 438.5 186.0 305.2 46.4 6\n"
    "at 260 drag 438.5 266.0 355.8 46.4 6\n"
    "at 300 drag 438.5 106.0 383.4 67.1 6\n"
    "at 340 drag 438.5 186.0 185.6 46.4 6\n"
    "at 380 drag 438.5 266.0 286.8 53.3 6\n"
    "at 420 drag 438.5 106.0 259.2 46.4 6\n"
    "at 460 drag 438.5 186.0 351.2 46.4 6\n"
    "at 500 drag 438.5 266.0 351.2 83.2 6\n"
    "at 540 drag 438.5 106.0 130.4 69.4 6\n"
    "at 580 drag 438.5 186.0 217.8 99.3 6\n"
    "at 620 drag 438.5 266.0 277.6 115.4 6\n"
    "at 660 drag 438.5 106.0 167.2 152.2 6\n"
    "at 700 drag 438.5 186.0 217.8 145.3 6\n"
    "at 740 drag 438.5 266.0 263.8 92.4 6\n"
    "at 780 drag 438.5 106.0 282.2 152.2 6\n"
    "at 820 drag 438.5 186.0 314.4 159.1 6\n"
    "at 860 drag 438.5 266.0 148.8 115.4 6\n"
    "at 900 drag 438.5 106.0 374.2 152.2 6\n"
    "at 940 drag 438.5 186.0 360.4 138.4 6\n"
    "at 980 drag 438.5 266.0 153.4 175.2 6\n"
    "at 1020 drag 438.5 106.0 176.4 168.3 6\n"
    "at 1060 drag 438.5 186.0 286.8 161.4 6\n"
    "at 1100 drag 438.5 266.0 236.2 198.2 6\n"
    "at 1140 drag 438.5 106.0 286.8 191.3 6\n"
    "at 1180 drag 438.5 186.0 374.2 221.2 6\n"
    "at 1220 drag 438.5 266.0 167.2 221.2 6\n"
    "at 1260 drag 438.5 106.0 268.4 244.2 6\n"
    "at 1300 drag 438.5 186.0 309.8 237.3 6\n"
    "at 1340 drag 438.5 266.0 185.6 276.4 6\n"
    "at 1380 drag 438.5 186.0 378.8 237.3 6\n"
    "at 1420 drag 438.5 266.0 328.2 267.2 6\n"
    "at 1500 tap-node cnt_price_button\n"
    "at 1580 drag 438.5 106.0 130.4 46.4 6\n"
    "at 1620 drag 438.5 186.0 153.4 46.4 6\n"
    "at 1660 drag 438.5 266.0 176.4 46.4 6\n"
    "at 1700 drag 438.5 106.0 217.8 53.3 6\n"
    "at 1740 drag 438.5 186.0 263.8 53.3 6\n"
    "at 1780 drag 438.5 266.0 328.2 60.2 6\n"
    "at 1820 drag 438.5 106.0 360.4 67.1 6\n"
    "at 1860 drag 438.5 186.0 167.2 83.2 6\n"
    "at 1900 drag 438.5 266.0 332.8 53.3 6\n"
    "at 1940 drag 438.5 106.0 222.4 46.4 6\n"
    "at 1980 drag 438.5 186.0 383.4 60.2 6\n"
    "at 2020 drag 438.5 266.0 217.8 99.3 6\n"
    "at 2060 drag 438.5 106.0 236.2 267.2 6\n";

// The script's lines in frame order (stable for equal frames).
inline std::string in_frame_order(const std::string& text) {
  std::vector<std::pair<long, std::string>> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.emplace_back(std::stol(line.substr(3)), line);
  std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::string out;
  for (auto& l : lines) out += l.second + "\n";
  return out;
}

// Milking from its first frame: four fingers, one on each teat, pull ten
// moves down 25 times, 100 drops, two full pots; the time bar then runs out.
inline void milking_pulls(e2e::Script& s) {
  // The teats' touch areas: the centre of each, 20 below its top.
  const int xs[4] = {185, 221, 259, 297}, ys[4] = {63, 46, 68, 45};
  auto touch = [&](long later, const char* phase, int n, int dy) {
    s.at(later, std::string("touch ") + phase + " " + std::to_string(xs[n]) + " " + std::to_string(ys[n] + dy) + " " +
                    std::to_string(n + 1));
  };
  s.at(260, "");
  for (int round = 0; round < 25; ++round) {
    for (int n = 0; n < 4; ++n) touch(n ? 0 : (round ? 19 : 0), "began", n, 0);
    for (int i = 1; i <= 10; ++i)
      for (int n = 0; n < 4; ++n) touch(n ? 0 : 1, "moved", n, 6 * i);
    for (int n = 0; n < 4; ++n) touch(n ? 0 : 1, "ended", n, 60);
  }
}

// Golf: a tap on the sky starts the meter, a second one swings; 4.5 s later the
// retry bubble beside the golfer gives the ball up.
inline std::string give_up_shot(long at) {
  return "at " + std::to_string(at) + " tap 240 60\nat " + std::to_string(at + 12) + " tap 240 60\nat " +
         std::to_string(at + 270) + " tap 117 127\n";
}

// Fish ninja: a stroke across the pond at height y from frame `at`, a point
// every frame, 12 frames long.
inline std::string stroke(long at, int y) {
  std::string s = "at " + std::to_string(at) + " touch began 20 " + std::to_string(y) + "\n";
  for (int k = 1; k <= 11; ++k)
    s += "at " + std::to_string(at + k) + " touch moved " + std::to_string(20 + 40 * k) + " " + std::to_string(y) + "\n";
  return s + "at " + std::to_string(at + 12) + " touch ended 460 " + std::to_string(y) + "\n";
}

// Air hockey: from frame `at`, the striker comes from the corner (the first
// time from home) slowly down through the centre line's resting pucks and goes
// back up to the corner; 60 frames long.
inline std::string hockey_push(long at, bool first) {
  std::string s = "at " + std::to_string(at) + " touch began " + (first ? "400 160" : "400 55") + " 1\n";
  long f = at + 2;
  for (const char* p : {"380 160", "350 160", "330 160", "310 160", "290 160", "270 160", "268 160", "330 110", "400 55"})
    s += "at " + std::to_string(f += 6) + " touch moved " + p + " 1\n";
  return s + "at " + std::to_string(f + 4) + " touch ended 400 55 1\n";
}

// The lines of a recorded script from before frame `before`, each moved
// `by` frames later.
inline std::string shifted(const std::string& recorded, long by, long before) {
  std::string out;
  std::istringstream in(recorded);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const long frame = std::stol(line.substr(3));
    if (frame >= before) continue;
    out += "at " + std::to_string(frame + by) + line.substr(line.find(' ', 3)) + "\n";
  }
  return out;
}

}  // namespace minigame_rounds
