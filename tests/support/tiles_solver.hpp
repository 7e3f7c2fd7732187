#pragma once
// A player of the sliding-tiles board for tests: 4 x 4 cells of powers of
// two, a swipe slides every tile to one side and joins equal neighbours once,
// then a 2 or a 4 comes on a free cell. The board packs one cell a nibble
// (the power, 0 for none), row by row from the top left, each row's left
// cell lowest. The player looks a few swipes and new tiles ahead
// (expectimax) and scores the boards it meets by their free cells, the
// joins they offer and how steadily their rows and columns rise toward a
// side.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace test_support {

using TileBoard = std::uint64_t;

enum class Swipe { up, right, down, left };
inline constexpr std::array<Swipe, 4> kSwipes = {Swipe::up, Swipe::right, Swipe::down, Swipe::left};

// The power on a cell (row and column from 0), and the board with it set.
inline int power_at(TileBoard b, int row, int col) { return static_cast<int>((b >> (4 * (row * 4 + col))) & 0xF); }
inline TileBoard with_power(TileBoard b, int row, int col, int power) {
  const int shift = 4 * (row * 4 + col);
  return (b & ~(TileBoard{0xF} << shift)) | (TileBoard(power & 0xF) << shift);
}
inline int free_count(TileBoard b) {
  int n = 0;
  for (int i = 0; i < 16; ++i) n += ((b >> (4 * i)) & 0xF) == 0;
  return n;
}
inline int highest_power(TileBoard b) {
  int h = 0;
  for (int i = 0; i < 16; ++i) h = std::max(h, static_cast<int>((b >> (4 * i)) & 0xF));
  return h;
}

namespace tiles_detail {

inline std::uint16_t reverse_row(std::uint16_t r) {
  return static_cast<std::uint16_t>((r >> 12) | ((r >> 4) & 0x00F0) | ((r << 4) & 0x0F00) | (r << 12));
}

// Rows as 16 bits; the tables give each row slid to its left cell and the
// score of the row as it stands.
struct Tables {
  std::vector<std::uint16_t> left;
  std::vector<double> score;
  Tables() : left(65536), score(65536) {
    for (unsigned row = 0; row < 65536; ++row) {
      int cell[4];
      for (int i = 0; i < 4; ++i) cell[i] = (row >> (4 * i)) & 0xF;

      int out[4] = {0, 0, 0, 0}, n = 0;
      bool joined = false;  // the last tile out came from a join: it takes no other
      for (int v : cell) {
        if (!v) continue;
        if (n && out[n - 1] == v && !joined && v < 15) {
          ++out[n - 1];
          joined = true;
        } else {
          out[n++] = v;
          joined = false;
        }
      }
      left[row] = static_cast<std::uint16_t>(out[0] | out[1] << 4 | out[2] << 8 | out[3] << 12);

      int empty = 0, merges = 0, prev = 0, streak = 0;
      double sum = 0, rise = 0, fall = 0;
      for (int i = 0; i < 4; ++i) {
        const int v = cell[i];
        sum += std::pow(v, 3.5);
        if (!v) {
          ++empty;
          continue;
        }
        if (v == prev) {
          ++streak;
        } else {
          if (streak) merges += 1 + streak;
          streak = 0;
        }
        prev = v;
      }
      if (streak) merges += 1 + streak;
      for (int i = 1; i < 4; ++i) {
        const double a = std::pow(cell[i - 1], 4), b = std::pow(cell[i], 4);
        if (a > b) fall += a - b;
        else rise += b - a;
      }
      score[row] = 200000.0 + 270.0 * empty + 700.0 * merges - 47.0 * std::min(rise, fall) - 11.0 * sum;
    }
  }
};

inline const Tables& tables() {
  static const Tables t;
  return t;
}

inline std::uint16_t row_of(TileBoard b, int r) { return static_cast<std::uint16_t>(b >> (16 * r)); }

// Rows become columns: cell (r, c) moves to (c, r).
inline TileBoard transpose(TileBoard x) {
  const TileBoard a1 = x & 0xF0F00F0FF0F00F0FULL, a2 = x & 0x0000F0F00000F0F0ULL, a3 = x & 0x0F0F00000F0F0000ULL;
  const TileBoard a = a1 | (a2 << 12) | (a3 >> 12);
  const TileBoard b1 = a & 0xFF00FF0000FF00FFULL, b2 = a & 0x00FF00FF00000000ULL, b3 = a & 0x00000000FF00FF00ULL;
  return b1 | (b2 >> 24) | (b3 << 24);
}

inline TileBoard slide_rows(TileBoard b, bool to_right) {
  const auto& t = tables();
  TileBoard out = 0;
  for (int r = 0; r < 4; ++r) {
    const std::uint16_t row = row_of(b, r);
    const std::uint16_t moved = to_right ? reverse_row(t.left[reverse_row(row)]) : t.left[row];
    out |= TileBoard(moved) << (16 * r);
  }
  return out;
}

}  // namespace tiles_detail

// The board after a swipe (the same board when nothing moves).
inline TileBoard slid(TileBoard b, Swipe s) {
  using namespace tiles_detail;
  switch (s) {
    case Swipe::left: return slide_rows(b, false);
    case Swipe::right: return slide_rows(b, true);
    case Swipe::up: return transpose(slide_rows(transpose(b), false));
    case Swipe::down: return transpose(slide_rows(transpose(b), true));
  }
  return b;
}

