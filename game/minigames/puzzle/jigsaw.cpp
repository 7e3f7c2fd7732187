/*
 * Cuts a picture into interlocking pieces, scatters them, and lets the player drag them back until
 * a win callback runs. A single puzzle lives behind state(). init() checks the parameters and
 * stores it, create() picks matching edge shapes and builds the display nodes, and shuffle() must
 * land a piece before it can be dragged. From there touches go through piece_touch() to drop(),
 * which snaps a piece home or sends it back, and then to win_check(). Timers, flights and touch
 * listeners hold a serial and a piece number instead of pointers, so those left over from a
 * torn-down board find nothing.
 */
#include "game/minigames/puzzle/jigsaw.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/kit/kit.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/display/texture.hpp"
#include "platform/input/touch.hpp"

namespace jigsaw {

namespace display = platform::display;
namespace anim = platform::anim;
using minigame_lib_ui::random_int;

// Base artwork of the pieces. Variants refer to a row by its number counted from 1. The last
// column gives the edges in the order top, right, bottom, left: 0 is flat, 1 a tab, -1 a hole.
const std::array<PieceImage, 15>& piece_images() {
  // The outline size follows from the edges: 160 for the body plus 40 for a tab on that axis. Two
  // side tabs give 240, as in outline_inner_4.png, while holes add nothing. build_piece() computes
  // its frames by the same rule, so a changed size here has to be changed there too.
  static const std::array<PieceImage, 15> rows = {{
      {"outline_corner_0.png", 160, 160, 192, 192, {0, -1, -1, 0}},
      {"outline_corner_1.png", 200, 160, 224, 192, {0, 1, -1, 0}},
      {"outline_corner_2.png", 200, 200, 224, 224, {0, 1, 1, 0}},
      {"outline_border_0.png", 160, 160, 192, 192, {-1, -1, -1, 0}},
      {"outline_border_1_1.png", 200, 160, 224, 192, {-1, 1, -1, 0}},
      {"outline_border_1_2.png", 160, 200, 192, 224, {-1, -1, 1, 0}},
      {"outline_border_2_1.png", 160, 240, 192, 256, {1, -1, 1, 0}},
      {"outline_border_2_2.png", 200, 200, 224, 224, {-1, 1, 1, 0}},
      {"outline_border_3.png", 200, 240, 224, 256, {1, 1, 1, 0}},
      {"outline_inner_0.png", 160, 160, 192, 192, {-1, -1, -1, -1}},
      {"outline_inner_1.png", 200, 160, 224, 192, {-1, -1, -1, 1}},
      {"outline_inner_2_1.png", 160, 240, 192, 256, {1, -1, 1, -1}},
      {"outline_inner_2_2.png", 200, 200, 224, 224, {1, 1, -1, -1}},
      {"outline_inner_3.png", 200, 240, 224, 256, {1, 1, 1, -1}},
      {"outline_inner_4.png", 240, 240, 256, 256, {1, 1, 1, 1}},
  }};
  return rows;
}

namespace {
// Swaps the leading "outline_" of the file name for another prefix, so img 1 with "mask_" gives
// "mask_corner_0.png" in the same folder. img is used as an index without a check and must be 1 to
// 15.
std::string with_prefix(int img, const char* prefix) {
  std::string f = piece_images()[img - 1].image;
  return std::string(kFolder) + prefix + f.substr(std::string("outline_").size());
}
}  // namespace

std::string mask_file(int img) { return with_prefix(img, "mask_"); }
std::string shadow_file(int img) { return with_prefix(img, "shadow_"); }

// The ways a piece can lie at each kind of board position. A row holds its name, image number,
// rotation, x and y mirror, and the edges that result. Those edges must equal transform_edges() of
// the image's base edges, because matching reads only them while drawing uses the rotation and
// mirrors. Every class lists all tab and hole combinations of its inner sides (4 for a corner, 8
// for a border, 16 inside), which is what guarantees choose_shapes() a candidate.
const std::vector<ShapeClass>& shape_classes() {
  static const std::vector<ShapeClass> classes = {
      {"corners_top_left",
       {{"top_left_0", 1, 0, 1, 1, {0, -1, -1, 0}},
        {"top_left_1_1", 2, 0, 1, 1, {0, 1, -1, 0}},
        {"top_left_1_2", 2, 90, 1, -1, {0, -1, 1, 0}},
        {"top_left_2", 3, 0, 1, 1, {0, 1, 1, 0}}}},
      {"corners_top_right",
       {{"top_right_0", 1, 90, 1, 1, {0, 0, -1, -1}},
        {"top_right_1_1", 2, 90, 1, 1, {0, 0, 1, -1}},
        {"top_right_1_2", 2, 0, -1, 1, {0, 0, -1, 1}},
        {"top_right_2", 3, 90, 1, 1, {0, 0, 1, 1}}}},
      {"corners_bottom_left",
       {{"bottom_left_0", 1, -90, 1, 1, {-1, -1, 0, 0}},
        {"bottom_left_1_1", 2, -90, 1, 1, {1, -1, 0, 0}},
        {"bottom_left_1_2", 2, 0, 1, -1, {-1, 1, 0, 0}},
        {"bottom_left_2", 3, -90, 1, 1, {1, 1, 0, 0}}}},
      {"corners_bottom_right",
       {{"bottom_right_0", 1, 180, 1, 1, {-1, 0, 0, -1}},
        {"bottom_right_1_1", 2, 180, 1, 1, {-1, 0, 0, 1}},
        {"bottom_right_1_2", 2, 90, -1, 1, {1, 0, 0, -1}},
        {"bottom_right_2", 3, 180, 1, 1, {1, 0, 0, 1}}}},
      {"borders_top",
       {{"top_0", 4, 90, 1, 1, {0, -1, -1, -1}},
        {"top_1_1", 5, 90, 1, 1, {0, -1, 1, -1}},
        {"top_1_2_1", 6, 90, 1, 1, {0, -1, -1, 1}},
        {"top_1_2_2", 6, 90, 1, -1, {0, 1, -1, -1}},
        {"top_2_1", 7, 90, 1, 1, {0, 1, -1, 1}},
        {"top_2_2_1", 8, 90, 1, 1, {0, -1, 1, 1}},
        {"top_2_2_2", 8, 90, 1, -1, {0, 1, 1, -1}},
        {"top_3", 9, 90, 1, 1, {0, 1, 1, 1}}}},
      {"borders_left",
       {{"left_0", 4, 0, 1, 1, {-1, -1, -1, 0}},
        {"left_1_1", 5, 0, 1, 1, {-1, 1, -1, 0}},
        {"left_1_2_1", 6, 0, 1, 1, {-1, -1, 1, 0}},
        {"left_1_2_2", 6, 0, 1, -1, {1, -1, -1, 0}},
        {"left_2_1", 7, 0, 1, 1, {1, -1, 1, 0}},
        {"left_2_2_1", 8, 0, 1, 1, {-1, 1, 1, 0}},
        {"left_2_2_2", 8, 0, 1, -1, {1, 1, -1, 0}},
        {"left_3", 9, 0, 1, 1, {1, 1, 1, 0}}}},
      {"borders_right",
       {{"right_0", 4, 180, 1, 1, {-1, 0, -1, -1}},
        {"right_1_1", 5, 180, 1, 1, {-1, 0, -1, 1}},
        {"right_1_2_1", 6, 180, 1, 1, {1, 0, -1, -1}},
        {"right_1_2_2", 6, 180, 1, -1, {-1, 0, 1, -1}},
        {"right_2_1", 7, 180, 1, 1, {1, 0, 1, -1}},
        {"right_2_2_1", 8, 180, 1, 1, {1, 0, -1, 1}},
        {"right_2_2_2", 8, 180, 1, -1, {-1, 0, 1, 1}},
        {"right_3", 9, 180, 1, 1, {1, 0, 1, 1}}}},
      {"borders_bottom",
       {{"bottom_0", 4, -90, 1, 1, {-1, -1, 0, -1}},
        {"bottom_1_1", 5, -90, 1, 1, {1, -1, 0, -1}},
        {"bottom_1_2_1", 6, -90, 1, 1, {-1, 1, 0, -1}},
        {"bottom_1_2_2", 6, -90, 1, -1, {-1, -1, 0, 1}},
        {"bottom_2_1", 7, -90, 1, 1, {-1, 1, 0, 1}},
        {"bottom_2_2_1", 8, -90, 1, 1, {1, 1, 0, -1}},
        {"bottom_2_2_2", 8, -90, 1, -1, {1, -1, 0, 1}},
        {"bottom_3", 9, -90, 1, 1, {1, 1, 0, 1}}}},
      {"inner",
       {{"inner_0", 10, 0, 1, 1, {-1, -1, -1, -1}},
        {"inner_1_1", 11, 0, 1, 1, {-1, -1, -1, 1}},
        {"inner_1_2", 11, 90, 1, 1, {1, -1, -1, -1}},
        {"inner_1_3", 11, 180, 1, 1, {-1, 1, -1, -1}},
        {"inner_1_4", 11, -90, 1, 1, {-1, -1, 1, -1}},
        {"inner_2_1_1", 12, 0, 1, 1, {1, -1, 1, -1}},
        {"inner_2_1_2", 12, 90, 1, 1, {-1, 1, -1, 1}},
        {"inner_2_2_1", 13, 0, 1, 1, {1, 1, -1, -1}},
        {"inner_2_2_2", 13, 90, 1, 1, {-1, 1, 1, -1}},
        {"inner_2_2_3", 13, 180, 1, 1, {-1, -1, 1, 1}},
        {"inner_2_2_4", 13, -90, 1, 1, {1, -1, -1, 1}},
        {"inner_3_1", 14, 0, 1, 1, {1, 1, 1, -1}},
        {"inner_3_2", 14, 90, 1, 1, {-1, 1, 1, 1}},
        {"inner_3_3", 14, 180, 1, 1, {1, -1, 1, 1}},
        {"inner_3_4", 14, -90, 1, 1, {1, 1, -1, 1}},
        {"inner_4", 15, 0, 1, 1, {1, 1, 1, 1}}}},
  };
  return classes;
}

// The pointer leads into the static table and stays valid for the whole run; an unknown name gives
// nullptr.
const ShapeClass* shape_class(const std::string& name) {
  for (auto& c : shape_classes())
    if (name == c.name) return &c;
  return nullptr;
}

// Rows and columns count from 1. Corners are tested before borders, since a corner cell also meets
// two border conditions. The classes fit only boards of at least 2 by 2, as a single row would
// need a piece flat on two opposite sides.
std::string class_of(int row, int col, int cnt_x, int cnt_y) {
  const bool top = row == 1, bottom = row == cnt_y, left = col == 1, right = col == cnt_x;
  if (top && left) return "corners_top_left";
  if (top && right) return "corners_top_right";
  if (bottom && left) return "corners_bottom_left";
  if (bottom && right) return "corners_bottom_right";
  if (top) return "borders_top";
  if (bottom) return "borders_bottom";
  if (left) return "borders_left";
  if (right) return "borders_right";
  return "inner";
}

// Mirrors first and rotates afterwards; swapping the two steps gives other edges at quarter turns.
// Example top_left_1_2: base {0, 1, -1, 0} mirrored in y becomes {-1, 1, 0, 0}, and a 90 degree
// turn makes it {0, -1, 1, 0}.
Edges transform_edges(const Edges& base, int rot, int sca_x, int sca_y) {
  Edges e = base;
  if (sca_x < 0) std::swap(e[1], e[3]);
  if (sca_y < 0) std::swap(e[0], e[2]);
  // Brings negative angles into 0 to 3 quarter turns: -90 gives -1, and then 3.
  int quarters = ((rot / 90) % 4 + 4) % 4;
  for (int q = 0; q < quarters; ++q) e = {e[3], e[0], e[1], e[2]};  // left to top, top to right, ...
  return e;
}

// Spreads n points around the edge of a rectangle, sharing them between the horizontal and
// vertical sides in proportion to their lengths. For n = 12 on a 400 by 200 rectangle, half is 6,
// a is 4 and b is 2, so top and bottom get 4 points and left and right get 2.
std::vector<Point> aligned_slots(int n, float L, float T, float R, float B) {
  const int half = n / 2;
  const double w = R - L, h = B - T;
  const int a = w + h > 0 ? static_cast<int>(std::floor(half * w / (h + w) + 0.5)) : 0;
  const int b = half - a;
  std::vector<Point> out;
  // An odd n puts its extra point on the top side, which keeps the total at n.
  const int top = a + n % 2;
  // Top and right start at their first corner, bottom and left one step after theirs, so with
  // points on all sides no corner is used twice. In the 400 by 200 example the top has x 0, 100,
  // 200, 300 and the bottom 100, 200, 300, 400. A side with no points skips its loop, and with it
  // the division by zero.
  for (int k = 1; k <= top; ++k) out.push_back({static_cast<float>(L + (k - 1) * w / top), T});
  for (int k = 1; k <= b; ++k) out.push_back({R, static_cast<float>(T + (k - 1) * h / b)});
  for (int k = 1; k <= a; ++k) out.push_back({static_cast<float>(L + k * w / a), B});
  for (int k = 1; k <= b; ++k) out.push_back({L, static_cast<float>(T + k * h / b)});
  return out;
}

// Deals n points over the given x columns, the first n % c columns taking one more: 7 points on 2
// columns make 4 and 3. Without columns the result is empty, and shuffle() then falls back to
// random places.
std::vector<Point> sides_slots(int n, const std::vector<float>& columns, float T, float B) {
  std::vector<Point> out;
  const int c = static_cast<int>(columns.size());
  if (c == 0) return out;
  for (int i = 0; i < c; ++i) {
    const int m = n / c + (i < n % c ? 1 : 0);
    // A column starts 30 below T and spreads its points over a height of B - T. A lone point is
    // handled apart because the step would divide by m - 1 = 0.
    for (int k = 1; k <= m; ++k)
      out.push_back({columns[i], m == 1 ? T + 30 : static_cast<float>(T + 30 + (k - 1) * (B - T) / (m - 1.0))});
  }
  return out;
}

float draw_between(float lo, float hi) {
  const int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi));
  if (a > b) return (lo + hi) / 2;
  return static_cast<float>(random_int(a, b));
}

