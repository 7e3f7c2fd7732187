/*
 * Slides numbered tiles across a square board, joining equal ones, and shows each step with
 * animations. The board settles a whole move at once and returns a list of slides, which
 * move_tiles replays on the tile pictures. Joined pictures are swapped when they arrive, and a
 * timer then adds a tile and checks for a loss. A win or a loss pauses the game object and reports
 * after a short delay; a loss can be continued with the lowest tiles removed. A saucer wanders
 * behind the board on its own chain of timers and flights.
 */
#include "game/minigames/puzzle/minigame_2048.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "game/core/globals.hpp"
#include "game/core/utils.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_2048 {

namespace display = platform::display;
using minigame_lib_ui::random_int;
using platform::display::NodePtr;

// --- Board -------------------------------------------------------------------------------

Board::Board() : cells_(kSize * kSize, 0) {
  // A cell is in the free list exactly when its value is 0. The methods below change both
  // together, and spawn relies on it.
  for (int i = 0; i < kSize * kSize; ++i) free_.push_back(i);
}

void Board::take(int index) { free_.erase(std::remove(free_.begin(), free_.end(), index), free_.end()); }

void Board::release(int index) {
  // The search keeps a cell from being listed twice. spawn takes out a single entry, so a second
  // one would let a later tile land on a filled cell.
  if (std::find(free_.begin(), free_.end(), index) == free_.end()) free_.push_back(index);
}

void Board::set(int column, int row, int value) {
  const int i = cell_index(column, row);
  cells_[i] = value;
  value ? take(i) : release(i);
}

Board::MoveResult Board::move(int dx, int dy) {
  MoveResult res;
  std::array<bool, kSize * kSize> merged{};
  // The scan starts at the edge the tiles move towards, so a tile in front has left its place
  // before the one behind it is handled. For a move right that means the last column first.
  const bool reverse = dx > 0 || dy > 0;
  for (int ci = 0; ci < kSize; ++ci) {
    const int c = reverse ? kSize - ci : ci + 1;
    for (int ri = 0; ri < kSize; ++ri) {
      const int r = reverse ? kSize - ri : ri + 1;
      const int from = cell_index(c, r);
      const int v = cells_[from];
      if (!v) continue;
      int tc = c, tr = r, target = -1;
      bool merge = false;
      // Steps one cell at a time: an empty cell is taken and the walk goes on, an equal tile is
      // joined, and the edge or any other tile stops it.
      for (;;) {
        const int nc = tc + dx, nr = tr + dy;
        if (nc < 1 || nc > kSize || nr < 1 || nr > kSize) break;
        const int n = cell_index(nc, nr);
        if (!cells_[n]) {
          target = n;
          tc = nc, tr = nr;
          continue;
        }
        // A tile that merged in this move has no value until the move ends.
        if (cells_[n] == v && !merged[n]) {
          target = n;
          merge = true;
        }
        break;
      }
      // The tile could neither move nor join. If this holds for all of them, changed stays false
      // and the caller adds no new tile.
      if (target < 0) continue;
      res.changed = true;
      cells_[from] = 0;
      release(from);
      if (merge) {
        cells_[target] = v * 2;
        // A joined cell was filled already, so the free list needs no change here, unlike in the
        // branch below.
        merged[target] = true;
        res.gained += v * 2;
        res.merged_values.push_back(v * 2);
      } else {
        cells_[target] = v;
        take(target);
      }
      // Slides are listed in the order they happened, and a later one may enter a cell that an
      // earlier one left, so they have to be replayed in this order. The last value is what the
      // target holds after the step.
      res.slides.push_back({from, target, merge, cells_[target]});
    }
  }
  return res;
}

// True means that play can go on: there is an empty cell or an equal pair side by side. False
// means the board is stuck.
bool Board::check_game_over() const {
  for (int c = 1; c <= kSize; ++c)
    for (int r = 1; r <= kSize; ++r) {
      const int v = value(c, r);
      if (!v) return true;
      // Looking right and down is enough, since each pair is met from its left or upper cell.
      if (c < kSize && value(c + 1, r) == v) return true;
      if (r < kSize && value(c, r + 1) == v) return true;
    }
  return false;
}

// Each free cell is equally likely. The value must not be 0, or the cell would be empty yet
// missing from the free list.
std::optional<int> Board::spawn(int v) {
  if (free_.empty()) return std::nullopt;
  const int pick = random_int(0, static_cast<int>(free_.size()) - 1);
  const int cell = free_[pick];
  free_.erase(free_.begin() + pick);
  cells_[cell] = v;
  return cell;
}

