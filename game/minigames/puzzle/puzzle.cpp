/*
 * Cuts a picture into tiles, shuffles them and lets the player slide them back into order.
 * startGame builds the nodes, then control passes along a chain of animation callbacks: the
 * bounce, the shuffle steps, then open input. From there a tap runs moveTile until checkOrder
 * finds the order restored, and the fade, flash and solved callback follow. The state sits in one
 * optional game, where positions, a permutation of 1 to n, says which tile is in which cell.
 * Callbacks carry a serial number, so one that fires after its game has ended finds nothing to act
 * on.
 */
#include "game/minigames/puzzle/puzzle.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/globals.hpp"
#include "game/minigames/minigame_lib_ui.hpp"
#include "game/minigames/ui_parts.hpp"
#include "game/minigames/puzzle/puzzle_effects.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace puzzle {

namespace display = platform::display;
namespace anim = platform::anim;
using display::NodePtr;

namespace {

constexpr const char* kTag = "puzzle_engine";
// The borders' fade at the end runs on under a pause; destroy still cancels it.
constexpr const char* kBorderTag = "puzzle_engine_border";
constexpr const char* kSlideFolder = "images/minigames/minigame_slide/";

// Three nested groups split the transforms: outer sets the place on screen, scaled holds the fixed
// 0.85, and board is free for the bounce to animate. Tile n is the empty one, in the list like the
// rest but transparent until the board is solved.
struct Game {
  State st;
  float w = 0, h = 0, puzzle_w = 0, puzzle_h = 0;
  NodePtr outer, scaled, board;
  std::vector<NodePtr> tiles;  // by tile index 1..n (entry 0 unused)
  display::ImageSheetPtr sheet;
  bool saved_input = false;
  int shuffle_from = 0, shuffle_prev = 0;
  std::vector<anim::TimerHandle> timers;
  std::uint64_t serial = 0;  // tells a stale callback from the running game's
};

std::optional<Game> game;
std::function<void()> solved_callback;
std::uint64_t next_serial = 0;

// Callbacks keep a serial and not a pointer, because startGame builds the next game in the same
// storage and an old address would then name the new one.
Game* current(std::uint64_t serial) { return game && game->serial == serial ? &*game : nullptr; }

anim::TransitionHandle tween(const NodePtr& target, double ms, std::vector<std::pair<std::string, double>> props,
                             std::function<void()> done = {}, const char* tag = kTag) {
  anim::TransitionParams p;
  p.time = ms;
  p.tag = tag;
  p.props = std::move(props);
  if (done) p.on_complete = [done](const auto&) { done(); };
  return anim::transitions().to(target, std::move(p));
}

void after(double ms, std::function<void()> fn) {
  if (!game) return;
  game->timers.push_back(anim::timers().perform_with_delay(ms, [fn](anim::TimerEvent&) { fn(); }));
}

// Positions run from 1, row by row: with 4 columns, position 7 is row 6 / 4 + 1 = 2 and column 6 %
// 4 + 1 = 3.
int row_of(const Game& g, int p) { return (p - 1) / g.st.cols + 1; }
int col_of(const Game& g, int p) { return (p - 1) % g.st.cols + 1; }

void place(const Game& g, const NodePtr& tile, int p) {
  tile->fields["row"] = row_of(g, p);
  tile->fields["col"] = col_of(g, p);
}
// Gives the tile's left edge relative to the board's centre: on a 300 wide board of 4 columns,
// position 7 in column 3 starts at -150 + 2 * 75 = 0.
float cell_x(const Game& g, int p) { return -g.puzzle_w / 2 + (col_of(g, p) - 1) * g.w; }
float cell_y(const Game& g, int p) { return -g.puzzle_h / 2 + (row_of(g, p) - 1) * g.h; }
int position_of_tile(const Game& g, int index) {
  for (int p = 1; p <= g.st.n; ++p)
    if (g.st.positions[p] == index) return p;
  return 0;
}

// The frame inside a tile's edges: corners 10 in from each corner, sides
// stretched between them.
NodePtr make_border(display::Node* tile, float w, float h) {
  auto border = display::new_group(tile);
  border->name = "borderGroup";
  const std::string corner = std::string(kSlideFolder) + "tile_corner_1.png",
                    edge = std::string(kSlideFolder) + "tile_edge_1.png";
  struct Piece {
    const char* name;
    bool is_corner;
    float x, y, rot, len;
  } pieces[] = {
      {"corner_top_left", true, 10, 10, 0, 20},         {"corner_top_right", true, w - 10, 10, 90, 20},
      {"corner_bottom_right", true, w - 10, h - 10, 180, 20}, {"corner_bottom_left", true, 10, h - 10, -90, 20},
      {"border_top", false, w / 2, 10, 0, w - 40},      {"border_right", false, w - 10, h / 2, 90, h - 40},
      {"border_bottom", false, w / 2, h - 10, 180, w - 40}, {"border_left", false, 10, h / 2, -90, h - 40},
  };
  for (const auto& pc : pieces) {
    // A side is the tile less 20 at each end: a 60 wide tile gets a 20 long side centred at 30.
    // The floor of 1 keeps the length positive for tiles of 40 or less.
    auto img = display::new_image(border.get(), pc.is_corner ? corner : edge, pc.is_corner ? 20 : std::max(1.f, pc.len),
                                  20);
    img->name = pc.name;
    img->x = pc.x;
    img->y = pc.y;
    img->rotation = pc.rot;
  }
  return border;
}

void moveTile(Game& g, int index);

void prepareTiles(Game& g, const std::string& file) {
  std::vector<display::FrameRect> frames;
  const int pw = static_cast<int>(std::lround(g.puzzle_w)), ph = static_cast<int>(std::lround(g.puzzle_h));
  for (int p = 1; p <= g.st.n; ++p) {
    // Both edges are rounded, not the width, so neighbours share an edge without gap or overlap:
    // 100 pixels in 3 columns are cut at 0, 33, 67 and 100, giving 33, 34 and 33.
    const int x0 = static_cast<int>(std::lround((col_of(g, p) - 1) * g.w)),
              x1 = static_cast<int>(std::lround(col_of(g, p) * g.w));
    const int y0 = static_cast<int>(std::lround((row_of(g, p) - 1) * g.h)),
              y1 = static_cast<int>(std::lround(row_of(g, p) * g.h));
    frames.push_back({x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)});
  }
  g.sheet = display::new_image_sheet(file, frames, pw, ph);
  g.tiles.assign(g.st.n + 1, nullptr);
  const std::uint64_t serial = g.serial;
  for (int i = 1; i <= g.st.n; ++i) {
    auto tile = display::new_group(g.board.get());
    tile->name = "puzzle_tile_" + std::to_string(i);
    tile->fields["tile_index"] = i;
    tile->fields["empty_tile"] = i == g.st.n;
    auto pic = std::make_shared<display::Image>(g.sheet ? g.sheet->texture : display::load_texture(file), g.w, g.h);
    display::adopt(tile.get(), pic);
    pic->name = "tile";
    pic->x = g.w / 2;
    pic->y = g.h / 2;
    if (g.sheet) {
      // Frames count from 0 and tiles from 1. In a 300 square picture with 4 x 4 tiles, tile 7
      // starts at x 150 and y 75, so u runs from 0.5 to 0.75 and v from 0.25 to 0.5.
      const auto& f = g.sheet->frames[i - 1];
      pic->u0 = f.x / static_cast<float>(pw);
      pic->v0 = f.y / static_cast<float>(ph);
      pic->u1 = (f.x + f.w) / static_cast<float>(pw);
      pic->v1 = (f.y + f.h) / static_cast<float>(ph);
    }
    make_border(tile.get(), g.w, g.h);
    if (i == g.st.n) {
      tile->alpha = 0;
    } else {
      // Weak, since the tile owns its listener and a strong pointer would keep both alive. Tile n
      // gets no listener, so the empty cell cannot be tapped.
      std::weak_ptr<display::Node> wt = tile;
      tile->add_touch_listener([serial, wt](const display::TouchEvent& e) {
        auto t = wt.lock();
        if (!t) return true;
        if (e.phase == "began") {
          platform::input::set_focus(t, e.id);
        } else if (e.phase == "ended" || e.phase == "cancelled") {
          platform::input::set_focus(nullptr, e.id);
          // Mended: a touch the system cancels only lets go; only a finger lifted on the control presses it.
          if (e.phase == "cancelled") return true;
          if (auto* gg = current(serial)) moveTile(*gg, t->fields["tile_index"].get<int>());
        }
        return true;
      });
    }
    g.tiles[i] = tile;
  }
}