namespace {

// One piece on the board. cnt numbers the pieces from 1, row by row, and is also the index in
// Puzzle::pieces plus one. pos_x and pos_y are the solved centre, shuffled_x and shuffled_y the
// place a piece returns to, and x_start and y_start the offset between finger and centre during a
// drag. frame is the piece's x, y, width and height on the scaled picture. is_solved is set by
// drop() alone.
struct Piece {
  int cnt = 0, row = 0, col = 0, img = 0;
  const Variant* def = nullptr;
  float pos_x = 0, pos_y = 0, width = 0, height = 0;
  std::array<float, 4> frame{};
  NodePtr tile, tile_image_group, tile_image, tile_shape, shadow, preview_outline;
  float shuffled_x = 0, shuffled_y = 0, x_start = 0, y_start = 0;
  bool is_solved = false, in_transition = false, draggable = false, is_focus = false;
  anim::TransitionHandle transition;
  std::uint64_t listener = 0;
};

// The running board with its resolved parameters. origin_x and origin_y are the centre of the
// first cell's body, without tabs; sheet_w and sheet_h are the size the whole picture is taken to
// have when pieces are cut from it.
struct Puzzle {
  Params p;
  float snap = 80;
  float origin_x = 0, origin_y = 0, sheet_w = 0, sheet_h = 0;
  std::vector<std::unique_ptr<Piece>> pieces;
  NodePtr root, preview_group, pieces_group, preview_image;
  std::vector<NodePtr> preview_outlines;
  bool has_pieces = false;
  anim::TimerHandle flash_timer, win_timer;
  std::uint64_t serial = 0;  // callbacks of an older puzzle find another serial
};

std::unique_ptr<Puzzle>& state() {
  static std::unique_ptr<Puzzle> s;
  return s;
}
// Kept outside Puzzle so that numbers are not reused when one puzzle replaces another.
std::uint64_t next_serial = 0;

constexpr const char* kFlashTag = "jigsaw_flash";

using kit::Screen;
using kit::screen;

// Turns a serial and number held by a callback back into a piece, or nullptr when the board has
// since been rebuilt or destroyed.
Piece* find_piece(std::uint64_t serial, int cnt) {
  auto& s = state();
  if (!s || s->serial != serial || cnt < 1 || cnt > static_cast<int>(s->pieces.size())) return nullptr;
  return s->pieces[cnt - 1].get();
}

void set_shadow(Piece& pc, bool on) {
  if (pc.shadow) pc.shadow->isVisible = on;
}

// A flight of a piece to (x, y) at `scale` with an optional full turn; the
// piece ignores touches until it lands, and `landed` runs then.
void fly(Piece& pc, float x, float y, float scale, double time, bool turn, std::function<void(Piece&)> landed) {
  // A flight still running is cancelled first, so two transitions do not pull at the same tile.
  auto& s = *state();
  pc.transition.cancel();
  pc.in_transition = true;
  set_shadow(pc, true);
  const std::uint64_t serial = s.serial;
  const int cnt = pc.cnt;
  anim::TransitionParams t;
  t.time = time;
  t.props = {{"x", x}, {"y", y}, {"xScale", scale}, {"yScale", scale}};
  // The turn is a full circle in a random direction, so the piece lands as upright as it started.
  // The landing code sets the rotation back to 0 so that turns do not add up.
  if (turn) t.props.push_back({"rotation", pc.tile->rotation + (random_int(1, 2) == 1 ? 360.f : -360.f)});
  t.on_complete = [serial, cnt, landed](const auto&) {
    Piece* q = find_piece(serial, cnt);
    if (!q) return;
    set_shadow(*q, false);
    q->tile->rotation = 0;
    q->in_transition = false;
    if (landed) landed(*q);
  };
  pc.transition = anim::transitions().to(pc.tile, t);
}

// Does nothing until the last piece is solved. Then the flash follows after a delay of 300 and the
// win callback after another 500. Both steps check the serial again, because the board can be
// replaced while they wait.
void win_check() {
  auto& s = *state();
  for (auto& pc : s.pieces)
    if (!pc->is_solved) return;
  const std::uint64_t serial = s.serial;
  s.flash_timer = anim::timers().perform_with_delay(300, [serial](anim::TimerEvent&) {
    auto& st = state();
    if (!st || st->serial != serial) return;
    puzzle_effects::flash(kFlashTag);
    st->win_timer = anim::timers().perform_with_delay(500, [serial](anim::TimerEvent&) {
      auto& st2 = state();
      if (st2 && st2->serial == serial && st2->p.win_callback) st2->p.win_callback();
    });
  });
}

void drop(Piece& pc) {
  auto& s = *state();
  const std::uint64_t serial = s.serial;
  // Measured from centre to centre. A distance equal to the snap distance still counts as a miss.
  const float d = std::hypot(pc.tile->x - pc.pos_x, pc.tile->y - pc.pos_y);
  if (d < s.snap) {
    if (s.p.fix_on_snap) pc.draggable = false;
    pc.tile->x = pc.pos_x;
    pc.tile->y = pc.pos_y;
    pc.tile->xScale = pc.tile->yScale = 1;
    set_shadow(pc, false);
    minigame_parts::button_sound();
    if (s.p.score_callback) s.p.score_callback(pc.pos_x, pc.pos_y);
    pc.is_solved = true;
    // The callback may have ended the puzzle.
    if (state() && state()->serial == serial) win_check();
    minigame_parts::sound("jp_release");
    return;
  }
  minigame_parts::sound("jp_snap_back");
  if (s.p.snap_back_to_shuffled) {
    // The distance doubles as the flight time, so pieces return at the same speed from near and
    // far: 200 units away takes a time of 200.
    const double dist = std::hypot(pc.tile->x - pc.shuffled_x, pc.tile->y - pc.shuffled_y);
    fly(pc, pc.shuffled_x, pc.shuffled_y, s.p.shuffled_scale, dist, false, {});
  } else {
    // Without snapping back the piece stays where it was let go, only shrunk to its shuffled scale
    // again.
    pc.tile->xScale = pc.tile->yScale = s.p.shuffled_scale;
    set_shadow(pc, false);
  }
}

// Drives one drag from touch to release. A flying piece reports the touch as handled but does not
// react; one that is not draggable, either before the first shuffle or once fixed in place,
// reports it as unhandled.
bool piece_touch(std::uint64_t serial, int cnt, const display::TouchEvent& e) {
  Piece* pc = find_piece(serial, cnt);
  if (!pc) return false;
  if (pc->in_transition) return true;
  if (!pc->draggable) return false;
  const Screen sc = screen();
  if (e.phase == "began") {
    minigame_parts::sound("jp_click");
    // Remembers where the piece was gripped, so its centre does not jump to the finger. A tile at
    // x 100 touched at 110 stores 10, and a move to 150 puts it at 140.
    pc->x_start = e.x - pc->tile->x;
    pc->y_start = e.y - pc->tile->y;
    platform::input::set_focus(pc->tile, e.id);
    pc->is_focus = true;
    pc->tile->xScale = pc->tile->yScale = 1;
    set_shadow(*pc, true);
    pc->tile->to_front();
    minigame_parts::button_sound();
  } else if (pc->is_focus && e.phase == "moved") {
    const float hw = pc->width / 2, hh = pc->height / 2;
    // Keeps the whole piece, tabs included, on the screen. The std::max is needed because
    // std::clamp requires its lower bound not to exceed the upper; a piece wider than the screen
    // is held at the left limit.
    pc->tile->x = std::clamp(e.x - pc->x_start, sc.left + hw, std::max(sc.left + hw, sc.right - hw));
    pc->tile->y = std::clamp(e.y - pc->y_start, sc.top + hh, std::max(sc.top + hh, sc.bottom - hh));
  } else if (pc->is_focus && (e.phase == "ended" || e.phase == "cancelled")) {
    // Focus is given up before drop(), which may start a flight or run the caller's callbacks.
    pc->is_focus = false;
    platform::input::set_focus(nullptr, e.id);
    drop(*pc);
  }
  return true;
}

// Picks a random variant for each cell, row by row, so the left and upper neighbours are already
// settled when a cell is reached. With 4 columns, piece 6 looks at pieces 5 and 2.
void choose_shapes(Puzzle& s) {
  const int nx = s.p.cnt_x, ny = s.p.cnt_y;
  for (int r = 1; r <= ny; ++r) {
    for (int c = 1; c <= nx; ++c) {
      auto pc = std::make_unique<Piece>();
      pc->cnt = static_cast<int>(s.pieces.size()) + 1;
      pc->row = r;
      pc->col = c;
      const ShapeClass* cls = shape_class(class_of(r, c, nx, ny));
      const Variant* left = c > 1 ? s.pieces[pc->cnt - 2]->def : nullptr;
      const Variant* up = r > 1 ? s.pieces[pc->cnt - 1 - nx]->def : nullptr;
      std::vector<const Variant*> fit;
      // Touching edges must add up to 0, a tab (1) against a hole (-1). The right and bottom edges
      // stay free here and bind the next cells, so an inner cell always has 4 candidates and the
      // last corner exactly 1.
      for (auto& v : cls->variants)
        if ((!left || v.shape[3] + left->shape[1] == 0) && (!up || v.shape[0] + up->shape[2] == 0)) fit.push_back(&v);
      pc->def = fit[random_int(1, static_cast<int>(fit.size())) - 1];
      pc->img = pc->def->img;
      s.pieces.push_back(std::move(pc));
    }
  }
}

// Shows a piece drawing turned and mirrored as the variant asks; the mirror is the sign of the
// scale. w and h are the sizes at scale 1.
NodePtr piece_image(display::Node* parent, const std::string& file, float w, float h, const Variant& v, float s) {
  auto img = display::new_image(parent, file, w, h);
  img->rotation = static_cast<float>(v.rot);
  img->xScale = static_cast<float>(v.sca_x) * s;
  img->yScale = static_cast<float>(v.sca_y) * s;
  return img;
}

// Works out where a piece belongs and which part of the picture it shows, then builds its nodes.
// The serial must already be the new one, as the touch listener keeps a copy.
void build_piece(Puzzle& s, Piece& pc) {
  const float sc = s.p.board_scale, sp = s.p.tile_spacing;
  const auto& e = pc.def->shape;
  // 1 for a side with a tab, otherwise 0, for use as factors below.
  const float kt = e[0] > 0, kr = e[1] > 0, kb = e[2] > 0, kl = e[3] > 0;
  // The tile is centred on its bounding box, and a tab of 40 on one side moves that centre by 20.
  // At scale 1 without spacing and with origin 80, column 2 with only a right tab gets 80 + 160 +
  // 20 = 260. Tabs on both sides cancel out.
  pc.pos_x = s.origin_x + ((pc.col - 1) * (160 + sp) + 20 * (kr - kl)) * sc;
  pc.pos_y = s.origin_y + ((pc.row - 1) * (160 + sp) + 20 * (kb - kt)) * sc;
  // Tile spacing is left out here on purpose of the cut: spacing moves pieces apart on the board,
  // but neighbouring cuts must still meet on the picture.
  pc.frame = {((pc.col - 1) * 160 - 40 * kl) * sc, ((pc.row - 1) * 160 - 40 * kt) * sc, (160 + 40 * (kl + kr)) * sc,
              (160 + 40 * (kt + kb)) * sc};
  pc.width = pc.frame[2];
  pc.height = pc.frame[3];
  const PieceImage& row = piece_images()[pc.img - 1];

  pc.tile = display::new_group(s.pieces_group.get());
  pc.tile->name = "jigsaw_piece_" + std::to_string(pc.cnt);
  if (s.p.shadows_on) {
    pc.shadow = display::new_group(pc.tile.get());
    pc.shadow->x = s.p.shadows_offset_x;
    pc.shadow->y = s.p.shadows_offset_y;
    piece_image(pc.shadow.get(), shadow_file(pc.img), row.shadow_width, row.shadow_height, *pc.def, sc);
    pc.shadow->isVisible = false;
  }
  // The picture stays upright; the mask turns and mirrors like the variant.
  pc.tile_image_group = display::new_group(pc.tile.get());
  // The group carries the rotation so that its mask turns along, and the picture inside is turned
  // back by the same angle.
  pc.tile_image_group->rotation = static_cast<float>(pc.def->rot);
  pc.tile_image_group->set_mask(display::load_texture(mask_file(pc.img), display::BaseDir::Resource,
                                                      static_cast<int>(row.width), static_cast<int>(row.height)));
  if (auto* m = pc.tile_image_group->mask_props()) {
    m->xScale = static_cast<float>(pc.def->sca_x) * sc;
    m->yScale = static_cast<float>(pc.def->sca_y) * sc;
  }
  auto pic = display::new_image(pc.tile_image_group.get(), std::string(kFolder) + s.p.image, pc.frame[2], pc.frame[3]);
  pic->rotation = -static_cast<float>(pc.def->rot);
  // Texture coordinates are the frame divided by the sheet size: a frame from 160 to 360 on a
  // sheet 640 wide covers 0.25 to 0.5625.
  pic->u0 = pc.frame[0] / s.sheet_w;
  pic->v0 = pc.frame[1] / s.sheet_h;
  pic->u1 = (pc.frame[0] + pc.frame[2]) / s.sheet_w;
  pic->v1 = (pc.frame[1] + pc.frame[3]) / s.sheet_h;
  pc.tile_image = pic;
  if (s.p.over_images)
    pc.tile_shape = piece_image(pc.tile.get(), std::string(kFolder) + row.image, row.width, row.height, *pc.def, sc);

  // Pieces wait at the sides, even numbers at -100 and odd ones at 580, until shuffle() or solve()
  // flies them in. The shuffled place starts out as the solved one.
  pc.tile->x = pc.cnt % 2 == 0 ? -100.f : 580.f;
  pc.tile->y = static_cast<float>(random_int(0, 320));
  pc.tile->xScale = pc.tile->yScale = s.p.shuffled_scale;
  pc.shuffled_x = pc.pos_x;
  pc.shuffled_y = pc.pos_y;

  pc.preview_outline =
      piece_image(s.preview_group.get(), std::string(kFolder) + row.image, row.width, row.height, *pc.def, sc);
  pc.preview_outline->x = pc.pos_x;
  pc.preview_outline->y = pc.pos_y;
  pc.preview_outline->alpha = 0.5f;

  const std::uint64_t serial = s.serial;
  const int cnt = pc.cnt;
  pc.listener = pc.tile->add_touch_listener([serial, cnt](const display::TouchEvent& e) { return piece_touch(serial, cnt, e); });
}

}  // namespace

