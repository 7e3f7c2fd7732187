/*
 * Runs the block-placing round: rule functions that touch no pictures come first, then the game
 * object that shows them and turns touches into moves. The board array is the truth, and the cell
 * pictures are repainted from it one cell at a time. A drop goes from touch_shape to shapeDropped,
 * which takes the cells and sends the blocks gliding; the last block to land starts checkForRows,
 * then vanish if lines are full, then checkForShapes. That last step deals again, reopens input or
 * ends the life. The geometry has to be set before the grid, the shelf and the snowman are placed.
 */
#include "game/minigames/puzzle/minigame_1010.hpp"

#include <algorithm>
#include <cmath>

#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/reader.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_1010 {

namespace display = platform::display;
namespace particles = platform::particles;
namespace sk = platform::skeleton;
using minigame_lib_ui::random_int;
using platform::display::NodePtr;

// --- Rules -------------------------------------------------------------------------------

namespace {

// Reads a little picture made of text rows, where '1' is a block and any other character a gap.
// {"10", "11"} gives columns 2, rows 2 and the blocks (0,0), (0,1) and (1,1). The width is that of
// the longest row.
Shape make(std::initializer_list<const char*> rows) {
  Shape sh;
  int r = 0;
  for (const char* row : rows) {
    const std::string line(row);
    sh.columns = std::max(sh.columns, static_cast<int>(line.size()));
    for (int c = 0; c < static_cast<int>(line.size()); ++c)
      if (line[c] == '1') sh.blocks.emplace_back(c, r);
    ++r;
  }
  sh.rows = r;
  return sh;
}

// Entries 14/15 and 17/18 repeat a shape on purpose: it makes those two L
// shapes twice as likely as the others.
const std::vector<Shape>& shapes() {
  // Built once on first use and kept, so the references handed out by shape() stay valid. The list
  // has to hold kEntries shapes, because shape() clamps to that constant and not to the list's own
  // size.
  static const std::vector<Shape> list = {
      make({"1"}),           make({"11"}),          make({"1", "1"}),         make({"111"}),
      make({"1", "1", "1"}), make({"1111"}),        make({"1", "1", "1", "1"}), make({"11", "11"}),
      make({"111", "111", "111"}), make({"10", "11"}), make({"01", "11"}), make({"11", "10"}),
      make({"11", "01"}),    make({"100", "100", "111"}), make({"100", "100", "111"}),
      make({"001", "001", "111"}), make({"111", "100", "100"}), make({"111", "100", "100"})};
  return list;
}

// Indexed directly by the board's colour number, so the board may hold nothing outside 0 to 9.
// Colours 0 and 4 differ in alpha alone, and deals draw from 1 to 9.
constexpr display::Color kPalette[10] = {
    {126 / 255.f, 139 / 255.f, 1, 0.3f},  // 0: an empty cell
    {1, 224 / 255.f, 41 / 255.f, 1},      {1, 71 / 255.f, 97 / 255.f, 1},   {1, 128 / 255.f, 0, 1},
    {126 / 255.f, 139 / 255.f, 1, 1},     {1, 172 / 255.f, 0, 1},           {0, 169 / 255.f, 1, 1},
    {135 / 255.f, 91 / 255.f, 1, 1},      {1, 156 / 255.f, 1, 1},           {1, 88 / 255.f, 207 / 255.f, 1}};

}  // namespace

// Entries count from 1, hence the -1. A number out of range is pulled to the nearest end: 0 gives
// entry 1 and 25 gives entry 18.
const Shape& shape(int entry) { return shapes()[std::clamp(entry, 1, kEntries) - 1]; }

// Shapes of five blocks or more grow likelier as the ramp runs: weight 1 at the start, 2 after 60
// seconds, 3 from 120 seconds on. Smaller shapes keep weight 1 throughout.
double entry_weight(int entry, double r) {
  if (r <= 0 || shape(entry).blocks.size() < 5) return 1;
  return 1 + 2 * std::min(1.0, r / 120);
}