// Empties up to n cells, the smallest values first and equal values in board order. With n = 8,
// six 2s and five 4s, it takes all the 2s and the first two 4s. A board with fewer tiles than n is
// emptied.
std::vector<int> Board::remove_lowest(int n) {
  std::vector<int> values;
  for (int v : cells_)
    if (v) values.push_back(v);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int> removed;
  for (int v : values) {
    for (int i = 0; i < kSize * kSize && static_cast<int>(removed.size()) < n; ++i)
      if (cells_[i] == v) removed.push_back(i);
    if (static_cast<int>(removed.size()) >= n) break;
  }
  for (int i : removed) {
    cells_[i] = 0;
    release(i);
  }
  return removed;
}

// The chance of a 4 rises evenly from 0.5 to 0.7 over 120 ramp seconds, so it is 0.6 at 60.
// Negative times count as 0.
double four_probability(double ramp) { return 0.5 + 0.2 * std::min(1.0, std::max(0.0, ramp) / 120); }

// --- Game object ---------------------------------------------------------------------------

namespace {

constexpr const char* kFolder = "images/minigames/minigame_2048/";
constexpr float kBoard = 284, kPitch = 69;
// Longer than a new tile's pop-in (200 ms) and what is left then of a
// move's slides and bounces.
constexpr double kSettleMs = 250;

// A resting point of the saucer. The orientation is 1 or -1 and mirrors the picture; points out of
// the screen are where its size may change.
struct Station {
  float x, y;
  int orientation;
  bool out_of_screen;
};

// The board is ahead of the pictures: it holds the result of a move while the tiles are still
// sliding. tiles uses the board's cell index, and its entries are moved at the start of the slide
// too.
class Game2048 : public lib_object::DisplayObject {
 public:
  Board board;
  int score = 0;
  // input_allowed closes and opens with each move, while swipe_on stays off from the end of a
  // round until it is continued. finished marks a win, which cannot be continued.
  bool input_allowed = true, paused = false, won = false, finished = false, swipe_on = true;
  std::array<NodePtr, kSize * kSize> tiles{};
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  float left = 0, top = 0;
  std::vector<Station> stations;
  int tile_serial = 0, score_serial = 0;
  // The flying saucer's skeleton and its "fly" loop, posed every frame while
  // the game runs.
  std::shared_ptr<platform::skeleton::Skeleton> ufo_skeleton;
  std::shared_ptr<platform::skeleton::AnimationState> ufo_state;
  platform::input::ListenerId ufo_frame = 0;
  std::optional<double> ufo_last_frame;

  // The cells: their centres follow from the board picture's top left corner
  // (the pitch is 69, 4 units of frame on each side); the board starts empty.
  void create_grid(const display::Node& grid) {
    left = grid.x - kBoard / 2;
    top = grid.y - kBoard / 2;
    board = Board();
    tiles.fill(nullptr);
  }
  // Cells are numbered down each column first, so the column comes from the division and the row
  // from the remainder. Index 0 lies 4 + 34.5 = 38.5 units in from the left and the top.
  display::Vec2 centre(int index) const {
    const int c = index / kSize + 1, r = index % kSize + 1;
    return {left + 4 + kPitch * (c - 0.5f), top + 4 + kPitch * (r - 0.5f)};
  }
  std::weak_ptr<Game2048> weak() { return std::static_pointer_cast<Game2048>(shared_from_this()); }