// Replaces any current puzzle. The old one is destroyed before the checks, so missing or unusable
// parameters return false and leave no puzzle at all.
bool init(const std::optional<Params>& params) {
  destroy();
  if (!params) return false;
  const Params& p = *params;
  if (p.cnt_x < 2 || p.cnt_y < 2) return false;
  if (p.image.empty()) return false;
  const float s = p.board_scale;
  // With image_stretch the picture is taken to be as large as the board and is squeezed to fit;
  // otherwise its given size holds and the board is cut from its top left. The negated comparison
  // below also refuses NaN.
  const float w = p.image_stretch ? p.cnt_x * 160 * s : p.image_width;
  const float h = p.image_stretch ? p.cnt_y * 160 * s : p.image_height;
  if (!(w > 0) || !(h > 0)) return false;
  auto pz = std::make_unique<Puzzle>();
  pz->p = p;
  pz->serial = ++next_serial;
  pz->sheet_w = w;
  pz->sheet_h = h;
  // The default is half a cell: 40 at scale 0.5.
  pz->snap = p.snap_distance.value_or(80 * s);
  const auto& m = display::stage().metrics();
  // Centres the board, half a cell being 80. With a content width of 480, 4 columns and scale 0.5
  // this gives 240 - 160 = 80. The result is stored in the parameters because create() reads it
  // from there.
  if (!pz->p.start_x) pz->p.start_x = m.contentWidth / 2 - p.cnt_x * 80 * s;
  if (!pz->p.start_y) pz->p.start_y = m.contentHeight / 2 - p.cnt_y * 80 * s;
  pz->origin_x = *pz->p.start_x + 80 * s;
  pz->origin_y = *pz->p.start_y + 80 * s;
  pz->root = display::new_group(p.group ? p.group.get() : nullptr);
  pz->root->name = "jigsaw_root";
  pz->preview_group = display::new_group(pz->root.get());
  pz->preview_group->name = "jigsaw_preview";
  pz->pieces_group = display::new_group(pz->root.get());
  pz->pieces_group->name = "jigsaw_pieces";
  // The puzzle has to be in state() before create(), which works on it there.
  state() = std::move(pz);
  if (p.auto_create) create();
  // state() is tested again because create() runs the caller's callback, and that may have
  // destroyed the puzzle.
  if (state() && !p.preview) state()->preview_group->isVisible = false;
  return true;
}