// Walks the entries, taking each weight off a share of the total until nothing is left. At 120
// seconds twelve entries weigh 1 and six weigh 3, a total of 30; uniform 0.5 leaves 15 to use up,
// which runs out at entry 13.
int pick_entry(double r, double uniform) {
  if (r <= 0) return std::clamp(static_cast<int>(uniform * kEntries) + 1, 1, kEntries);
  double total = 0;
  for (int e = 1; e <= kEntries; ++e) total += entry_weight(e, r);
  double left = uniform * total;
  for (int e = 1; e <= kEntries; ++e) {
    left -= entry_weight(e, r);
    if (left <= 0) return e;
  }
  // Reached when rounding leaves a sliver of the total after the last entry.
  return kEntries;
}

Geometry Geometry::for_screen(float w, float h, float safe_visible_height) {
  Geometry g;
  g.content_width = w;
  g.content_height = h;
  // On a low screen the twelve rows shrink from 276 to 264 units and the board moves up by the
  // smaller offset.
  if (safe_visible_height < 320) g.s = 22, g.o = -5;
  return g;
}

std::optional<int> Board::cell_near(const Geometry& g, float x, float y) const {
  // Both cell sizes give a tolerance of 10, since 23 / 2.1 and 22 / 2.1 are cut down to whole
  // numbers. That is less than half a cell, so a point can be near one centre at most and the
  // search order does not affect the answer.
  const float t = g.tolerance();
  for (int k = 1; k <= kCells; ++k) {
    if (filled(k)) continue;
    if (std::fabs(g.cell_x(column_of(k)) - x) <= t && std::fabs(g.cell_y(row_of(k)) - y) <= t) return k;
  }
  return std::nullopt;
}

bool Board::fits_at(const Shape& sh, int column, int row) const {
  for (auto [c, r] : sh.blocks) {
    const int cc = column + c, rr = row + r;
    // The edge tests must come before the lookup: column 13 of row 1 would otherwise be read as
    // cell 13, which is column 1 of row 2. Nothing tests the lower edges, so column and row have
    // to be 1 or more.
    if (cc > kSide || rr > kSide || filled(cell_at(cc, rr))) return false;
  }
  return true;
}

bool Board::fits_anywhere(const Shape& sh) const {
  // Each cell is tried as the corner of the shape's box. That corner may itself be filled when the
  // shape has a gap there, because fits_at looks at the blocks alone.
  for (int k = 1; k <= kCells; ++k)
    if (fits_at(sh, column_of(k), row_of(k))) return true;
  return false;
}

std::vector<int> Board::full_lines() const {
  std::vector<int> out;
  // Marks cells already listed, so that a crossing is scored and emptied once. One full row and
  // one full column give 12 + 11 = 23 cells, not 24. Index 0 stays unused because cells count from
  // 1.
  std::array<bool, kCells + 1> taken{};
  for (int r = 1; r <= kSide; ++r) {
    bool full = true;
    for (int c = 1; c <= kSide && full; ++c) full = filled(cell_at(c, r));
    if (full)
      for (int c = 1; c <= kSide; ++c) out.push_back(cell_at(c, r)), taken[cell_at(c, r)] = true;
  }
  for (int c = 1; c <= kSide; ++c) {
    bool full = true;
    for (int r = 1; r <= kSide && full; ++r) full = filled(cell_at(c, r));
    if (full)
      for (int r = 1; r <= kSide; ++r)
        if (!taken[cell_at(c, r)]) out.push_back(cell_at(c, r)), taken[cell_at(c, r)] = true;
  }
  return out;
}

// --- Game object ---------------------------------------------------------------------------

