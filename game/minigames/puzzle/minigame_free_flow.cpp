/*
 * Runs a line-drawing puzzle in two halves: Flow holds the grid and decides what a touched cell
 * does to the lines, while FlowGame shows it, scores it and picks the next grid. A touch goes from
 * a cell's listener to Flow::begin; later moves come through the catcher and drag to Flow::move,
 * and the lines are then redrawn from Flow's pieces. Flow reports back through on_line_done, which
 * lights or darkens a colour and, at the last join, sets the timers that score and replace both
 * Flow and board. Callbacks into the game hold it weakly, so a late one does nothing.
 */
#include "game/minigames/puzzle/minigame_free_flow.hpp"

#include <cmath>

#include "game/lib_ads/lib_ads.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_free_flow {

namespace display = platform::display;
namespace particles = platform::particles;
using display::NodePtr;
using Json = nlohmann::json;
using minigame_lib_ui::random_int;

// --- rules ------------------------------------------------------------------------------

Flow::Flow(Grid grid) : grid_(std::move(grid)), n_(static_cast<int>(grid_.size())) {
  // path_ holds the colour of the line over each cell, 0 for none. A head's cell also starts at 0
  // and is marked only when a line leaves or reaches it, which lets move tell a joined pair from a
  // single head.
  path_.assign(n_, std::vector<int>(n_, 0));
}

// Only heads count: the board is solved once the colour of each head is joined, even if cells stay
// empty.
bool Flow::solved() const {
  for (int r = 1; r <= n_; ++r)
    for (int c = 1; c <= n_; ++c)
      if (head(r, c) && !joined_[head(r, c)]) return false;
  return true;
}

// Slot 0 of joined_ is unused, as 0 means no colour. The flag is set before the callback because
// the listener asks solved() within that same call.
void Flow::line_done(bool joined, int colour) {
  if (colour < 1 || colour > 7) return;
  joined_[colour] = joined;
  if (on_line_done) on_line_done(joined, colour);
}

// Takes back the held colour's line: the whole of it, or with all false only the part drawn after
// cell r, c. Pieces of different colours share one list in drawing order, so walking from the end
// meets this line's newest piece first. With pieces into (1,2), (1,3) and (1,4) and a cut at
// (1,2), the last two go and (1,2) becomes the end to draw on from.
void Flow::lines_removal(bool all, int r, int c) {
  // The report goes out while the pieces are still listed, since the listener walks them to find
  // the glows to put out. Even a partial cut unjoins the colour.
  line_done(false, drawing_);
  for (auto it = pieces_.end(); it != pieces_.begin();) {
    --it;
    if (it->colour != drawing_) continue;
    if (!all && it->row == r && it->col == c) {
      last_r_ = r;
      last_c_ = c;
      return;
    }
    path_[it->row - 1][it->col - 1] = 0;
    it = pieces_.erase(it);
  }
  // The start head has a path mark but no piece, so the loop above misses it. A mark left behind
  // would count as a reached head at the next join.
  if (all)
    for (auto& row : path_)
      for (int& v : row)
        if (v == drawing_) v = 0;
}

// Starting on either head drops the colour's whole line; starting elsewhere on a line cuts it back
// to that cell. An empty cell sets drawing_ to 0, which makes the following moves do nothing. r
// and c must lie on the board, as head and path index without a check.
void Flow::begin(int r, int c) {
  if (head(r, c)) {
    drawing_ = head(r, c);
    lines_removal(true, r, c);
  } else if (path(r, c)) {
    drawing_ = path(r, c);
    lines_removal(false, r, c);
  } else {
    drawing_ = 0;
    return;
  }
  last_r_ = r;
  last_c_ = c;
}