// Builds a fresh set of pieces from the stored parameters and can be called again for a new cut.
// destroy_puzzle() comes first, clearing the old pieces and changing the serial that the new
// listeners copy.
void create() {
  auto& st = state();
  if (!st) return;
  destroy_puzzle();
  Puzzle& s = *st;
  choose_shapes(s);
  const float sc = s.p.board_scale;
  const float bw = s.p.cnt_x * 160 * sc, bh = s.p.cnt_y * 160 * sc;
  auto pic = display::new_image(s.preview_group.get(), std::string(kFolder) + s.p.image, bw, bh);
  pic->name = "jigsaw_preview_picture";
  pic->x = *s.p.start_x + bw / 2;
  pic->y = *s.p.start_y + bh / 2;
  pic->alpha = 0.3f;
  // Shows the part of the sheet the board covers: a board 640 wide on a sheet of 800 ends at 0.8.
  pic->u1 = std::min(1.f, bw / s.sheet_w);
  pic->v1 = std::min(1.f, bh / s.sheet_h);
  s.preview_image = pic;
  for (auto& pc : s.pieces) build_piece(s, *pc);
  s.has_pieces = true;
  // Runs last, when the board is complete, and nothing here touches the puzzle afterwards.
  if (s.p.callback) s.p.callback();
}