  // Hands back a tile without a parent; place and redraw_all insert it into the game layer. The
  // serial gives it an animation name that no other tile of this game shares.
  NodePtr create_tile(int value) {
    auto g = display::new_group(nullptr);
    g->remove_self();
    g->name = "tile_" + std::to_string(value);
    display::new_image(g.get(), std::string(kFolder) + "20_" + std::to_string(value) + ".png", 66, 66);
    g->fields["value"] = value;
    g->fields["serial"] = ++tile_serial;
    return g;
  }
  std::string anim_name(const NodePtr& tile) { return "tile_anim_" + std::to_string(tile->fields.value("serial", 0)); }
  void animate(const NodePtr& tile, platform::anim::TransitionParams p) {
    cancel_transition(anim_name(tile));
    // A cancelled pop-in or bounce may leave the tile at an in-between size, so it is made whole
    // before the next animation.
    tile->xScale = tile->yScale = 1;
    add_transition(anim_name(tile), tile, std::move(p));
  }
  void apply_pop_in_animation(const NodePtr& tile) {
    platform::anim::TransitionParams p;
    p.time = 200;
    p.props = {{"xScale", 1}, {"yScale", 1}};
    animate(tile, p);
    // Has to follow animate, which sets the scale to 1; done earlier, the small starting size
    // would be lost.
    tile->xScale = tile->yScale = 0.01f;
  }
  void apply_bounce_animation(const NodePtr& tile) {
    platform::anim::TransitionParams up;
    up.time = 65;
    up.props = {{"xScale", 1.1}, {"yScale", 1.1}};
    std::weak_ptr<Game2048> w = weak();
    std::weak_ptr<display::Node> wt = tile;
    up.on_complete = [w, wt](const auto&) {
      auto s = w.lock();
      auto t = wt.lock();
      if (!s || !t) return;
      platform::anim::TransitionParams down;
      down.time = 65;
      down.props = {{"xScale", 1}, {"yScale", 1}};
      // Added directly and not through animate, which would put the scale back to 1 and leave
      // nothing to shrink from.
      s->add_transition(s->anim_name(t), t, down);
    };
    animate(tile, up);
  }
  // A straight, linear slide at one content unit a millisecond.
  void apply_move_to_point_animation(const NodePtr& tile, float x, float y, std::function<void()> on_complete) {
    platform::anim::TransitionParams p;
    // One cell takes 69 ms and three cells 207 ms; the lower limit keeps the duration above 0 for
    // a tile that is already there.
    p.time = std::max(1.0f, std::hypot(x - tile->x, y - tile->y));
    p.props = {{"x", x}, {"y", y}};
    // Wrapped only when there is something to call, because calling an empty function object
    // throws.
    if (on_complete) p.on_complete = [done = std::move(on_complete)](const auto&) { done(); };
    animate(tile, std::move(p));
  }
  // Overwrites the cell's entry without removing a picture already there, so the caller has to
  // take that one away first.
  void place(int cell, int value, bool pop) {
    auto t = create_tile(value);
    auto p = centre(cell);
    t->x = p.x;
    t->y = p.y;
    (*layers)["game"]->insert(t);
    tiles[cell] = t;
    pop ? apply_pop_in_animation(t) : apply_bounce_animation(t);
  }
  void remove_tile(const NodePtr& t) {
    if (!t) return;
    cancel_transition(anim_name(t));
    t->remove_self();
  }

  void add_new_tile(std::optional<int> value = std::nullopt) {
    if (board.free_cells().empty()) return;
    int v = 2;
    if (value) {
      v = *value;
    } else {
      auto* u = ui ? ui() : nullptr;
      const double r = u ? u->get_ramp_seconds() : 0;
      // Without an interface the ramp counts as 0, which makes 2 and 4 equally likely.
      v = minigame_lib_ui::random_real() < four_probability(r) ? 4 : 2;
    }
    auto cell = board.spawn(v);
    if (!cell) return;
    place(*cell, v, true);
    // A loss can be tested here alone, because a board with a free cell still has a move.
    if (board.free_cells().empty() && !board.check_game_over()) {
      // Lost. Mended: the end of the round holds every animation, so it
      // waits until this tile has popped in and the last move's slides and
      // joins have played: the board left under the results shows each tile
      // whole, on its cell, with its joined value.
      swipe_on = input_allowed = false;
      std::weak_ptr<Game2048> w = weak();
      add_timer("loss", kSettleMs, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->death_callback(true);
      });
    }
  }