void Flow::move(int r, int c) {
  if (!drawing_ || r < 1 || c < 1 || r > n_ || c > n_) return;
  // Only a step to a side neighbour of the line's end counts. The same cell (distance 0), a
  // diagonal (2) or a skipped cell is ignored and the end stays where it was, so drag can pass on
  // each touch event as it comes.
  if (std::abs(r - last_r_) + std::abs(c - last_c_) != 1) return;
  // Another colour's line or head is neither free nor the held colour, so it matches no branch
  // below and blocks the step.
  const bool free = !path(r, c) && !head(r, c);
  if (free || head(r, c) == drawing_) {
    // The start head gets its mark only now, with the first step away from it.
    if (head(last_r_, last_c_) == drawing_) path_[last_r_ - 1][last_c_ - 1] = drawing_;
    pieces_.push_back({r, c, drawing_, last_r_, last_c_});
    path_[r - 1][c - 1] = drawing_;
    last_r_ = r;
    last_c_ = c;
    if (head(r, c) == drawing_) {
      // The cell just reached is already marked, so the count is 2 when both heads lie on the line
      // and 1 when the finger came back to the head it left, as in (1,1) to (1,2) and back.
      int marked = 0;
      for (int rr = 1; rr <= n_; ++rr)
        for (int cc = 1; cc <= n_; ++cc) marked += head(rr, cc) == drawing_ && path(rr, cc) == drawing_;
      if (marked == 2) {
        // drawing_ is cleared before the report, so the rest of this drag changes nothing until a
        // new touch begins a line; the copy keeps the colour for the call.
        const int colour = drawing_;
        drawing_ = 0;
        line_done(true, colour);
      } else {
        // Back onto its own start: the line goes, drawing goes on from there.
        lines_removal(true, r, c);
        last_r_ = r;
        last_c_ = c;
      }
    }
  } else if (path(r, c) == drawing_ && !head(r, c)) {
    // Moving back over the line shortens it, with the touched cell as the new end.
    lines_removal(false, r, c);
  }
}

// Board 1 keeps the defaults of Stage. Boards 2 to 7 use set 1, 8 to 14 set 2 and later ones set
// 3, whose time falls from 23 s to 20 at board 21, 16 at 26, 13 at 31 and 10 at 36. The set limits
// must agree with the counts at which choose_grid refills its pool.
Stage stage_of_board(int board) {
  const int c = board - 1;
  Stage s;
  if (c <= 0) return s;
  if (c < 7) return {1, 18, 50};
  if (c < 14) return {2, 20, 75};
  s = {3, 23, 100};
  // The tests rise and each overwrites the one before, so the highest limit reached wins: c = 27
  // sets 20, then 16.
  if (c >= 20) s.seconds = 20;
  if (c >= 25) s.seconds = 16;
  if (c >= 30) s.seconds = 13;
  if (c >= 35) s.seconds = 10;
  return s;
}

// --- the scene --------------------------------------------------------------------------

namespace {

constexpr const char* kFolder = "images/minigames/minigame_free_flow/";
constexpr float kBoardSize = 262.5f;
// Both tables are indexed by colour number 1 to 7, in RGB from 0 to 255. Row 0 is for no colour
// and keeps the clamped index in show_touch_glow valid.
constexpr int kGlow[8][3] = {{0, 0, 0},       {85, 246, 164}, {75, 246, 255}, {0, 117, 255},
                             {216, 41, 255}, {255, 141, 227}, {255, 255, 107}, {255, 57, 0}};
constexpr int kLine[8][3] = {{0, 0, 0},     {0, 255, 135},   {0, 218, 255}, {50, 65, 255},
                             {170, 0, 255}, {255, 107, 212}, {255, 232, 22}, {255, 67, 56}};
display::Color rgb(const int (&c)[3]) { return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1}; }
std::string img(const std::string& f) { return std::string(kFolder) + f; }

// Sizes that change with the board's side. Each stick is longer than a cell by nearly its own
// width (62 against 52.5 at width 10), so neighbouring pieces overlap and corners close.
struct SizeRow {
  float head_scale;
  const char* piece;
  float w, len;
};
SizeRow size_row(int n) {
  if (n == 6) return {0.9f, "ff_stick_6x6.png", 9, 52};
  if (n == 7) return {0.75f, "ff_stick_7x7.png", 7, 44};
  return {1, "ff_stick_5x5.png", 10, 62};
}

class FlowGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  std::unique_ptr<Flow> flow;
  lib_object::ObjectPtr board;
  int score = 0, boards = 0, set = -1, serial = 0;
  Stage stage;
  std::vector<int> pool;
  bool paused = false, solved = false;
  float left = 0, top = 0, cell = 52.5f;
  NodePtr touch_glow;
  std::vector<std::vector<NodePtr>> glows;
  std::map<std::pair<int, int>, NodePtr> heads;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  // Callbacks stored in the game's own timers and nodes take this pointer; a strong one there
  // would make the game keep itself alive.
  std::weak_ptr<FlowGame> weak() { return std::static_pointer_cast<FlowGame>(shared_from_this()); }
  // Cells count from 1, so half a cell is taken back: on a 5 x 5 board cx(1) is left + 26.25 and
  // cx(5) is left + 236.25.
  float cx(int c) const { return left + cell * c - cell / 2; }
  float cy(int r) const { return top + cell * r - cell / 2; }

  // Sets the stage and draws the next grid; boards still holds the number started before this one.
  // Grids leave the pool as they are drawn, so none repeats until the pool runs out, though the
  // one just played can come first after a refill. The result refers into the level table, and
  // Flow takes its own copy.
  const Grid& choose_grid() {
    const auto& sets = free_flow_levels::sets();
    const int c = boards;
    stage = stage_of_board(c + 1);
    // These counts are the first boards of sets 1, 2 and 3. The pool holds numbers of one set
    // only, so it has to be refilled together with the change, or old numbers would index the new
    // set.
    if (c == 1 || c == 7 || c == 14) {
      set = stage.set;
      reset_available_levels();
    }
    ++boards;
    if (c == 0) {
      const auto& first = sets.at(-1);
      return first[random_int(1, static_cast<int>(first.size())) - 1];
    }
    const int k = random_int(1, static_cast<int>(pool.size())) - 1;
    const int number = pool[k];
    pool.erase(pool.begin() + k);
    // Refilled at once, so that the next call has at least one number to draw from.
    if (pool.empty()) reset_available_levels();
    return sets.at(set)[number - 1];
  }

  // Every grid of the current set can come again.
  void reset_available_levels() {
    pool.clear();
    for (std::size_t i = 1; i <= free_flow_levels::sets().at(set).size(); ++i) pool.push_back(static_cast<int>(i));
  }

  // choose_grid must run first, since it sets the stage and the grid that the later steps read.
  // solved is cleared last, which blocks touches until the new board stands. This runs from a
  // timer or the level_done callback, not from on_line_done: replacing flow there would destroy
  // the object whose method is still running.
  void restart_level() {
    if (board) board->destroy();
    heads.clear();
    glows.clear();
    flow = std::make_unique<Flow>(choose_grid());
    std::weak_ptr<FlowGame> w = weak();
    flow->on_line_done = [w](bool joined, int colour) {
      if (auto g = w.lock()) g->line_done(joined, colour);
    };
    init_new_level();
    if (score > 0)
      if (auto* u = ui()) u->increase_game_level();
    if (auto* u = ui()) u->set_progress_bar(stage.seconds);
    solved = false;
  }

  void init_new_level() {
    const auto& m = display::stage().metrics();
    const int n = flow->side();
    const auto sz = size_row(n);
    // The board keeps its size and the cells shrink: 52.5 for 5 a side, 43.75 for 6 and 37.5 for
    // 7.
    cell = kBoardSize / n;
    left = m.contentWidth / 2 - kBoardSize / 2;
    top = m.contentHeight / 2 + 18 - kBoardSize / 2;
    board = lib_object::new_object();
    board->name = "free_flow_board";
    for (const char* l : {"grid", "lines", "glow", "cats"}) board->add_layer(l);
    (*layers)["level"]->insert(board);
    auto sq = display::new_rect((*board->layers)["grid"].get(), m.contentWidth / 2, m.contentHeight / 2 + 18, kBoardSize,
                                kBoardSize);
    sq->name = "free_flow_square";
    sq->fill = display::Paint::solid({0, 0, 0, 0.8f});
    sq->strokeWidth = 2;
    sq->strokeColor = {0, 1, 1, 1};
    // One spare row and column let glows take the same indices from 1 as Flow.
    glows.assign(n + 1, std::vector<NodePtr>(n + 1));
    std::weak_ptr<FlowGame> w = weak();
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) {
        auto cellr = display::new_rect((*board->layers)["grid"].get(), cx(c), cy(r), cell - 2, cell - 2);
        cellr->name = "ff_cell_" + std::to_string(r) + "_" + std::to_string(c);
        cellr->fill = display::Paint::none();
        cellr->strokeWidth = 1;
        cellr->strokeColor = {0, 1, 1, 0.3f};
        cellr->isHitTestable = true;
        cellr->fields["index_x"] = r;
        cellr->fields["index_y"] = c;
        cellr->add_touch_listener([w, r, c](const display::TouchEvent& e) {
          if (auto g = w.lock()) g->touch_cell(r, c, e);
          return true;
        });
        auto gl = display::new_image((*board->layers)["glow"].get(), img("ff_glow.png"), 80 * sz.head_scale,
                                     80 * sz.head_scale);
        gl->x = cx(c);
        gl->y = cy(r);
        gl->alpha = 0.5f;
        gl->isVisible = false;
        gl->name = "ff_glow";
        glows[r][c] = gl;
        if (const int colour = flow->head(r, c)) add_new_cat(r, c, colour, sz.head_scale);
      }
    start_blink();
  }

  void add_new_cat(int r, int c, int colour, float s) {
    auto g = display::new_group((*board->layers)["cats"].get());
    g->name = "ff_cat_" + std::to_string(colour);
    g->x = cx(c) + 3;
    g->y = cy(r);
    // connected mirrors the joined state of the colour; line_done uses it to skip heads that need
    // no change, and the blink to choose the eyes.
    g->fields = {{"color_index", colour}, {"index_x", r}, {"index_y", c}, {"connected", false}};
    // blink_eyes and line_done find the parts by the names given here, so a name has to change in
    // all three places.
    auto part = [&](const std::string& file, float w, float h, float x, float y, const char* name) {
      auto im = display::new_image(g.get(), img(file), w * s, h * s);
      im->x = x * s;
      im->y = y * s;
      im->name = name;
      return im;
    };
    part("ff_" + std::to_string(colour) + "_head.png", 58, 37, 0, 0, "head");
    part("ff_eyes_normal.png", 29, 14, -1, 3.5f, "eyes");
    part("ff_eyes_happy.png", 29, 14, -1, 3.5f, "happy_eyes")->isVisible = false;
    part("ff_" + std::to_string(colour) + "_wink.png", 29, 14, -1, 3.5f, "wink")->isVisible = false;
    part("ff_mouth_normal.png", 10, 10, 0, 11, "mouth");
    part("ff_mouth_happy.png", 10, 10, 0, 11, "happy_mouth")->isVisible = false;
    heads[{r, c}] = g;
  }

  // Blinking is a chain of single timers: this one starts a wink, and the end of the wink sets the
  // next. Both sit on the board, as the heads do.
  void start_blink() {
    std::weak_ptr<FlowGame> w = weak();
    board->add_timer("blink", random_int(100, 2000), [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->blink_eyes();
    });
  }

  // A random head winks for a moment, then the next blink is set.
  void blink_eyes() {
    if (!board || heads.empty()) return;
    auto it = heads.begin();
    std::advance(it, random_int(0, static_cast<int>(heads.size()) - 1));
    auto head = it->second;
    const bool happy = head->fields.value("connected", false);
    head->find(happy ? "happy_eyes" : "eyes")->isVisible = false;
    head->find("wink")->isVisible = true;
    std::weak_ptr<FlowGame> w = weak();
    board->add_timer("blink_end", random_int(70, 120), [w, head](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // The state is read again because the pair may have been joined or cut during the wink; the
      // earlier value could bring back the wrong eyes.
      const bool h2 = head->fields.value("connected", false);
      head->find("wink")->isVisible = false;
      head->find(h2 ? "happy_eyes" : "eyes")->isVisible = true;
      g->start_blink();
    });
  }

  // --- touches ---
  std::optional<std::pair<int, int>> cell_at(float x, float y) const {
    const int n = flow->side();
    // floor matters left of and above the board: 10 units left of a 5 x 5 board gives -0.19,
    // floored to -1 and so column 0, which is refused, where a plain cast would give column 1. A
    // point exactly on the right edge gives column n + 1 and is refused too.
    const int c = static_cast<int>(std::floor((x - left) / cell)) + 1, r = static_cast<int>(std::floor((y - top) / cell)) + 1;
    if (r < 1 || c < 1 || r > n || c > n) return std::nullopt;
    return std::pair{r, c};
  }

  void touch_cell(int r, int c, const display::TouchEvent& e) {
    if (paused || solved) {
      // Touches are blocked here, yet an ending one must still give up the focus and hide the
      // glow.
      if (e.phase == "ended" || e.phase == "cancelled") {
        touch_glow->isVisible = false;
        platform::input::set_focus(nullptr, e.id);
      }
      return;
    }
    if (e.phase == "began") {
      platform::input::set_focus(items->at("ff_touch_catcher"), e.id);
      flow->begin(r, c);
      if (flow->drawing()) show_touch_glow(e.x, e.y);
      redraw_lines();
    } else if (e.phase == "moved") {
      // A drag that began off the board is held from its first cell on, so
      // its end still reaches the game and puts the touch glow out.
      if (flow->drawing()) platform::input::set_focus(items->at("ff_touch_catcher"), e.id);
      drag(e);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      // Flow keeps its held colour when the finger lifts, so a drag that later enters from outside
      // can carry the same line on.
      touch_glow->isVisible = false;
      platform::input::set_focus(nullptr, e.id);
    }
  }

  // The touch glow goes while the finger is outside the board square and
  // shows again at the next move on a cell.
  bool check_bounds(float x, float y) {
    const float half = kBoardSize / 2;
    const float bx = left + half, by = top + half;
    if (std::abs(x - bx) <= half && std::abs(y - by) <= half) return true;
    touch_glow->isVisible = false;
    return false;
  }

  void drag(const display::TouchEvent& e) {
    if (!flow->drawing()) return;
    if (!check_bounds(e.x, e.y)) return;
    auto at = cell_at(e.x, e.y);
    if (!at) return;
    // The glow is tinted before the move, while drawing() still gives the colour; a joining move
    // sets that to 0, and the glow is hidden again below.
    show_touch_glow(e.x, e.y);
    flow->move(at->first, at->second);
    if (!flow->drawing()) touch_glow->isVisible = false;
    redraw_lines();
  }

  void show_touch_glow(float x, float y) {
    touch_glow->tint = rgb(kGlow[std::clamp(flow->drawing(), 0, 7)]);
    touch_glow->x = x;
    touch_glow->y = y;
    touch_glow->isVisible = true;
  }

  void redraw_lines() {
    auto layer = (*board->layers)["lines"];
    // The sticks are rebuilt from scratch, so a cut line needs no matching of pieces to nodes.
    // Each stick is centred on the border between its cell and the one before it; the image stands
    // upright, so a step within a row is turned by 90 degrees.
    layer->remove_children();
    const auto sz = size_row(flow->side());
    int insert_index = 0;
    for (const auto& p : flow->pieces()) {
      auto im = display::new_image(layer.get(), img(sz.piece), sz.w, sz.len);
      im->name = "ff_line_" + std::to_string(p.colour);
      im->fields = {{"index_x", p.row}, {"index_y", p.col}, {"color_index", p.colour}, {"insert_index", ++insert_index}};
      im->tint = rgb(kLine[p.colour]);
      im->x = (cx(p.col) + cx(p.from_col)) / 2;
      im->y = (cy(p.row) + cy(p.from_row)) / 2;
      if (p.row == p.from_row) im->rotation = 90;
    }
  }

  // --- joining ---
  // A lit glow pulses out and back for as long as it shows; each pulse
  // starts the next, holding the game only weakly.
  void glow_animation(const NodePtr& gl) {
    if (!board || !gl->isVisible) return;
    // The node's address gives each glow a transition of its own, and line_done builds the same
    // name again to cancel it.
    const std::string name = "pulse_" + std::to_string(reinterpret_cast<std::uintptr_t>(gl.get()));
    std::weak_ptr<FlowGame> w = weak();
    const lib_object::DisplayObject* on = board.get();  // a later board ends the pulse
    platform::anim::TransitionParams out;
    out.time = random_int(500, 1000);
    out.props = {{"xScale", random_int(105, 120) / 100.0}, {"yScale", random_int(105, 120) / 100.0},
                 {"alpha", random_int(40, 70) / 100.0}};
    out.on_complete = [w, gl, name, on](const auto&) {
      auto g = w.lock();
      // The board pointer is only compared, not followed, so it does no harm that the board may be
      // gone by now.
      if (!g || g->board.get() != on) return;
      platform::anim::TransitionParams back;
      back.time = random_int(500, 1000);
      back.props = {{"xScale", 1}, {"yScale", 1}, {"alpha", 0.5}};
      back.on_complete = [w, gl, on](const auto&) {
        if (auto g2 = w.lock(); g2 && g2->board.get() == on) g2->glow_animation(gl);
      };
      g->board->add_transition(name, gl, back);
    };
    board->add_transition(name, gl, out);
  }

  // Lights one glow after a delay and moves the one star emitter to it, so the stars travel along
  // the line. serial keeps the timer names apart, while the colour in front lets line_done find
  // those still pending.
  void light(const NodePtr& gl, int colour, double delay) {
    std::weak_ptr<FlowGame> w = weak();
    board->add_timer("light_" + std::to_string(colour) + "_" + std::to_string(++serial), delay, [w, gl, colour](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      gl->tint = rgb(kGlow[colour]);
      gl->isVisible = true;
      g->glow_animation(gl);
      if (auto em = particles::find_emitter("StarEmmiter")) {
        // Glow and emitter have different parents, so the position goes through content
        // coordinates.
        auto p = gl->parent()->local_to_content(gl->x, gl->y);
        auto l = em->parent() ? em->parent()->content_to_local(p.x, p.y) : p;
        em->x = l.x;
        em->y = l.y;
        em->start();
      }
    });
  }

  // Heads already in the reported state are skipped. That is common, as Flow reports a cut
  // whenever a line is begun again or shortened, whether or not it was joined.
  void line_done(bool joined, int colour) {
    for (auto& [cell_rc, head] : heads) {
      if (head->fields["color_index"] != colour || head->fields.value("connected", false) == joined) continue;
      head->fields["connected"] = joined;
      head->find("eyes")->isVisible = !joined;
      head->find("mouth")->isVisible = !joined;
      head->find("happy_eyes")->isVisible = joined;
      head->find("happy_mouth")->isVisible = joined;
      auto gl = glows[cell_rc.first][cell_rc.second];
      gl->tint = rgb(kGlow[colour]);
      gl->isVisible = joined;
    }
    auto glow_layer = (*board->layers)["glow"];
    if (joined) {
      // The light runs twice along the line, first over the points between cells, then over the
      // cells. Three pieces light at 80, 120 and 160 ms, then at 200, 240 and 280. The start head
      // has no piece, so its glow is shown by the loop above but does not pulse.
      int counter = 1;
      bool first = true;
      for (const auto& p : flow->pieces()) {
        if (p.colour != colour) continue;
        auto mid = display::new_image(glow_layer.get(), img("ff_glow.png"), glows[1][1]->width(), glows[1][1]->height());
        mid->name = "ff_middle_glow_" + std::to_string(colour);
        mid->x = (cx(p.col) + cx(p.from_col)) / 2;
        mid->y = (cy(p.row) + cy(p.from_row)) / 2;
        mid->alpha = 0.5f;
        mid->isVisible = false;
        if (first) minigame_parts::sound("connect_one"), first = false;
        light(mid, colour, 40.0 * ++counter);
      }
      for (const auto& p : flow->pieces())
        if (p.colour == colour) light(glows[p.row][p.col], colour, 40.0 * ++counter);
    } else {
      // A line cut while its light still runs along it: the lights still pending go with it.
      const std::string lit = "light_" + std::to_string(colour) + "_";
      // The names are gathered first, since cancelling may take entries out of the map being
      // walked.
      std::vector<std::string> pending;
      if (board->timers)
        for (const auto& [key, t] : *board->timers)
          if (key.rfind(lit, 0) == 0) pending.push_back(key);
      for (const auto& key : pending) board->cancel_timer(key);
      // This walks a copy of the children, because remove_self changes the layer's own list.
      for (const auto& c : std::vector<NodePtr>(glow_layer->children()))
        if (c->name == "ff_middle_glow_" + std::to_string(colour)) {
          board->cancel_transition("pulse_" + std::to_string(reinterpret_cast<std::uintptr_t>(c.get())));
          c->remove_self();
        }
      // Flow still lists the cut pieces at this point. Their cell glows are reused, so size and
      // alpha go back to the built state for the next join.
      for (const auto& p : flow->pieces())
        if (p.colour == colour) {
          auto& gl = glows[p.row][p.col];
          board->cancel_transition("pulse_" + std::to_string(reinterpret_cast<std::uintptr_t>(gl.get())));
          gl->isVisible = false;
          gl->xScale = gl->yScale = 1;
          gl->alpha = 0.5f;
        }
    }
    if (joined && flow->solved()) board_solved();
  }

  // The timers sit on the game, not the board, because the last one destroys the board. Points
  // must land before that step: restart_level tests the score and replaces the stage the points
  // come from.
  void board_solved() {
    solved = true;
    if (auto* u = ui()) u->set_progress_bar();
    for (auto& [rc, head] : heads) minigame_parts::bounce(head, {400, 130, 130, 130, 120}, {1, 1.1, 0.925, 1.05, 1});
    std::weak_ptr<FlowGame> w = weak();
    add_timer("connect_all", 300, [](platform::anim::TimerEvent&) { minigame_parts::sound("connect_all"); });
    add_timer("points", 1000, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      g->score += g->stage.points;
      const auto& m = display::stage().metrics();
      if (auto* u = g->ui())
        u->set_score_text(g->score, Json{{"inc_score", g->stage.points}, {"x", m.contentWidth / 2},
                                         {"y", m.contentHeight / 2 - 12}, {"fade", 200}, {"size", 24}});
    });
    add_timer("next_board", 1750, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      auto* u = g->ui();
      if (u && lib_interstitial_placements::is_enabled("level_done_every")) {
        u->level_done(true, [w] {
          if (auto g2 = w.lock()) g2->restart_level();
        });
      } else {
        g->restart_level();
      }
    });
  }

  // --- the round ---
  void pause_callback() {
    paused = !paused;
    if (paused) {
      particles::freeze();
      platform::input::set_focus(nullptr, -1);
      touch_glow->isVisible = false;
    } else {
      particles::wake();
    }
    pause(paused);
    if (board) board->pause(paused);
  }

  // The pause freezes the particles, so they are woken again for the ending. paused stays true and
  // keeps touches out until continue_callback lifts it.
  void death_callback(const Json& = nullptr) {
    if (!paused) pause_callback();
    particles::wake();
    touch_glow->isVisible = false;
    platform::input::set_focus(nullptr, -1);
    std::weak_ptr<FlowGame> w = weak();
    // Added after the pause above, this timer runs; a later pause holds it like every other step.
    add_timer("death", 850, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock())
        if (auto* u = g->ui()) u->death_controller();
    });
  }

  // The same board goes on with its lines as they were and three quarters of its stage time, for
  // example 13.5 s where it began with 18.
  void continue_callback() {
    if (auto* u = ui()) u->disable_pause(false);
    if (paused) pause_callback();
    if (auto* u = ui()) u->set_progress_bar(stage.seconds * 0.75);
  }

  void init_star_particles() {
    // teardown deletes the emitter but not the type, so a later game may find the type already
    // there.
    if (!particles::find_type("StarLine")) {
      particles::TypeSettings s;
      s.images = {img("ff_particle.png")};
      s.imageWidth = s.imageHeight = 12;
      s.alphaStart = 0.9f;
      s.fadeInSpeed = 2;
      s.fadeOutSpeed = -2;
      s.fadeOutDelay = 250;
      s.scaleStart = 0.5f;
      s.scaleVariation = 0.5f;
      s.scaleInSpeed = 0.1f;
      s.scaleMax = 1;
      s.rotationVariation = 360;
      s.velocityStart = 1;
      s.velocityVariation = 3;
      s.directionVariation = 360;
      s.rotationChange = 130;
      s.emissionShape = particles::Shape::Disc;
      s.emissionRadius = 15;
      s.lifeTime = 800;
      particles::create_type("StarLine", std::move(s));
    }
    if (auto em = particles::create_emitter("StarEmmiter", 0, 0, 0, false, false)) {
      (*layers)["effects"]->insert(em);
      em->attach("StarLine", 70, 50);
    }
  }

  // The game must already be owned by a shared_ptr, because weak() calls shared_from_this; that is
  // why this work is not done in a constructor.
  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "level", "effects", "interface"}) add_layer(l);
    auto bg = display::new_image((*layers)["back"].get(), img("ff_bg_gradient.png"), m.actualContentWidth, 360);
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    // Rounded up so the 60-unit tiles cover the whole width and height: 570 units take 10 columns.
    const int cols = static_cast<int>(std::ceil(m.actualContentWidth / 60)), rows = static_cast<int>(std::ceil(m.actualContentHeight / 60));
    for (int i = 0; i < cols; ++i)
      for (int j = 0; j < rows; ++j) {
        auto t = display::new_image((*layers)["back"].get(), img("ff_bg_pattern.png"), 60, 60);
        t->x = m.screenOriginX + 30 + 60 * i;
        t->y = m.screenOriginY + 30 + 60 * j;
      }
    init_star_particles();
    touch_glow = display::new_image((*layers)["effects"].get(), img("ff_glow.png"), 72, 72);
    touch_glow->name = "ff_touch_glow";
    touch_glow->isVisible = false;
    // Mended: one catcher holds the finger and finds the cell under it on every move; a capture kept by the cell just left swallowed the first move into the next, so a quick drag lost cells.
    auto catcher = display::new_rect((*layers)["effects"].get(), m.contentWidth / 2, m.contentHeight / 2,
                                     m.actualContentWidth, 360);
    catcher->name = "ff_touch_catcher";
    catcher->isVisible = false;
    std::weak_ptr<FlowGame> w = weak();
    catcher->add_touch_listener([w](const display::TouchEvent& e) {
      auto g = w.lock();
      if (!g || !g->flow) return false;
      if (g->paused || g->solved) {
        if (e.phase == "ended" || e.phase == "cancelled") {
          g->touch_glow->isVisible = false;
          platform::input::set_focus(nullptr, e.id);
        }
        return true;
      }
      if (e.phase == "moved") g->drag(e);
      if (e.phase == "ended" || e.phase == "cancelled") {
        g->touch_glow->isVisible = false;
        platform::input::set_focus(nullptr, e.id);
      }
      return true;
    });
    (*items)["ff_touch_catcher"] = catcher;
    flow = std::make_unique<Flow>(choose_grid());
    flow->on_line_done = [w](bool joined, int colour) {
      if (auto g = w.lock()) g->line_done(joined, colour);
    };
    init_new_level();
    // ui() is asked when the timer fires, not now, and may be null. Later boards set their bar in
    // restart_level.
    add_timer("first_countdown", 500, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock())
        if (auto* u = g->ui()) u->set_progress_bar(g->stage.seconds);
    });
  }

  void teardown() {
    particles::delete_emitter("StarEmmiter");
    if (board) board->destroy();
    board.reset();
  }
};