void createWindow(Game& g) {
  auto frame = display::new_image(g.board.get(), "images/minigames/minigame_jigsaw/puzzle_frame.png", 322, 322);
  frame->name = "puzzle_frame";
  auto square = display::new_rect(g.board.get(), 0, 0, 300, 300);
  square->name = "puzzle_square";
  square->fill = display::Paint::solid({63 / 255.f, 165 / 255.f, 92 / 255.f, 1});
}

void displayTiles(Game& g) {
  for (int p = 1; p <= g.st.n; ++p) {
    const auto& t = g.tiles[g.st.positions[p]];
    t->x = cell_x(g, p);
    t->y = cell_y(g, p);
    place(g, t, p);
    t->to_front();
  }
}

void onShuffleComplete(Game& g) { g.st.input_allowed = true; }

// Moves the empty cell one step and runs again when the slide ends. The bookkeeping changes in two
// stages: row and col on the nodes at once, positions only on completion, so positions shows the
// last finished step while a tile is moving.
void shuffleStep(std::uint64_t serial) {
  Game* g = current(serial);
  if (!g) return;
  if (g->st.shuffle_done >= g->st.shuffle_target) return onShuffleComplete(*g);
  const int e = g->shuffle_from, cols = g->st.cols;
  std::vector<int> next;
  if (row_of(*g, e) > 1) next.push_back(e - cols);
  if (row_of(*g, e) < g->st.rows) next.push_back(e + cols);
  if (col_of(*g, e) > 1) next.push_back(e - 1);
  if (col_of(*g, e) < cols) next.push_back(e + 1);
  // Bars the step straight back, which would undo the last one. In a grid of at least 2 x 2 a cell
  // has two or more neighbours, so next never becomes empty; at the start shuffle_prev is 0 and
  // removes nothing.
  next.erase(std::remove(next.begin(), next.end(), g->shuffle_prev), next.end());
  const int picked = next[minigame_lib_ui::random_int(0, static_cast<int>(next.size()) - 1)];
  const NodePtr moving = g->tiles[g->st.positions[picked]], empty = g->tiles[g->st.positions[e]];
  place(*g, empty, picked);
  place(*g, moving, e);
  empty->x = cell_x(*g, picked);
  empty->y = cell_y(*g, picked);
  ++g->st.shuffle_done;
  tween(moving, kShuffleStep, {{"x", cell_x(*g, e)}, {"y", cell_y(*g, e)}}, [serial, e, picked] {
    Game* gg = current(serial);
    if (!gg) return;
    std::swap(gg->st.positions[e], gg->st.positions[picked]);
    gg->shuffle_from = picked;
    gg->shuffle_prev = e;
    minigame_parts::sound("sp_move");
    shuffleStep(serial);
  });
}