namespace {

constexpr const char* kFolder = "images/minigames/minigame_1010/";
// Shapes rest on the shelf at this scale and grow to full size when picked up.
constexpr float kShelfScale = 0.6f;

// One shelf slot. No group means the slot is empty; placed is set as soon as a drop is accepted,
// while the group still exists and its blocks are gliding. The tiles stand in the order of the
// shape's blocks, and orig is the resting place a missed drop returns to.
struct ShelfShape {
  NodePtr group, drag_area;
  std::vector<NodePtr> tiles;
  int entry = 0, colour = 1;
  float origX = 0, origY = 0, anchorX = 0, anchorY = 0;
  bool placed = false;
};

platform::anim::TransitionParams glide(double ms, std::vector<std::pair<std::string, double>> props,
                                       bool out_quad = true) {
  platform::anim::TransitionParams p;
  p.time = ms;
  if (out_quad) p.easing = std::string("outQuad");
  p.props = std::move(props);
  return p;
}

// Timers, transitions and listeners hold this object weakly, so a callback that is still waiting
// cannot keep a finished round alive; each one locks the pointer first and gives up if the game is
// gone.
class Game1010 : public lib_object::DisplayObject {
 public:
  Board board;
  Geometry geo;
  // shapes_left falls when a drop is accepted, not when its blocks land. failed_deals counts
  // hopeless deals in a row, and serial gives each block and vanishing copy its own transition
  // name.
  int score = 0, shapes_left = 0, failed_deals = 0, serial = 0;
  // input_allowed gates the start of a touch; a drag already under way goes on without it. ended
  // blocks the fit test and further steps until the round is continued.
  bool input_allowed = false, ended = false, paused = false;
  std::array<NodePtr, kCells> cells{};
  std::array<ShelfShape, 3> shelf{};
  std::function<minigame_lib_ui::MinigameUI*()> ui;
  std::shared_ptr<sk::Skeleton> snowman;
  std::shared_ptr<sk::AnimationState> snowman_state;
  std::optional<double> last_frame;
  bool snowman_next = false;
  platform::input::ListenerId frame_listener = 0;

  minigame_lib_ui::MinigameUI* iface() { return ui ? ui() : nullptr; }
  // Works only once a shared pointer owns the object, so nothing that calls it may run from the
  // constructor.
  std::weak_ptr<Game1010> weak() { return std::static_pointer_cast<Game1010>(shared_from_this()); }
  NodePtr layer(const char* name) { return (*layers)[name]; }
  // The slot centres lie 80 units apart: 106, 186 and 266 on a content height of 320.
  float slot_y(int slot) const { return geo.content_height / 2 + (slot == 1 ? -54.f : slot == 2 ? 26.f : 106.f); }
  float shelf_x() const { return geo.cell_x(kSide) + 72; }

  void tint_cell(int k) {
    cells[k - 1]->tint = kPalette[board.colour(k)];
    cells[k - 1]->fields["tile"] = board.filled(k) ? 1 : 0;
    cells[k - 1]->fields["colour"] = board.colour(k);
  }

  void createGrid() {
    for (int k = 1; k <= kCells; ++k) {
      auto img = display::new_image(layer("game").get(), std::string(kFolder) + "tile.png", geo.s, geo.s);
      img->name = "cell_" + std::to_string(k);
      img->x = geo.cell_x(column_of(k));
      img->y = geo.cell_y(row_of(k));
      cells[k - 1] = img;
      tint_cell(k);
    }
  }

  void remove_shape(ShelfShape& sh) {
    if (sh.group) {
      // The slot number is worked out from where sh lies in the shelf array, so callers have to
      // pass a reference to an element of it, not a copy. The glide is cancelled while the group
      // still exists.
      cancel_transition("shape_" + std::to_string(&sh - shelf.data() + 1));
      sh.group->remove_self();
    }
    sh = {};
  }