// Flies the misplaced pieces home. It does not mark them solved, so it does not lead to the win
// callback by itself.
void solve(double time) {
  auto& st = state();
  if (!st || !st->has_pieces) return;
  const bool fix = st->p.fix_on_snap;
  for (auto& pc : st->pieces) {
    // The exact comparison works for snapped pieces because drop() copies these same values.
    if (pc->tile->x == pc->pos_x && pc->tile->y == pc->pos_y) continue;
    pc->tile->to_front();
    fly(*pc, pc->pos_x, pc->pos_y, 1, time, true, [fix](Piece& q) {
      if (fix) q.draggable = false;
    });
  }
}

// Sends all pieces to new places and makes each draggable once it lands. Margins left unset become
// 120 times the board scale.
void shuffle(const ShuffleParams& params) {
  auto& st = state();
  if (!st || !st->has_pieces) return;
  Puzzle& s = *st;
  const float sc = s.p.board_scale;
  const Screen e = screen();
  const float L = e.left + params.margin_left.value_or(120 * sc), R = e.right - params.margin_right.value_or(120 * sc);
  const float T = e.top + params.margin_top.value_or(120 * sc), B = e.bottom - params.margin_bottom.value_or(120 * sc);
  const int n = static_cast<int>(s.pieces.size());
  std::vector<Point> slots;
  if (params.mode == "aligned") slots = aligned_slots(n, L, T, R, B);
  if (params.mode == "sides") slots = sides_slots(n, params.columns, T, B);
  // The prepared slots count only if there is one for each piece. Missing columns, or margins so
  // large that the rectangle turns inside out on one axis, lead to random places over the whole
  // screen, as does an unknown mode.
  const bool laid_out = static_cast<int>(slots.size()) == n && (params.mode == "aligned" || params.mode == "sides");
  for (auto& pc : s.pieces) {
    const float hw = pc->width / 2, hh = pc->height / 2;
    Point to;
    if (laid_out) {
      const int k = random_int(1, static_cast<int>(slots.size()));
      to = slots[k - 1];
      // A used slot is removed, so no two pieces draw the same one.
      slots.erase(slots.begin() + (k - 1));
    } else if (params.mode == "around") {
      // Deals the pieces in turn to the strips above, right of, below and left of the middle area;
      // piece 5 goes to the top, as 5 % 4 is 1.
      switch (pc->cnt % 4) {
        case 1: to = {draw_between(e.left + hw, e.right - hw), draw_between(e.top + hh, T)}; break;
        case 2: to = {draw_between(R, e.right - hw), draw_between(e.top + hh, e.bottom - hh)}; break;
        case 3: to = {draw_between(e.left + hw, e.right - hw), draw_between(B, e.bottom - hh)}; break;
        default: to = {draw_between(e.left + hw, L), draw_between(e.top + hh, e.bottom - hh)}; break;
      }
    } else {
      to = {draw_between(e.left + hw, e.right - hw), draw_between(e.top + hh, e.bottom - hh)};
    }
    pc->shuffled_x = to.x;
    pc->shuffled_y = to.y;
    fly(*pc, to.x, to.y, s.p.shuffled_scale, params.time, true, [](Piece& q) { q.draggable = true; });
  }
}