// Every shuffle starts the generator afresh from the milliseconds since launch.
void shuffle(Game& g) {
  // Kept: a --seed run deals each round from its own stream, so a replay gets the same board however late it starts.
  if (!globals().seed) platform::math::seed_random(static_cast<std::uint32_t>(minigame_parts::now()));
  g.st.shuffle_target = shuffle_count(g.st.cols, g.st.rows);
  g.st.shuffle_done = 0;
  g.shuffle_from = g.st.n;
  g.shuffle_prev = 0;
  shuffleStep(g.serial);
}

// Swells the board to 1.075, back to 1, to 1.05 and back to 1 in four tweens of 150 ms; after 600
// ms the fifth call starts the shuffle.
void bounceEffect(Game& g) {
  const std::uint64_t serial = g.serial;
  auto step = std::make_shared<std::function<void(int)>>();
  *step = [serial, step](int i) {
    static constexpr double kScales[] = {1.075, 1, 1.05, 1};
    Game* gg = current(serial);
    if (!gg) return;
    if (i == 4) return shuffle(*gg);
    tween(gg->board, kBounceStep, {{"xScale", kScales[i]}, {"yScale", kScales[i]}}, [step, i] { (*step)(i + 1); });
  };
  (*step)(0);
}

void flashEffect(Game& g) {
  puzzle_effects::flash(kTag);
  const std::uint64_t serial = g.serial;
  after(500, [serial] {
    Game* gg = current(serial);
    if (!gg) return;
    for (int i = 1; i <= gg->st.n; ++i)
      if (auto b = gg->tiles[i]->find("borderGroup")) tween(b, 500, {{"alpha", 0}}, {}, kBorderTag);
    if (solved_callback) {
      // The callback may start another game or install a new callback, so a copy is called and gg
      // is not used afterwards.
      auto cb = solved_callback;
      cb();
    }
  });
}