  void build_shape(int slot, int entry, int colour) {
    ShelfShape& sh = shelf[slot - 1];
    // Clears the slot completely, so the entry, colour and tiles have to be filled in after this
    // call.
    remove_shape(sh);
    sh.entry = entry;
    sh.colour = colour;
    const Shape& form = shape(entry);
    auto g = display::new_group(layer("game").get());
    g->name = "shape_" + std::to_string(slot);
    g->fields["entry"] = entry;
    for (auto [c, r] : form.blocks) {
      auto t = display::new_image(g.get(), std::string(kFolder) + "tile.png", geo.s, geo.s);
      t->name = g->name + "_block";
      t->x = c * geo.s + geo.s / 2;
      t->y = r * geo.s + geo.s / 2;
      t->tint = kPalette[colour];
      sh.tiles.push_back(t);
    }
    const float w = form.columns * geo.s, h = form.rows * geo.s;
    // The touch area reaches 16 units past the shape on each side, measured inside the group; at
    // shelf scale that is 9.6 units on the screen. It is not drawn, yet it still takes touches.
    auto area = display::new_rect(g.get(), w / 2, h / 2, w + 32, h + 32);
    area->name = "drag_area_" + std::to_string(slot);
    area->isVisible = false;
    area->isHitTestable = true;
    area->fields["index"] = slot;
    sh.drag_area = area;
    sh.group = g;
    g->xScale = g->yScale = kShelfScale;
    // Centres the reduced shape on the slot. With three columns of 23 units the width is 69, which
    // is 41.4 at scale 0.6, so the left edge lies 20.7 left of the shelf's middle.
    sh.origX = shelf_x() - w * kShelfScale / 2;
    sh.origY = slot_y(slot) - h * kShelfScale / 2;
    g->x = sh.origX;
    g->y = sh.origY;
    g->isVisible = false;
    std::weak_ptr<Game1010> w8 = weak();
    area->add_touch_listener([w8, slot](const display::TouchEvent& e) {
      auto game = w8.lock();
      return game ? game->touch_shape(slot, e) : true;
    });
  }

  // The fit test: whether a shape still on the shelf fits somewhere.
  bool checkForMoves(bool end_life) {
    if (ended) return false;
    bool any = false;
    for (const auto& sh : shelf)
      if (sh.group && !sh.placed && board.fits_anywhere(shape(sh.entry))) {
        any = true;
        break;
      }
    // Ending the life is optional because createShapes asks the same question about a trial deal,
    // where a no just means dealing again.
    if (!any && end_life) death_callback();
    return any;
  }

  void createShapes(bool singles, const std::array<int, 3>* given = nullptr) {
    auto* u = iface();
    const double ramp = u ? u->get_ramp_seconds() : 0;
    // Deals whole sets until at least one of the three shapes fits the board, up to kDealTries
    // sets in a row.
    for (;;) {
      for (int slot = 1; slot <= 3; ++slot) {
        // A given entry wins over the single-block rule, and 0 leaves the slot to the weighted
        // draw. Given entries stay the same on each retry, so three that do not fit use up the
        // tries and end the life.
        const int fixed = given ? (*given)[slot - 1] : singles ? 1 : 0;
        const int entry = fixed ? fixed : pick_entry(ramp, minigame_lib_ui::random_real());
        build_shape(slot, entry, random_int(1, 9));
      }
      shapes_left = 3;
      if (checkForMoves(false)) break;
      if (++failed_deals >= kDealTries) {
        // No set in a hundred fits the board: the life ends here rather than
        // leaving a round that can neither go on nor end.
        platform::log::debug("MINIGAME-1010", "" + std::to_string(failed_deals) + " deals in a row hold no shape that fits");
        failed_deals = 0;
        // build_shape leaves the groups hidden until they slide in, which will not happen on this
        // path, so they are shown here.
        for (auto& sh : shelf)
          if (sh.group) sh.group->isVisible = true;
        death_callback();
        return;
      }
    }
    failed_deals = 0;
    input_allowed = false;
    std::weak_ptr<Game1010> w = weak();
    for (int slot = 1; slot <= 3; ++slot) {
      ShelfShape& sh = shelf[slot - 1];
      // Each shape starts one content width to the right of its resting place and slides in from
      // there.
      sh.group->x = sh.origX + geo.content_width;
      add_timer("create_shapes_" + std::to_string(slot), 10, [w, slot](platform::anim::TimerEvent&) {
        auto g = w.lock();
        if (!g) return;
        // The slot is looked up again when the timer fires, because it may have been emptied or
        // rebuilt since.
        ShelfShape& s = g->shelf[slot - 1];
        if (!s.group) return;
        s.group->isVisible = true;
        auto p = glide(250, {{"x", s.origX}});
        // The three slides share one delay and one duration, so the last slot's end stands for all
        // of them and opens input. A life that ended in the meantime keeps it shut.
        if (slot == 3)
          p.on_complete = [w](const auto&) {
            if (auto g2 = w.lock(); g2 && !g2->ended) g2->input_allowed = true;
          };
        g->add_transition("shape_" + std::to_string(slot), s.group, p);
      });
    }
  }