void toggle_preview() {
  auto& st = state();
  if (st && st->preview_group) st->preview_group->isVisible = !st->preview_group->isVisible;
}

// Pausing puts a held piece back at its shuffled place without scoring. With is_focus cleared, the
// rest of that touch no longer moves or drops it. The win timers stop and continue with the pause,
// but flights are not held here.
void pause_reset(bool on) {
  auto& st = state();
  if (!st) return;
  if (on) {
    for (auto& pc : st->pieces) {
      if (!pc->is_focus) continue;
      pc->is_focus = false;
      platform::input::set_focus(nullptr);
      pc->tile->x = pc->shuffled_x;
      pc->tile->y = pc->shuffled_y;
      pc->tile->xScale = pc->tile->yScale = st->p.shuffled_scale;
      set_shadow(*pc, false);
    }
    st->flash_timer.pause();
    st->win_timer.pause();
  } else {
    st->flash_timer.resume();
    st->win_timer.resume();
  }
}

// Clears the pieces and everything pending but keeps the Puzzle with its parameters and groups, so
// create() can build on it again.
void destroy_puzzle() {
  auto& st = state();
  if (!st) return;
  Puzzle& s = *st;
  for (auto& pc : s.pieces) {
    // The listener and flight are stopped before their nodes go, and the parts of a tile are
    // removed before the tile itself.
    if (pc->tile) pc->tile->remove_listener(pc->listener);
    pc->transition.cancel();
    if (pc->is_focus) platform::input::set_focus(nullptr);
    for (auto* n : {&pc->shadow, &pc->tile_shape, &pc->tile_image, &pc->tile_image_group, &pc->tile, &pc->preview_outline})
      if (*n) {
        (*n)->remove_self();
        n->reset();
      }
  }
  s.pieces.clear();
  // A win flash may be under way, so its transitions and its node on the stage are removed as
  // well.
  anim::transitions().cancel_tag(kFlashTag);
  if (auto f = display::stage().root().find("camera_flash")) f->remove_self();
  s.flash_timer.cancel();
  s.win_timer.cancel();
  if (s.preview_image) s.preview_image->remove_self();
  s.preview_image.reset();
  s.has_pieces = false;
  // Callbacks still queued for the old pieces find another serial.
  s.serial = ++next_serial;
}