// Turns the empty tile into the missing piece: the group becomes visible at once, so its border
// shows, while the picture fades in from 0. The 500 ms fade and the 500 ms timer in flashEffect
// add up to the 1000 ms before the callback.
void onPuzzleSolved(Game& g) {
  g.st.input_allowed = false;
  g.st.solved = true;
  const NodePtr empty = g.tiles[g.st.n];
  empty->alpha = 1;
  auto pic = empty->find("tile");
  pic->alpha = 0;
  const std::uint64_t serial = g.serial;
  tween(pic, 500, {{"alpha", 1}}, [serial] {
    if (Game* gg = current(serial)) flashEffect(*gg);
  });
}

bool checkOrder(const Game& g) {
  for (int p = 1; p <= g.st.n; ++p)
    if (g.st.positions[p] != p) return false;
  return true;
}

// A tap counts only next to the empty cell. Unlike in the shuffle, positions is swapped before the
// slide starts; input stays closed until it ends, so slides cannot overlap.
void moveTile(Game& g, int index) {
  if (!g.st.input_allowed) return;
  g.st.input_allowed = false;
  const int p = position_of_tile(g, index), cols = g.st.cols;
  const auto is_empty = [&](int q) { return g.st.positions[q] == g.st.n; };
  int target = 0;
  // The column tests stop a wrap to another row: with 3 columns, positions 3 and 4 are consecutive
  // but not neighbours. With the empty cell at 9, the tile at 8 gets target 9 and the tile at 5
  // gets none.
  if (col_of(g, p) > 1 && is_empty(p - 1)) target = p - 1;
  else if (col_of(g, p) < cols && is_empty(p + 1)) target = p + 1;
  else if (row_of(g, p) > 1 && is_empty(p - cols)) target = p - cols;
  else if (row_of(g, p) < g.st.rows && is_empty(p + cols)) target = p + cols;
  if (!target) {
    g.st.input_allowed = true;
    return;
  }
  const NodePtr moving = g.tiles[index], empty = g.tiles[g.st.n];
  place(g, moving, target);
  place(g, empty, p);
  empty->x = cell_x(g, p);
  empty->y = cell_y(g, p);
  std::swap(g.st.positions[p], g.st.positions[target]);
  const std::uint64_t serial = g.serial;
  tween(moving, kSlide, {{"x", cell_x(g, target)}, {"y", cell_y(g, target)}}, [serial] {
    Game* gg = current(serial);
    if (!gg) return;
    // Opened before the order check, because onPuzzleSolved closes it for good; the other way
    // round a solved board would still take taps.
    gg->st.input_allowed = true;
    minigame_parts::sound("sp_move");
    if (checkOrder(*gg)) onPuzzleSolved(*gg);
  });
}