  bool touch_shape(int slot, const display::TouchEvent& e) {
    ShelfShape& sh = shelf[slot - 1];
    if (!sh.group || sh.placed) return true;
    const std::string anim = "shape_" + std::to_string(slot);
    const bool has_focus = platform::input::focus(e.id) == sh.drag_area;
    // Mended: only a touch that can move the shape stops its glide; stopped
    // by a touch that is not let through, the third shape's slide-in never
    // ends and never lets input in again.
    if (e.phase == "began" ? !input_allowed : !has_focus) return true;
    cancel_transition(anim);
    if (e.phase == "began") {
      platform::input::set_focus(sh.drag_area, e.id);
      sh.group->to_front();
      // Lifts the shape left by half its full width plus 10 units, which is 33 for two columns of
      // 23. Later moves add the finger's travel since the touch began to this anchor.
      sh.anchorX = sh.group->x - shape(sh.entry).columns * geo.s / 2 - 10;
      sh.anchorY = sh.group->y;
      minigame_parts::sound("pick_1010");
      add_transition(anim, sh.group,
                     glide(100, {{"x", sh.anchorX + e.x - e.xStart}, {"y", sh.anchorY + e.y - e.yStart},
                                 {"xScale", 1}, {"yScale", 1}}));
    } else if (has_focus && e.phase == "moved") {
      // The first move cancels the growing glide, which could leave the scale somewhere between
      // 0.6 and 1, so it is set outright.
      sh.group->xScale = sh.group->yScale = 1;
      sh.group->x = sh.anchorX + e.x - e.xStart;
      sh.group->y = sh.anchorY + e.y - e.yStart;
    } else if (has_focus && (e.phase == "ended" || e.phase == "cancelled")) {
      // Focus belongs to one touch id and is given back before the drop is judged.
      platform::input::set_focus(nullptr, e.id);
      shapeDropped(slot);
    }
    return true;
  }

  // The drop test: the cell under each block, or none when one misses.
  std::optional<std::vector<int>> checkValidPlacement(const ShelfShape& sh) const {
    std::vector<int> found;
    for (const auto& t : sh.tiles) {
      // Uses the block's place on the screen, with the group's position and scale included, so the
      // test matches what the player sees.
      auto p = sh.group->local_to_content(t->x, t->y);
      auto cell = board.cell_near(geo, p.x, p.y);
      // Two blocks can reach for the same cell when a quick tap drops the shape before it is full
      // size: at scale 0.6 they are 13.8 units apart, while a cell catches a span of 20. One miss
      // or repeat rejects the whole shape.
      if (!cell || std::find(found.begin(), found.end(), *cell) != found.end()) return std::nullopt;
      found.push_back(*cell);
    }
    return found;
  }