std::shared_ptr<FlowGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<FlowGame>(g); }

}  // namespace

// The scene is kept as a plain pointer that ui() follows from late timers, so it has to outlive
// the game.
lib_object::ObjectPtr new_free_flow_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<FlowGame>();
  g->name = "minigame_free_flow";
  g->scene = &scene;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<FlowGame&>(o).teardown(); });
  g->build();
  return g;
}

// The pointer is borrowed and ends with its board, as restart_level puts a new Flow in place; ask
// again after a board change.
Flow* flow_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->flow.get() : nullptr;
}
// A board counts as soon as its grid is chosen, so this is 1 right after the build.
int boards_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->boards : 0;
}
// The score follows a solved board by the 1000 ms of the points timer.
int score_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->score : 0;
}
// row and col are not checked against the side. Another kind of object gives (0, 0).
std::pair<float, float> cell_centre(const lib_object::ObjectPtr& game, int row, int col) {
  auto g = as_game(game);
  return g ? std::pair{g->cx(col), g->cy(row)} : std::pair{0.f, 0.f};
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_free_flow", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto obj = as_game(new_free_flow_minigame(scene));
        auto game = minigame_scene_template::game_hooks(obj);
        std::weak_ptr<FlowGame> w = obj;
        // A suspension pauses only a running, unsolved board.
        game.on_application_event = [w](const std::string& kind) {
          // A suspension is answered with true even when there is nothing to pause; other events
          // get false.
          auto g = w.lock();
          if (!g || kind != "suspend") return false;
          auto* u = g->ui();
          if (u && u->current_state == "game" && !g->paused && !g->solved) {
            g->pause_callback();
            u->game_paused(true);
          }
          return true;
        };
        return game;
      });
}

}  // namespace minigame_free_flow