  void move_tiles(int dx, int dy) {
    input_allowed = false;
    auto* u = ui ? ui() : nullptr;
    if (u) u->register_move();
    auto res = board.move(dx, dy);
    std::weak_ptr<Game2048> w = weak();
    for (const auto& s : res.slides) {
      NodePtr tile = tiles[s.from];
      tiles[s.from] = nullptr;
      // The tile to be joined is remembered before its entry is overwritten by the arriving one.
      // The array is updated at once, so later slides in the list find the right pictures.
      NodePtr victim = s.merge ? tiles[s.to] : nullptr;
      tiles[s.to] = tile;
      if (!tile) continue;
      auto dest = centre(s.to);
      std::function<void()> on_complete;
      if (s.merge) {
        // Counted at once, so the total is right even if the round ends before the counter's timer
        // fires.
        score += s.value;
        // The counter shows the running total as it stands when the timer fires.
        add_timer("score_" + std::to_string(++score_serial), 750, [w](platform::anim::TimerEvent&) {
          auto g = w.lock();
          if (!g) return;
          if (auto* u2 = g->ui ? g->ui() : nullptr) u2->set_score_text(g->score);
        });
        std::weak_ptr<display::Node> wt = tile, wv = victim;
        const int to = s.to, value = s.value;
        // On arrival both old pictures go and a new one with the doubled value takes their cell.
        on_complete = [w, wt, wv, to, value] {
          auto g = w.lock();
          if (!g) return;
          auto t = wt.lock();
          g->remove_tile(t);
          g->remove_tile(wv.lock());
          // Skipped when the cell now belongs to another tile, whose entry would be overwritten.
          if (g->tiles[to] == t) g->place(to, value, false);
          // The flag makes two winning joins in one move end the round once.
          if (value == kWinValue && !g->won) {
            g->won = true;
            g->death_callback(false);
          }
        };
      }
      apply_move_to_point_animation(tile, dest.x, dest.y, std::move(on_complete));
    }
    if (res.changed) {
      minigame_parts::sound("move_2048");
      // The new tile waits for the slides and input stays shut until it is there. A win in the
      // meantime cancels it, and a loss found while adding it keeps input shut through swipe_on.
      add_timer("spawn", 200, [w](platform::anim::TimerEvent&) {
        auto g = w.lock();
        if (!g || g->finished) return;
        g->add_new_tile();
        if (g->swipe_on) g->input_allowed = true;
      });
    } else {
      input_allowed = true;
    }
  }

  void pause_callback() {
    paused = !paused;
    pause(paused);
    // The saucer's pose is driven by the shared event bus, which pausing this object does not
    // stop, so its listener is removed and added separately.
    animate_ufo(!paused);
  }

  void death_callback(const nlohmann::json& lost) {
    swipe_on = false;
    input_allowed = false;
    // Only a JSON true counts as a loss; false, null or anything else ends the round as completed.
    const bool is_loss = lost.is_boolean() && lost.get<bool>();
    finished = !is_loss;
    std::optional<std::string> title;
    if (!is_loss) title = minigame_parts::text("mng_game_completed");
    auto* u = ui ? ui() : nullptr;
    if (u) u->disable_pause(true);
    if (!paused) pause_callback();
    // Set directly, because the score timers still waiting are held by the pause.
    if (u) u->set_score_text(score);
    std::weak_ptr<Game2048> w = weak();
    const bool fin = finished;
    // The game object stands paused: its own timers would hold this one.
    platform::anim::timers().perform_with_delay(850, [w, fin, title](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      platform::particles::wake();
      if (auto* u2 = g->ui ? g->ui() : nullptr) u2->death_controller(fin, title ? nlohmann::json(*title) : nlohmann::json());
    });
  }

  void continue_callback() {
    if (finished) return;
    auto* u = ui ? ui() : nullptr;
    if (u) u->disable_pause(false);
    won = false;
    input_allowed = true;
    if (paused) pause_callback();
    // Clears the board and the pictures together. A lost board is full, so this frees eight cells
    // for the next moves.
    for (int cell : board.remove_lowest(8)) {
      remove_tile(tiles[cell]);
      tiles[cell] = nullptr;
    }
    swipe_on = true;
  }

  void redraw_all() {
    // Throws away the pictures and builds them again from the board without animation, for use
    // after the board was changed directly.
    for (auto& t : tiles) remove_tile(t), t = nullptr;
    for (int i = 0; i < kSize * kSize; ++i)
      if (board.value_at(i)) {
        auto t = create_tile(board.value_at(i));
        auto p = centre(i);
        t->x = p.x, t->y = p.y;
        (*layers)["game"]->insert(t);
        tiles[i] = t;
      }
  }