  void shapeDropped(int slot) {
    ShelfShape& sh = shelf[slot - 1];
    const std::string anim = "shape_" + std::to_string(slot);
    cancel_transition(anim);
    auto found = checkValidPlacement(sh);
    if (!found) {
      minigame_parts::sound("back_1010");
      add_transition(anim, sh.group,
                     glide(200, {{"x", sh.origX}, {"y", sh.origY}, {"xScale", kShelfScale}, {"yScale", kShelfScale}}));
      return;
    }
    sh.drag_area->isHitTestable = false;
    sh.placed = true;
    --shapes_left;
    if (auto* u = iface()) u->register_move();
    minigame_parts::sound("place_1010");
    // Mended: the cells are taken now, so that a second shape dropped while
    // these blocks glide cannot land on them too; each shows its colour as
    // its block arrives.
    for (int k : *found) board.set(k, sh.colour);
    // Shared by the blocks' separate glides; the one that brings it to 0 removes the group and
    // goes on to the rows. Each shape has at least one block, so the count starts above 0.
    auto remaining = std::make_shared<int>(static_cast<int>(found->size()));
    std::weak_ptr<Game1010> w = weak();
    NodePtr group = sh.group;
    for (std::size_t i = 0; i < found->size(); ++i) {
      const int k = (*found)[i];
      // The block moves inside its group, so the cell's centre is converted to the group's own
      // coordinates. found[i] belongs to tiles[i], as checkValidPlacement filled it in that order.
      auto dest = group->content_to_local(geo.cell_x(column_of(k)), geo.cell_y(row_of(k)));
      auto p = glide(100, {{"x", dest.x}, {"y", dest.y}}, false);
      p.on_complete = [w, k, remaining, group](const auto&) {
        auto g = w.lock();
        if (!g) return;
        g->tint_cell(k);
        if (--*remaining == 0) {
          group->remove_self();
          g->checkForRows();
        }
      };
      add_transition("block_" + std::to_string(++serial), sh.tiles[i], p);
    }
  }

  // Empties the cells with vanishing copies; `then` runs when they are gone.
  void vanish(const std::vector<int>& ks, bool coloured, std::function<void()> then) {
    auto remaining = std::make_shared<int>(static_cast<int>(ks.size()));
    std::weak_ptr<Game1010> w = weak();
    for (int k : ks) {
      auto copy = display::new_image(layer("game").get(), std::string(kFolder) + "tile.png", geo.s, geo.s);
      copy->x = cells[k - 1]->x;
      copy->y = cells[k - 1]->y;
      // The colour has to be copied before tint_cell repaints the cell as empty. The board is
      // freed at once, and what shrinks for 200 ms is only this copy.
      if (coloured) copy->tint = cells[k - 1]->tint;
      board.set(k, 0);
      tint_cell(k);
      auto p = glide(200, {{"xScale", 0.01}, {"yScale", 0.01}, {"alpha", 0}}, false);
      std::weak_ptr<display::Node> wc = copy;
      p.on_complete = [w, wc, remaining, then](const auto&) {
        if (auto c = wc.lock()) c->remove_self();
        if (--*remaining == 0 && w.lock()) then();
      };
      add_transition("vanish_" + std::to_string(++serial), copy, p);
    }
    // With no cells there is no transition to count down, so the next step is run directly.
    if (ks.empty()) then();
  }

  void checkForRows() {
    input_allowed = false;
    auto full = board.full_lines();
    if (full.empty()) return checkForShapes();
    // Scored before the cells are emptied: a single full row brings 12 x 12 = 144 points.
    updateScore(kPointsPerCell * static_cast<int>(full.size()));
    minigame_parts::sound("score_1010");
    std::weak_ptr<Game1010> w = weak();
    vanish(full, true, [w] {
      if (auto g = w.lock()) g->checkForShapes();
    });
  }

  void updateScore(int points) {
    score += points;
    if (auto* u = iface()) u->set_score_text(score);
  }

  void checkForShapes() {
    if (ended) return;
    // A used-up shelf is dealt anew, and that deal does its own fit test. Otherwise the shapes
    // that remain are tested, and a failure ends the life.
    if (shapes_left == 0) return createShapes(false);
    if (checkForMoves(true)) input_allowed = true;
  }

  // A toggle, so callers that need a certain state check paused first.
  void pause_callback() {
    paused = !paused;
    paused ? particles::freeze() : particles::wake();
    // Forgets the last frame time, so the snowman does not jump ahead by the length of the pause.
    if (!paused) last_frame.reset();
    pause(paused);
    // The short glides of shapes and cells finish under the pause popup, so
    // the board stands settled when play goes on.
    if (paused && transitions)
      for (auto& [name, h] : *transitions)
        if (name.rfind("shape_", 0) == 0 || name.rfind("block_", 0) == 0 || name.rfind("vanish_", 0) == 0) h.resume();
  }