// Ends the puzzle completely. The inner groups are removed before the root that holds them;
// without a puzzle this does nothing.
void destroy() {
  auto& st = state();
  if (!st) return;
  destroy_puzzle();
  for (auto* n : {&st->pieces_group, &st->preview_group, &st->root})
    if (*n) (*n)->remove_self();
  st.reset();
}

// Copies the state of the pieces in cnt order, empty without a puzzle. The numbers are a snapshot,
// while tile refers to the live node.
std::vector<PieceView> pieces() {
  std::vector<PieceView> out;
  auto& st = state();
  if (!st) return out;
  for (auto& pc : st->pieces) {
    PieceView v;
    v.cnt = pc->cnt;
    v.row = pc->row;
    v.col = pc->col;
    v.img = pc->img;
    v.variant = pc->def->name;
    v.shape = pc->def->shape;
    v.pos_x = pc->pos_x;
    v.pos_y = pc->pos_y;
    v.shuffled_x = pc->shuffled_x;
    v.shuffled_y = pc->shuffled_y;
    v.width = pc->width;
    v.height = pc->height;
    v.is_solved = pc->is_solved;
    v.in_transition = pc->in_transition;
    v.draggable = pc->draggable;
    v.focused = pc->is_focus;
    v.tile = pc->tile;
    out.push_back(std::move(v));
  }
  return out;
}

bool exists() { return state() != nullptr; }
NodePtr root_group() { return state() ? state()->root : nullptr; }
NodePtr preview_group() { return state() ? state()->preview_group : nullptr; }
float snap_distance() { return state() ? state()->snap : 0; }

// The picture cuts in cnt order as x, y, width and height, already multiplied by the board scale.
std::vector<std::array<float, 4>> frames() {
  std::vector<std::array<float, 4>> out;
  if (state())
    for (auto& pc : state()->pieces) out.push_back(pc->frame);
  return out;
}

}  // namespace jigsaw