  // --- UFO ---
  int get_random_ufo_position(int current) {
    return utils::different_random(1, static_cast<int>(stations.size()), current);
  }
  void move_ufo() {
    std::weak_ptr<Game2048> w = weak();
    const int wait = random_int(500, 10000);
    // Each round of the chain waits 0.5 to 10 seconds, flies for 1 to 5 and starts the next from
    // the flight's end. The timer and the flight belong to this object, so a pause holds them.
    add_timer("ufo_wait", wait, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      auto ufo = (*g->items)["ufo"];
      const int cur = ufo->fields.value("current_ufo_position", 1);
      const int next = g->get_random_ufo_position(cur);
      ufo->fields["current_ufo_position"] = next;
      const Station st = g->stations[next - 1];
      float x = st.x, y = st.y;
      // Stops on the screen are shifted by 1 to 20 units each way, so the saucer does not return
      // to quite the same spot.
      if (!st.out_of_screen) {
        x += random_int(1, 20);
        y += random_int(1, 20);
      }
      platform::anim::TransitionParams p;
      p.time = random_int(1000, 5000);
      p.easing = std::string("inOutSine");
      p.props = {{"x", x}, {"y", y}};
      p.on_complete = [w, st](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        auto u = (*g2->items)["ufo"];
        // The horizontal scale is negative while the saucer is mirrored, so its size is read
        // without the sign. A new size of 0.4 to 1 is drawn only out of the screen, where the
        // change is not seen.
        float size = std::fabs(u->xScale);
        if (st.out_of_screen) size = random_int(40, 100) / 100.0f;
        u->xScale = size * st.orientation;
        u->yScale = size;
        g2->move_ufo();
      };
      g->add_transition("ufo_flight", ufo, p);
    });
  }
  void animate_ufo(bool on) {
    auto& bus = platform::input::bus();
    // Any earlier listener goes first, so switching on twice does not advance the animation twice
    // a frame.
    if (ufo_frame) bus.remove(ufo_frame);
    ufo_frame = 0;
    ufo_last_frame.reset();
    if (!on || !ufo_state) return;
    std::weak_ptr<Game2048> w = weak();
    ufo_frame = bus.add("enterFrame", [w](const nlohmann::json& e) {
      auto g = w.lock();
      if (!g || !g->ufo_state) return false;
      const double now = e.value("time", 0.0);
      const double dt = g->ufo_last_frame ? std::max(0.0, now - *g->ufo_last_frame) / 1000 : 0;
      g->ufo_last_frame = now;
      g->ufo_state->update(static_cast<float>(dt));
      g->ufo_state->apply(*g->ufo_skeleton);
      g->ufo_skeleton->updateWorldTransform();
      return false;
    });
  }
  void load_ufo_picture(display::Node* ufo) {
    namespace sk = platform::skeleton;
    sk::SkeletonJson reader(0.25f);
    auto data = reader.readSkeletonDataModule("images.minigames.minigame_2048.ufo.ufo_skeleton");
    if (!data) {
      platform::log::debug("MINIGAME_2048", "the saucer's skeleton could not be read; a plain picture stands in");
      display::new_image(ufo, std::string(kFolder) + "ufo/ufo.png", 80, 50);
      return;
    }
    ufo_skeleton = std::make_shared<sk::Skeleton>(data);
    ufo_skeleton->images_dir = std::string(kFolder) + "ufo/";
    ufo_skeleton->setToSetupPose();
    ufo->insert(ufo_skeleton->group());
    ufo_state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    ufo_state->setAnimationByName(0, "fly", true);
    ufo_state->apply(*ufo_skeleton);
    ufo_skeleton->updateWorldTransform();
    animate_ufo(true);
  }
  void load_ufo() {
    const auto& m = display::stage().metrics();
    // A negative screen origin means the screen reaches past the content area on both sides: with
    // a width of 480 and an origin of -40 the edges are -40 and 520.
    const float L = m.screenOriginX, R = m.contentWidth - m.screenOriginX, T = m.screenOriginY,
                B = m.contentHeight - m.screenOriginY, CX = m.contentWidth / 2, CY = m.contentHeight / 2, mm = 50;
    stations = {{L - mm, T - mm, 1, true},  {L - mm, B + mm, 1, true},  {R + mm, B + mm, -1, true},
                {R + mm, T - mm + 30, -1, true}, {L + mm, T + mm, 1, false}, {L + mm, B - mm, 1, false},
                {R - mm, B - mm, -1, false}, {R - mm, T + mm, -1, false}, {L - mm, CY, 1, true},
                {R + mm, CY, 1, true},      {CX, T - mm, 1, true},      {CX, B + mm, 1, true},
                {L + mm, CY, 1, false},     {R - mm, CY, -1, false}};
    auto ufo = display::new_group((*layers)["ufo"].get());
    ufo->name = "ufo";
    load_ufo_picture(ufo.get());
    const int start = random_int(1, static_cast<int>(stations.size()));
    ufo->fields["current_ufo_position"] = start;
    ufo->x = stations[start - 1].x;
    ufo->y = stations[start - 1].y;
    ufo->xScale = static_cast<float>(stations[start - 1].orientation);
    (*items)["ufo"] = ufo;
    move_ufo();
  }

  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"ufo", "back", "game", "front", "effects", "interface"}) add_layer(l);
    auto bg = display::new_image((*layers)["ufo"].get(), std::string(kFolder) + "20_bg.png", m.actualContentWidth, 360);
    bg->name = "background_2048";
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    (*items)["background"] = bg;
    auto stars = display::new_image((*layers)["ufo"].get(), std::string(kFolder) + "20_stars.png", 704, 360);
    stars->x = m.contentWidth / 2;
    stars->y = m.contentHeight / 2;
    auto grid = display::new_image((*layers)["back"].get(), std::string(kFolder) + "20_grid.png", kBoard, kBoard);
    grid->name = "grid_2048";
    grid->x = m.contentWidth / 2;
    grid->y = m.contentHeight / 2 + 18;
    globals().utils.error_description = "2048 create_grid";
    create_grid(*grid);
    globals().utils.error_description.reset();
    std::weak_ptr<Game2048> w = weak();
    std::weak_ptr<display::Node> wbg = bg;
    bg->add_touch_listener([w, wbg](const display::TouchEvent& e) {
      auto g = w.lock();
      auto b = wbg.lock();
      if (!g || !b) return true;
      if (!g->swipe_on) return false;
      if (e.phase == "began") {
        // A touch that starts while input is shut gets no focus, so it is ignored to its end even
        // if input opens meanwhile.
        if (g->input_allowed) platform::input::set_focus(b, e.id);
        return true;
      }
      if (platform::input::focus(e.id) != b) return true;
      if (e.phase == "moved") {
        const float dx = e.xStart - e.x, dy = e.yStart - e.y;
        int mx = 0, my = 0;
        // The differences run from the current point to the start, so a negative dx is a swipe to
        // the right. It takes 16 units, and a diagonal that reaches them both ways counts as
        // horizontal.
        if (dx <= -16) mx = 1;
        else if (dx >= 16) mx = -1;
        else if (dy <= -16) my = 1;
        else if (dy >= 16) my = -1;
        if (mx || my) {
          // Focus is dropped as soon as a move is made, so one touch gives one move and the finger
          // has to lift before the next.
          platform::input::set_focus(nullptr, e.id);
          g->move_tiles(mx, my);
        }
      } else {
        platform::input::set_focus(nullptr, e.id);
      }
      return true;
    });
    // Needs create_grid to have run, since that resets the board and sets the corner from which
    // tiles are placed.
    add_new_tile(2);
    add_new_tile(2);
    won = paused = false;
    input_allowed = true;
    load_ufo();
  }
};