  void death_callback(const nlohmann::json& = nullptr) {
    input_allowed = false;
    ended = true;
    auto* u = iface();
    if (u) u->disable_pause(true);
    if (!paused) pause_callback();
    std::weak_ptr<Game1010> w = weak();
    // Mended: the game object stands paused here, so a timer of its own would never fire.
    platform::anim::timers().perform_with_delay(850, [w](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // The pause above froze the particles; they move again before the end of the life is
      // reported.
      particles::wake();
      if (auto* u2 = g->iface()) u2->death_controller(false);
    });
  }

  void continue_callback() {
    if (auto* u = iface()) u->disable_pause(false);
    input_allowed = true;
    // Has to be cleared before the new deal, because checkForMoves answers no while the round is
    // ended and each set would be rejected.
    ended = false;
    if (paused) pause_callback();
    std::vector<int> top;
    // Cells 1 to 48 are the top four rows. vanish empties them on the board at once, so the single
    // blocks dealt below are sure to fit.
    for (int k = 1; k <= 4 * kSide; ++k) top.push_back(k);
    std::weak_ptr<Game1010> w = weak();
    vanish(top, false, [w] {
      if (auto g = w.lock()) g->checkForShapes();
    });
    createShapes(true);
  }

  // --- snowman and snow ---
  void load_snowman() {
    const std::string folder = std::string(kFolder) + "snowman/";
    std::string module = folder + "snowman_skeleton";
    // The reader takes a module name, so the slashes of the folder path become dots.
    std::replace(module.begin(), module.end(), '/', '.');
    sk::SkeletonJson reader(0.25f);
    auto data = reader.readSkeletonDataModule(module);
    // Without its skeleton the round runs on with no snowman, and no frame listener is added.
    if (!data) {
      platform::log::debug("MINIGAME-1010", "the snowman's skeleton could not be read: " + module);
      return;
    }
    snowman = std::make_shared<sk::Skeleton>(data);
    snowman->images_dir = folder;
    auto grp = snowman->group();
    grp->name = "snowman";
    const auto& m = display::stage().metrics();
    grp->x = (m.screenOriginX + geo.cell_x(1)) / 2 - 9;
    grp->y = geo.content_height / 2 + 120;
    grp->xScale = grp->yScale = 0.65f;
    layer("snowman")->insert(grp);
    snowman_state = std::make_shared<sk::AnimationState>(std::make_shared<sk::AnimationStateData>(data));
    std::weak_ptr<Game1010> w = weak();
    // Only sets a flag. snowman_frame picks the next animation itself, after the update has
    // returned, instead of changing it from inside the callback.
    snowman_state->onComplete = [w](int, int) {
      if (auto g = w.lock()) g->snowman_next = true;
    };
    snowman_state->setAnimationByName(0, "anim1", true);
    snowman_state->apply(*snowman);
    snowman->updateWorldTransform();
    frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json& e) {
      if (auto g = w.lock()) g->snowman_frame(e.value("time", 0.0));
      return false;
    });
  }

  void snowman_frame(double now) {
    if (paused || !snowman) return;
    // Seconds since the last frame; 0 on the first one and after a pause, and not below 0 if the
    // clock steps back.
    const double dt = last_frame ? std::max(0.0, now - *last_frame) / 1000 : 0;
    last_frame = now;
    snowman_state->update(static_cast<float>(dt));
    if (snowman_next) {
      snowman_next = false;
      snowman_state->setAnimationByName(0, "anim" + std::to_string(random_int(1, 9)), false);
    }
    snowman_state->apply(*snowman);
    snowman->updateWorldTransform();
  }

  void start_particles() {
    const auto& m = display::stage().metrics();
    // The particle type is registered under a name and found again by later rounds, so it is
    // created just once.
    if (!particles::find_type("SnowParticles")) {
      particles::TypeSettings s;
      s.images = {std::string(kFolder) + "10_particle_1.png", std::string(kFolder) + "10_particle_2.png"};
      s.imageWidth = s.imageHeight = 15;
      s.velocityStart = 3;
      s.velocityVariation = 7;
      s.directionVariation = 45;
      s.alphaStart = 0;
      s.fadeInSpeed = 2;
      s.fadeOutSpeed = -1;
      s.fadeOutDelay = 10000;
      s.scaleStart = 0.2f;
      s.scaleVariation = 0.9f;
      s.weight = 0.005f;
      s.rotationChange = 30;
      s.emissionShape = particles::Shape::Line;
      s.emissionRadius = 240;
      s.killOutsideScreen = false;
      s.lifeTime = 12000;
      s.rotationWithEmitter = false;
      particles::create_type("SnowParticles", std::move(s));
    }
    auto em = particles::create_emitter("SnowEmmiter", m.contentWidth / 2, m.screenOriginY - 10, 180, false, true);
    if (!em) return;
    layer("snowman")->insert(em);
    em->attach("SnowParticles", 2, 1000);
    em->start();
  }

  void build() {
    const auto& m = display::stage().metrics();
    geo = Geometry::for_screen(m.contentWidth, m.contentHeight, m.actualContentHeight - m.safe.top - m.safe.bottom);
    for (const char* l : {"snowman", "back", "game", "front", "effects", "interface"}) add_layer(l);
    auto bg = display::new_image(layer("snowman").get(), std::string(kFolder) + "10_bg.png", m.actualContentWidth, 360);
    bg->name = "background_1010";
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    bg->xScale = -1;
    createGrid();
    auto bar = display::new_image(layer("snowman").get(), std::string(kFolder) + "10_bar.png", 70, 283);
    bar->name = "shelf_1010";
    bar->x = geo.cell_x(kSide) + 63.5f;
    bar->y = m.contentHeight / 2 + 22;
    createShapes(false);
    load_snowman();
    start_particles();
  }

  void teardown() {
    // The listener sits on the shared event bus and not on this object, so it has to be taken off
    // by hand; 0 means none was added.
    if (frame_listener) platform::input::bus().remove(frame_listener);
    frame_listener = 0;
    particles::delete_emitter("SnowEmmiter");
    for (auto& sh : shelf) remove_shape(sh);
    snowman_state.reset();
    snowman.reset();
  }
};