inline bool can_swipe(TileBoard b) {
  for (Swipe s : kSwipes)
    if (slid(b, s) != b) return true;
  return false;
}

// The score of a board as it stands, rows and columns alike.
inline double board_score(TileBoard b) {
  using namespace tiles_detail;
  const auto& t = tables();
  const TileBoard c = transpose(b);
  double s = 0;
  for (int r = 0; r < 4; ++r) s += t.score[row_of(b, r)] + t.score[row_of(c, r)];
  return s;
}

// Looks `depth` swipes ahead, a new tile after each: a 4 with chance `four`,
// on any free cell alike; one swipe further on a board with fewer than
// `crowded` free cells, where a swipe can lose the round. Branches less
// likely than a cutoff are scored as they stand.
class TilesPlayer {
 public:
  explicit TilesPlayer(int depth = 2, double four = 0.5, int crowded = 0)
      : depth_(depth), four_(four), crowded_(crowded) {}

  // The value of each swipe (none for a swipe that moves nothing).
  std::array<std::optional<double>, 4> values(TileBoard b) {
    cache_.clear();
    const int depth = free_count(b) < crowded_ ? depth_ + 1 : depth_;
    std::array<std::optional<double>, 4> v;
    for (std::size_t i = 0; i < kSwipes.size(); ++i) {
      const TileBoard after = slid(b, kSwipes[i]);
      if (after != b) v[i] = chance(after, depth, 1.0);
    }
    return v;
  }
  // The best swipe; none when no swipe moves a tile.
  std::optional<Swipe> best(TileBoard b) {
    std::optional<Swipe> pick;
    double top = -1;
    const auto v = values(b);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i] && *v[i] > top) top = *v[i], pick = kSwipes[i];
    return pick;
  }
  // The swipes worth as much as the best, but for a share `slack` of its value.
  std::array<bool, 4> good(TileBoard b, double slack) {
    const auto v = values(b);
    double top = -1;
    for (const auto& x : v)
      if (x) top = std::max(top, *x);
    std::array<bool, 4> ok{};
    for (std::size_t i = 0; i < v.size(); ++i) ok[i] = v[i] && *v[i] >= top * (1 - slack);
    return ok;
  }
  bool good(TileBoard b, Swipe s, double slack) { return good(b, slack)[static_cast<std::size_t>(s)]; }

  // Swipes for a board not seen yet: the first the best for `b`; each later
  // one the swipe that most of `futures` boards (drawn from the same rule of
  // new tiles, with `seed`) find good, played on all of them. Fewer when no
  // future has a swipe left.
  std::vector<Swipe> plan(TileBoard b, int count, double slack, int futures = 8, std::uint32_t seed = 1) {
    std::vector<Swipe> out;
    const auto first = best(b);
    if (!first) return out;
    out.push_back(*first);
    std::uint32_t state = seed;
    auto draw = [&state] {  // one fixed stream on every compiler
      state = state * 1664525u + 1013904223u;
      return state >> 8;
    };
    auto spawn = [&](TileBoard x) {
      const int n = free_count(x);
      if (!n) return x;
      int k = static_cast<int>(draw() % static_cast<std::uint32_t>(n));
      const bool four = draw() < four_ * (1u << 24);
      for (int i = 0; i < 16; ++i)
        if (!((x >> (4 * i)) & 0xF) && k-- == 0) return x | (TileBoard(four ? 2 : 1) << (4 * i));
      return x;
    };
    std::vector<TileBoard> ahead;
    for (int f = 0; f < futures; ++f) ahead.push_back(spawn(slid(b, *first)));
    while (static_cast<int>(out.size()) < count) {
      std::array<double, 4> votes{};
      for (TileBoard x : ahead) {
        const auto ok = good(x, slack);
        for (std::size_t i = 0; i < ok.size(); ++i) votes[i] += ok[i];
      }
      const auto pick = std::max_element(votes.begin(), votes.end()) - votes.begin();
      if (votes[pick] == 0) break;
      const Swipe s = kSwipes[pick];
      out.push_back(s);
      for (TileBoard& x : ahead)
        if (slid(x, s) != x) x = spawn(slid(x, s));
    }
    return out;
  }

 private:
  int depth_;
  double four_;
  int crowded_;
  struct Seen {
    int depth;
    double value;
  };
  std::unordered_map<TileBoard, Seen> cache_;

  double chance(TileBoard b, int depth, double p) {
    if (depth == 0 || p < 1e-4) return board_score(b);
    if (auto it = cache_.find(b); it != cache_.end() && it->second.depth >= depth) return it->second.value;
    const int n = free_count(b);
    double sum = 0;
    for (int i = 0; i < 16; ++i) {
      if ((b >> (4 * i)) & 0xF) continue;
      sum += (1 - four_) * pick(b | (TileBoard{1} << (4 * i)), depth - 1, p * (1 - four_) / n);
      sum += four_ * pick(b | (TileBoard{2} << (4 * i)), depth - 1, p * four_ / n);
    }
    const double v = n ? sum / n : board_score(b);
    cache_[b] = {depth, v};
    return v;
  }
  double pick(TileBoard b, int depth, double p) {
    double top = 0;  // no swipe left: the round is lost
    for (Swipe s : kSwipes) {
      const TileBoard after = slid(b, s);
      if (after != b) top = std::max(top, chance(after, depth, p));
    }
    return top;
  }
};

}  // namespace test_support
