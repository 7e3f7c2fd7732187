// Data and arithmetic of the head, stomach and tail treatments.
#include "game/hospital/treatment_rules.hpp"

#include <algorithm>
#include <cmath>

namespace hospital {

namespace math = platform::math;

// --- Brain puzzle -----------------------------------------------------------

const std::array<BrainPiece, 6>& brain_pieces() {
  // The last number splits the pieces into 1, 2, 4 and 3, 5, 6, the same two groups brain_shelves
  // deals from, so a change to one must be made in the other.
  static const std::array<BrainPiece, 6> pieces = {{{106, 88, 106, 63, 188, 32, 1},
                                                    {84, 61, 84, 43, 280, 32, 1},
                                                    {117, 102, 117, 20, 182.5f, 117.5f, 2},
                                                    {97, 72, 97, 38, 192.5f, 193, 1},
                                                    {99, 138, 99, 91, 288, 128, 2},
                                                    {121, 137, 121, 32, 298.5f, 73, 2}}};
  return pieces;
}

// Pieces are numbered from 1, and an unknown number never snaps. The piece's h is taken off the
// point's y before measuring, so the target is compared with a spot h away from `at`. The limit is
// strict: a miss of (18, 24) is exactly 30 away and does not snap.
bool brain_snaps(int piece, Point at) {
  if (piece < 1 || piece > 6) return false;
  const auto& b = brain_pieces()[static_cast<std::size_t>(piece - 1)];
  return math::distance({at.x, at.y - b.h}, {b.target_x, b.target_y}) < 30;
}

// Deals the shuffled groups alternately, so neighbouring places hold pieces of different groups.
// If the shuffles give {4, 1, 2} and {6, 3, 5}, taking from the back yields 2, 5, 1, 3, 4, 6.
std::array<int, 6> brain_shelves() {
  std::vector<int> first = {1, 2, 4}, second = {3, 5, 6};
  shuffle_list(first);
  shuffle_list(second);
  // Needs a pool that is not empty; each group has three pieces and is drawn from three times.
  auto take = [](std::vector<int>& pool) {
    const int v = pool.back();
    pool.pop_back();
    return v;
  };
  std::array<int, 6> out{};
  out[0] = take(first);
  out[1] = take(second);
  out[2] = take(first);
  out[3] = take(second);
  out[4] = take(first);
  out[5] = take(second);
  return out;
}

// --- Nerves -----------------------------------------------------------------

const std::vector<NerveKind>& nerve_kinds() {
  // In every row the last two numbers are the directions of the two points before them, turned
  // clockwise from (0, -111) with y growing downwards: 90 goes with (111, 0), -45 with (-78,
  // -79.5) and 225 with (-80, 76). Change a point and its angle together.
  static const std::vector<NerveKind> kinds = {{"180", 1, {-0.5, -17.5}, {0, -111}, {0, 111}, 0, 180},
                                               {"90", 2, {-0.5, -19}, {0, -111}, {111, 0}, 0, 90},
                                               {"45", 4, {-0.5, -17}, {0, -111}, {-78, -79.5}, 0, -45},
                                               {"135_1", 3, {-0.5, -17}, {0, -111}, {-80, 76}, 0, 225},
                                               {"135_2", 5, {-0.5, -17}, {0, -111}, {-83, 75.5}, 0, 225}};
  return kinds;
}

// Matches the whole name, so "135" finds nothing while "135_1" does. The pointer leads into the
// static table and stays valid; an unknown name gives null.
const NerveKind* nerve_kind(const std::string& name) {
  for (auto& k : nerve_kinds())
    if (k.name == name) return &k;
  return nullptr;
}

const std::array<std::array<NerveLayoutEntry, 3>, 10>& nerve_layouts() {
  // Each name here must exist in nerve_kinds. A kind may occur more than once in a layout, so a
  // nerve is not identified by its kind alone. pick_nerves draws from a list of the numbers 1 to
  // 10 that must match the row count.
  static const std::array<std::array<NerveLayoutEntry, 3>, 10> layouts = {{
      {{{"90", 262}, {"180", 126}, {"135_1", 212}}},
      {{{"180", 262}, {"135_2", 172}, {"45", 349}}},
      {{{"180", 262}, {"45", 176}, {"180", 39}}},
      {{{"135_1", 262}, {"90", 309}, {"90", 86}}},
      {{{"135_2", 262}, {"45", 360}, {"90", 86}}},
      {{{"135_2", 172}, {"135_2", 262}, {"135_1", 216}}},
      {{{"45", 172}, {"45", 320}, {"180", 223}}},
      {{{"180", 172}, {"180", 306}, {"180", 75}}},
      {{{"90", 234}, {"135_1", 277}, {"90", 7}}},
      {{{"135_1", 234}, {"180", 187}, {"90", 54}}},
  }};
  return layouts;
}

std::array<NervePick, 3> pick_nerves() {
  // Ends and colours are drawn without putting back, so three nerves get three different colours
  // out of four.
  std::vector<int> layouts = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ends = {1, 2, 3, 4, 5}, colours = {1, 2, 3, 4};
  shuffle_list(layouts);
  shuffle_list(ends);
  shuffle_list(colours);
  const auto& layout = nerve_layouts()[static_cast<std::size_t>(layouts.back() - 1)];
  std::array<NervePick, 3> out;
  for (std::size_t i = 0; i < 3; ++i) {
    out[i].kind = layout[i].kind;
    out[i].turn = layout[i].turn;
    out[i].end_image = ends.back();
    ends.pop_back();
    // A "45" nerve has end image 2 whatever was drawn, and the drawn number is still used up. The
    // seventh layout has two such nerves, and both get 2.
    if (out[i].kind == "45") out[i].end_image = 2;
    out[i].colour = colours.back();
    colours.pop_back();
  }
  return out;
}

// --- Pill maze --------------------------------------------------------------

const std::array<MazeDef, 5>& mazes_def() {
  // Start row and column count from 1 and point at the cell with id 9; the walk ends at id 7. The
  // other ids are the tube shapes save_path follows, and 0 is a cell without a tube.
  static const std::array<MazeDef, 5> mazes = {{
      {1, 1, {{{9, 6, 5, 6, 5, 7}, {0, 4, 3, 2, 2, 0}, {5, 1, 1, 3, 2, 0}, {4, 1, 1, 1, 3, 0}}}},
      {1, 1, {{{9, 6, 0, 5, 1, 7}, {0, 4, 6, 4, 1, 6}, {5, 1, 3, 0, 0, 2}, {4, 1, 1, 1, 1, 3}}}},
      {4, 1, {{{5, 6, 5, 1, 1, 6}, {2, 4, 3, 0, 5, 3}, {4, 1, 6, 0, 2, 0}, {9, 1, 3, 0, 4, 7}}}},
      {1, 1, {{{9, 1, 6, 5, 1, 7}, {5, 1, 3, 2, 5, 6}, {2, 5, 6, 4, 3, 2}, {4, 3, 4, 1, 1, 3}}}},
      {4, 1, {{{5, 1, 1, 1, 6, 0}, {2, 5, 1, 6, 4, 7}, {4, 3, 0, 4, 6, 0}, {9, 1, 1, 1, 3, 0}}}},
  }};
  return mazes;
}

// Row and column count from 1 with a pitch of 63: cell (1, 1) lies at (-159, -99.1) and cell (4,
// 6) at (156, 89.9).
Point maze_cell_centre(int row, int col) { return {63.0 * col - 222, 63.0 * row - 162.1}; }

namespace {

struct Poly {
  std::vector<Point> points;
  Point offset;
};

// The wall outlines of one cell around its own centre, before scaling. They must leave open the
// sides that save_path walks through: a bend has a small block at its inner corner and a long
// outline round the outside, so id 3, open upwards and to the left, has its block at (-20, -20).
const std::vector<Poly>& cell_polys(int id) {
  static const std::vector<Poly> none;
  static const std::vector<Poly> straight = {
      {{{-27, 0}, {-27, 3}, {0, 0}, {27, 3}, {27, 0}, {0, -3}}, {0, -20}},
      {{{-27, 0}, {-27, -3}, {0, 0}, {27, -3}, {27, 0}, {0, 3}}, {0, 20}}};
  static const std::vector<std::vector<Poly>> table = [] {
    // Eleven entries let the id serve as the index; 8 and 10 stay empty.
    std::vector<std::vector<Poly>> t(11);
    t[1] = straight;
    t[2] = {{{{0, -27}, {3, -27}, {0, 0}, {3, 27}, {0, 27}, {-3, 0}}, {-20, 0}},
            {{{0, -27}, {-3, -27}, {0, 0}, {-3, 27}, {0, 27}, {3, 0}}, {20, 0}}};
    t[3] = {{{{4, -3.5}, {4, 3.5}, {-4, 3.5}, {-4, -3.5}}, {-20, -20}},
            {{{17, -26}, {22, -26}, {22, 22}, {-22, 20}, {-22, 16}, {0, 18}, {13, 13}, {20, 0}}, {0, 0}}};
    t[4] = {{{{-4, 4}, {4, 4}, {4, -4}, {-4, -4}}, {20, -20}},
            {{{-23, -25}, {-17, -25}, {-19, 0}, {-14, 14}, {0, 19}, {23, 16}, {23, 25}, {-23, 25}}, {0, 0}}};
    t[5] = {{{{-4, 4}, {-4, -4}, {4, -4}, {4, 4}}, {20, 20}},
            {{{-22, 20}, {-22, -22}, {22, -22}, {22, -18}, {0, -20}, {-14, -14}, {-20, 0}, {-17, 20}}, {0, 0}}};
    t[6] = {{{{-3.5, -3.5}, {3.5, -3.5}, {3.5, 3.5}, {-3.5, 3.5}}, {-20, 20}},
            {{{-23, -22}, {23, -22}, {23, 20}, {18, 20}, {20, 0}, {14, -14}, {0, -20}, {-23, -18}}, {0, 0}}};
    t[7] = straight;
    // Closes the right end of the last cell, which is entered from the left; id 9 below gets the
    // same cap on its left end.
    t[7].push_back({{{-1, -27}, {1, -27}, {1, 27}, {-1, 27}}, {27, 0}});
    t[9] = straight;
    t[9].push_back({{{-1, -27}, {1, -27}, {1, 27}, {-1, 27}}, {-27, 0}});
    return t;
  }();
  if (id < 1 || id > 10) return none;
  return table[static_cast<std::size_t>(id)];
}

}  // namespace

std::vector<std::vector<Point>> maze_cell_walls(int id, Point c) {
  std::vector<std::vector<Point>> out;
  for (const auto& poly : cell_polys(id)) {
    std::vector<Point> pts;
    // Point and offset are both scaled by 1.4 before the centre is added. A straight wall then
    // reaches 37.8 to each side, more than half the 63 pitch, so walls of neighbouring cells
    // overlap and leave no gap for a pill.
    for (const auto& p : poly.points) pts.push_back({p.x * 1.4 + c.x + poly.offset.x * 1.4, p.y * 1.4 + c.y + poly.offset.y * 1.4});
    out.push_back(std::move(pts));
  }
  return out;
}

// Follows the tubes from the start cell to id 7 and lists the cells in order, counted from 1. On
// failure the path still holds the cells walked so far, so `error` has to be checked before the
// path is used.
MazeWalk save_path(const MazeDef& maze) {
  MazeWalk walk;
  bool used[4][6] = {};
  auto in_grid = [](int r, int c) { return r >= 1 && r <= 4 && c >= 1 && c <= 6; };
  // A cell outside the grid counts as unused, so a tube that points over the edge is tried and
  // then reported as leaving the grid.
  auto is_used = [&](int r, int c) { return in_grid(r, c) && used[r - 1][c - 1]; };
  int r = maze.start_row, c = maze.start_col;
  if (!in_grid(r, c)) {
    walk.error = "the start cell lies outside the grid";
    return walk;
  }
  walk.path.push_back({r, c});
  for (int steps = 0;; ++steps) {
    if (steps > 24) {
      walk.error = "the walk never reaches the end cell";
      return walk;
    }
    used[r - 1][c - 1] = true;
    const int id = maze.grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    int nr = r, nc = c;
    // Each tube has two openings, and a used neighbour at the one tested is taken as the way in,
    // so the walk leaves by the other. In the first maze, cell (1, 2) has id 6: (2, 2) below is
    // unused, so the walk goes down. There id 4 finds (1, 2) above used and goes right to (2, 3).
    switch (id) {
      case 9: nc = c + 1; break;
      case 1: nc = is_used(r, c + 1) ? c - 1 : c + 1; break;
      case 2: nr = is_used(r + 1, c) ? r - 1 : r + 1; break;
      case 3: if (is_used(r - 1, c)) nc = c - 1; else nr = r - 1; break;
      case 4: if (is_used(r - 1, c)) nc = c + 1; else nr = r - 1; break;
      case 5: if (is_used(r + 1, c)) nc = c + 1; else nr = r + 1; break;
      case 6: if (is_used(r + 1, c)) nc = c - 1; else nr = r + 1; break;
      case 7: return walk;
      default:
        walk.error = "cell (" + std::to_string(r) + ", " + std::to_string(c) + ") with id " + std::to_string(id) +
                     " is no tube";
        return walk;
    }
    if (!in_grid(nr, nc)) {
      walk.error = "the walk leaves the grid at cell (" + std::to_string(r) + ", " + std::to_string(c) + ")";
      return walk;
    }
    if (used[nr - 1][nc - 1]) {
      walk.error = "the walk comes back to cell (" + std::to_string(nr) + ", " + std::to_string(nc) + ")";
      return walk;
    }
    r = nr;
    c = nc;
    walk.path.push_back({r, c});
  }
}

// Pill 2 gets a checkpoint at every cell, the others at every second one, and the flag is false on
// each second checkpoint either way. Length 4 gives 1 true, 2 false, 3 true, 4 false for pill 2,
// and 2 true, 4 false for another pill.
std::vector<MazeCheckpoint> maze_checkpoints(int length, int pill) {
  const int k = pill == 2 ? 2 : 4;
  std::vector<MazeCheckpoint> out;
  for (int i = 1; i <= length; ++i) {
    if (pill != 2 && i % 2 != 0) continue;
    out.push_back({i, i % k != 0});
  }
  return out;
}

// --- Tail -------------------------------------------------------------------

TailSlots tail_item_slots(float visible_height) {
  TailSlots s;
  s.dirt = {{270, -18}, {216, 18}, {140, 18}};
  s.leaf = {{65, -2}, {98, -4}, {100, 28}, {169, -5}, {176, 47}, {228, -19}, {264, 25}, {281, -60}, {308, -33}};
  s.trash = {{69, 23}, {118, 51}, {150, 61}, {219, 58}, {194, -20}, {248, -51}, {298, 15}, {301, -73}, {184, 16}};
  s.hair = {{116, -20}, {323, -71}, {217, -42}, {320, -1}, {80, 40}, {178, 72}, {258, 54}};
  // A low screen loses the three slots whose y is above 54. They are found by exact coordinates,
  // so moving one in the lists above means changing it here too.
  if (visible_height < 340) {
    auto drop = [](std::vector<TailSlot>& list, float x, float y) {
      list.erase(std::remove_if(list.begin(), list.end(), [&](const TailSlot& t) { return t.x == x && t.y == y; }),
                 list.end());
    };
    drop(s.trash, 219, 58);
    drop(s.trash, 150, 61);
    drop(s.hair, 178, 72);
  }
  return s;
}

std::optional<Point> calculate_position(TailSlots& slots, const std::string& type) {
  std::vector<TailSlot*> cands;
  auto gather = [&](std::vector<TailSlot>& list) {
    for (auto& s : list)
      if (!s.taken) cands.push_back(&s);
  };
  // Every type may use the dirt slots, but "dirt-big" has no others. Placing other items first can
  // therefore leave it without a slot, and the result is then empty.
  gather(slots.dirt);
  if (type != "dirt-big") gather(slots.leaf);
  if (type != "dirt-big" && type != "dirt-small" && type != "leaf") {
    gather(slots.trash);
    gather(slots.hair);
  }
  if (cands.empty()) return std::nullopt;
  std::vector<std::pair<double, TailSlot*>> scored;
  for (auto* c : cands) {
    // The score is the distance to the nearest item already placed. With nothing placed all
    // candidates keep 1000 and tie.
    double d = 1000;
    for (const auto& t : slots.taken_positions) d = std::min(d, math::distance({c->x, c->y}, t));
    scored.push_back({d, c});
  }
  // Farthest first, then a random one of the best five, which spreads the items without a fixed
  // pattern. The stable sort keeps ties in gathering order, so a first "leaf" lands on one of the
  // three dirt slots or the first two leaf slots.
  std::stable_sort(scored.begin(), scored.end(), [](auto& a, auto& b) { return a.first > b.first; });
  const int n = std::min<int>(5, static_cast<int>(scored.size()));
  TailSlot* pick = scored[static_cast<std::size_t>(random_int(1, n) - 1)].second;
  // The pointer leads into the caller's lists, so this mark keeps the slot out of later calls,
  // while the recorded position pushes later items away from it.
  pick->taken = true;
  slots.taken_positions.push_back({pick->x, pick->y});
  return Point{pick->x, pick->y};
}

const std::array<BugLinePoint, 6>& tail_bug_line() {
  // Must stay sorted by x, as get_bug_y_by_x relies on it. The ends 102 and 310 are also the
  // limits of the eight bands in get_bug_x.
  static const std::array<BugLinePoint, 6> line = {
      {{102, 17, 30}, {150, 25, 40}, {200, 20, 45}, {250, 0, 50}, {290, -25, 50}, {310, -40, 30}}};
  return line;
}

// Interpolates between the last point at or before x and the first one after it. x = 175 lies
// halfway between 150 and 200 and gives y 22.5 and h 42.5.
std::pair<float, float> get_bug_y_by_x(float x) {
  const auto& line = tail_bug_line();
  const BugLinePoint* a = &line.front();
  const BugLinePoint* b = nullptr;
  for (const auto& p : line) {
    if (p.x <= x) a = &p;
    else if (!b) b = &p;
  }
  // Past the last point there is nothing to interpolate towards, so its own values hold.
  if (!b || x == a->x) return {a->y, a->h};
  const float t = (x - a->x) / (b->x - a->x);
  return {a->y + (b->y - a->y) * t, a->h + (b->h - a->h) * t};
}

// The line is cut into eight bands of 26. A bug coming from exactly 102 gets one of the first
// four, any other one of the last four. The caller keeps the counters between calls, since they
// even out the use of the bands.
float get_bug_x(std::array<int, 8>& counters, float from_x) {
  std::vector<int> cands = from_x == 102 ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{5, 6, 7, 8};
  // Least used first, then one of the first two at random. Counters 2, 0, 1, 0 order the bands 2,
  // 4, 3, 1, so the bug goes to 128 to 154 or to 180 to 206.
  std::stable_sort(cands.begin(), cands.end(), [&](int a, int b) { return counters[a - 1] < counters[b - 1]; });
  const int pick = cands[static_cast<std::size_t>(random_int(1, 2) - 1)];
  ++counters[static_cast<std::size_t>(pick - 1)];
  const int start = 102 + 26 * (pick - 1);
  return static_cast<float>(random_int(start, start + 26));
}

void choose_bug_side(BugSides& s) {
  const auto prev_up = s.up, prev_left = s.left;
  // 69 draws in 100 flip `up` and draw `left` afresh; the rest flip `left` alone. An unset side
  // counts as false, so its first flip makes it true, and `up` can still be unset after the first
  // call.
  if (random_int(1, 100) < 70) {
    s.up = !s.up.value_or(false);
    s.left = random_int(1, 100) < 50;
  } else {
    s.left = !s.left.value_or(false);
  }
  const bool up_changed = s.up != prev_up, left_changed = s.left != prev_left;
  if (!up_changed && !left_changed) {
    if (s.same_up > s.same_left) s.up = !s.up.value_or(false);
    else s.left = !s.left.value_or(false);
  } else {
    // A side that has already stayed the same twice running is flipped now, so one value lasts
    // three picks at most.
    if (!up_changed && s.same_up > 1) s.up = !s.up.value_or(false);
    if (!left_changed && s.same_left > 1) s.left = !s.left.value_or(false);
  }
  // Counted after the forced flips, against the values from before the call, so a forced flip
  // resets the count too.
  s.same_up = s.up == prev_up ? s.same_up + 1 : 0;
  s.same_left = s.left == prev_left ? s.same_left + 1 : 0;
}

// For draws from 1 to 100 this gives 49 chances to first_kind, 35 to kind 2 and 16 to kind 4. If
// first_kind is 2 or 4 the shares add up.
int bug_kind(int draw, int first_kind) {
  if (draw < 50) return first_kind;
  if (draw < 85) return 2;
  return 4;
}

namespace {
// A const json's operator[] must not be asked for a key it lacks.
const nlohmann::json& field(const nlohmann::json& o, const char* key) {
  // A missing key gives this shared null, which fails the callers' type checks, so absent and
  // mistyped entries are skipped alike.
  static const nlohmann::json none;
  const auto it = o.find(key);
  return it == o.end() ? none : *it;
}
}  // namespace

FleaSheet read_flea_sheet(const nlohmann::json* data) {
  FleaSheet out;
  if (!data || !data->is_object()) {
    out.error = "no data";
    return out;
  }
  const auto& o = field(*data, "options");
  // Frames are read before the sequences, whose frame numbers are checked against how many were
  // read.
  if (o.is_object()) {
    if (field(o, "frames").is_array())
      for (const auto& f : field(o, "frames"))
        if (f.is_object())
          out.frames.push_back({f.value("x", 0), f.value("y", 0), f.value("width", 0), f.value("height", 0)});
    out.sheet_width = o.value("sheetContentWidth", 0);
    out.sheet_height = o.value("sheetContentHeight", 0);
  }
  if (field(*data, "sequences").is_array())
    for (const auto& s : field(*data, "sequences")) {
      if (!s.is_object() || !field(s, "frames").is_array()) continue;
      FleaSheet::Sequence q;
      // An unnamed sequence is called by its place among those kept, not by its place in the data.
      q.name = s.value("name", std::to_string(out.sequences.size() + 1));
      // Frame numbers count from 1; with 8 frames, 0 and 9 are dropped. A sequence left with no
      // frame is not kept.
      for (const auto& f : field(s, "frames"))
        if (f.is_number_integer() && f.get<int>() >= 1 && f.get<int>() <= static_cast<int>(out.frames.size()))
          q.frames.push_back(f.get<int>());
      if (field(s, "time").is_number()) q.time = field(s, "time").get<double>();
      if (field(s, "loopCount").is_number_integer()) q.loop_count = field(s, "loopCount").get<int>();
      if (!q.frames.empty()) out.sequences.push_back(q);
    }
  // Without frames no sequence can be kept either, so this cause is reported first.
  if (out.frames.empty()) out.error = "no frames";
  else if (out.sequences.size() < 2) out.error = "fewer than two sequences";
  return out;
}

// One minus the average alpha: 1, 0.5 and 0 give 0.5. An empty list counts as 1, which also avoids
// dividing by zero.
float wad_dirt(const std::vector<float>& alphas) {
  if (alphas.empty()) return 1;
  float sum = 0;
  for (float a : alphas) sum += a;
  return 1 - sum / static_cast<float>(alphas.size());
}

}  // namespace hospital