// The tiles with their pictures and borders, the position list and the sheet.
void destroyTiles(Game& g) {
  for (auto& t : g.tiles)
    if (t) {
      t->clear_listeners();
      t->remove_self();
    }
  g.tiles.clear();
  g.st.positions.clear();
  g.sheet.reset();
}

}  // namespace

// 3 x 3 gives 22.5, so 23 steps; 4 x 4 gives 40, and 5 x 5 gives 62.5, so 63.
int shuffle_count(int cols, int rows) { return static_cast<int>(std::ceil(cols * rows * 2.5)); }

bool startGame(const Params& params) {
  // Mended: a single row or column (the walk would reach a cell with no step left) or no group or size is refused.
  if (!params.insert_group || params.num_x < 1 || params.num_y < 1 || params.puzzle_w <= 0 || params.puzzle_h <= 0) {
    platform::log::debug("PUZZLE", "ERROR: startGame needs a group, num_x and num_y of at least 1 and a picture size "
                                   "(num_x " + std::to_string(params.num_x) + ", num_y " + std::to_string(params.num_y) +
                                   ")");
    return false;
  }
  // Comes after the checks, so a refused call leaves a running game as it was.
  if (game) destroy();
  if (params.callback_function) solved_callback = params.callback_function;
  game.emplace();
  Game& g = *game;
  g.serial = ++next_serial;
  g.st.cols = params.num_x + 1;
  g.st.rows = params.num_y + 1;
  g.st.n = g.st.cols * g.st.rows;
  g.puzzle_w = params.puzzle_w;
  g.puzzle_h = params.puzzle_h;
  g.w = params.puzzle_w / g.st.cols;
  g.h = params.puzzle_h / g.st.rows;
  g.st.positions.resize(g.st.n + 1);
  for (int p = 1; p <= g.st.n; ++p) g.st.positions[p] = p;
  const auto& m = display::stage().metrics();
  g.outer = display::new_group(params.insert_group.get());
  g.outer->name = "puzzle_outer";
  g.outer->x = m.contentWidth / 2;
  g.outer->y = m.contentHeight / 2 + params.y_offset;
  g.scaled = display::new_group(g.outer.get());
  g.scaled->xScale = g.scaled->yScale = 0.85f;
  g.board = display::new_group(g.scaled.get());
  g.board->name = "puzzle_board";
  g.board->isVisible = false;
  createWindow(g);
  prepareTiles(g, params.puzzle_img);
  displayTiles(g);
  g.board->isVisible = true;
  bounceEffect(g);
  return true;
}

void on_pause(bool on) {
  // A repeated pause must stop here: it would save the already closed input as the state to
  // restore, and the board would stay locked after the resume.
  if (!game || on == game->st.paused) return;
  Game& g = *game;
  g.st.paused = on;
  if (on) {
    platform::input::set_focus(nullptr, -1);
    g.saved_input = g.st.input_allowed;
    g.st.input_allowed = false;
    anim::transitions().pause_tag(kTag);
    for (auto& t : g.timers) t.pause();
  } else {
    anim::transitions().resume_tag(kTag);
    for (auto& t : g.timers) t.resume();
    g.st.input_allowed = g.saved_input;
  }
}

void destroy() {
  // The solved callback outlives the game: a later game started without one
  // calls the same owner back.
  if (!game) return;
  Game& g = *game;
  anim::transitions().cancel_tag(kTag);
  anim::transitions().cancel_tag(kBorderTag);
  for (auto& t : g.timers) t.cancel();
  destroyTiles(g);
  // The flash hangs from the stage and not from outer, so removing outer would leave it on screen.
  if (auto flash = display::stage().root().find("camera_flash")) flash->remove_self();
  if (g.outer) g.outer->remove_self();
  game.reset();
}

// The pointer is good only until destroy or the next successful startGame.
const State* state() { return game ? &game->st : nullptr; }

NodePtr tile_at(int position) {
  if (!game || position < 1 || position > game->st.n) return nullptr;
  return game->tiles[game->st.positions[position]];
}

}  // namespace puzzle