std::shared_ptr<Game2048> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<Game2048>(g); }

}  // namespace

lib_object::ObjectPtr new_2048_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  auto g = std::make_shared<Game2048>();
  g->name = "minigame_2048";
  g->ui = std::move(ui);
  // The saucer's bus listener is not owned by the object and has to be removed here, along with
  // the tiles.
  g->on_destroy = [](lib_object::DisplayObject& o) {
    auto& g2 = static_cast<Game2048&>(o);
    g2.animate_ufo(false);
    for (auto& t : g2.tiles) g2.remove_tile(t), t = nullptr;
  };
  // Runs after the shared pointer exists, because build takes weak pointers to the object.
  g->build();
  return g;
}

Board* board_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? &g->board : nullptr;
}
int score_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->score : 0;
}
void redraw(const lib_object::ObjectPtr& game) {
  if (auto g = as_game(game)) g->redraw_all();
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_2048", [](minigame_scene_template::MinigameScene& scene, const nlohmann::json&) {
        auto* sc = &scene;
        // The interface is asked for at each use and not stored, so one that is absent or replaced
        // is noticed. The scene itself is held by plain pointer and has to outlive the game.
        return minigame_scene_template::game_hooks(as_game(new_2048_minigame([sc] { return sc->minigame_ui.get(); })));
      });
}

}  // namespace minigame_2048