// Gives null for no object or one of another kind, which the accessors below turn into their
// default answers.
std::shared_ptr<Game1010> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<Game1010>(g); }

}  // namespace

lib_object::ObjectPtr new_1010_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return minigame_scene_template::make_game<Game1010>("minigame_1010", std::move(ui));
}

// Points into the game object, so it is good only while that lives. Changes made through it do not
// repaint the cells until redraw is called.
Board* board_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? &g->board : nullptr;
}
int score_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? g->score : 0;
}
std::array<int, 3> shelf_of(const lib_object::ObjectPtr& game) {
  std::array<int, 3> out{};
  if (auto g = as_game(game))
    for (int i = 0; i < 3; ++i) out[i] = g->shelf[i].group && !g->shelf[i].placed ? g->shelf[i].entry : 0;
  return out;
}
void deal(const lib_object::ObjectPtr& game, const std::array<int, 3>& entries) {
  if (auto g = as_game(game)) g->createShapes(false, &entries);
}
void redraw(const lib_object::ObjectPtr& game) {
  if (auto g = as_game(game))
    for (int k = 1; k <= kCells; ++k) g->tint_cell(k);
}

void register_scene() {
  minigame_scene_template::register_game<Game1010>("minigame_1010", [](minigame_scene_template::UiFn ui) {
    return minigame_scene_template::make_game<Game1010>("minigame_1010", std::move(ui));
  });
}

}  // namespace minigame_1010
