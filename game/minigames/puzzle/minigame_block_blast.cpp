// Block blast's scene: the board, shelf and shapes that show the rules'
// state, dragging with the lift, the preview, placing and snapping back,
// the effects of a clear, the deal and continue animations, pause and end.
#include "game/minigames/puzzle/minigame_block_blast.hpp"

#include <cmath>

#include "game/core/config.hpp"
#include "game/display/lib_easings.hpp"
#include "game/display/osd.hpp"
#include "game/effects/lib_particles.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/particles/particles.hpp"

namespace minigame_block_blast {

namespace display = platform::display;
namespace anim = platform::anim;
namespace particles = platform::particles;
using display::NodePtr;
using Json = nlohmann::json;

namespace {

constexpr const char* kFolder = dirs_def::block_blast;
// Blocks are laid out at board size; the shape's group is scaled by this on the shelf and goes to
// 1 when picked up.
constexpr float kShelfScale = 0.65f;
// How far a held shape ends up from where the finger alone would put it, in content units: 40 to
// the left and 20 up. follow() brings it in gradually.
constexpr float kLiftX = -40, kLiftY = -20;
// Mended: the shelf's slots stand 90 apart about a point 20 below the centre;
// 100 apart about the centre put the top shape (up to four blocks tall) under
// the top bar's score and coin counters, which share its column.
constexpr float kShelfY = 20, kSlotGap = 90;
// Slots count from 1: slots 1, 2 and 3 stand at -90, 0 and 90.
float shelf_slot_y(int slot) { return (slot - 2) * kSlotGap; }

std::string img(const std::string& name) { return std::string(kFolder) + name; }
// colour_rgb gives channels from 0 to 255, while a display tint runs from 0 to 1.
display::Color tint_of(int id) {
  auto c = colour_rgb(id);
  return {c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, 1};
}
// The row passed here is a dummy: a column's x is taken to be the same in each row, as a row's y
// is in each column below.
float cell_x(int col) { return get_coords(1, col).first; }
float cell_y(int row) { return get_coords(row, 1).second; }

// Without an easing name the field is left as TransitionParams sets it, so the library's own
// default applies.
anim::TransitionParams tp(double ms, std::vector<std::pair<std::string, double>> props, const char* easing = nullptr) {
  anim::TransitionParams p;
  p.time = ms;
  if (easing) p.easing = std::string(easing);
  p.props = std::move(props);
  return p;
}

// The display side of one dealt shape, from the deal until it has landed or is replaced.
// BlastGame::shapes owns it; timers and touch listeners reach it by weak pointer or by slot
// number, while the landing transition holds it until land() has run.
struct ShapeView {
  Dealt d;
  NodePtr group, touch, glow, lift;
  // The blocks' soft shadows, one per block, drawn beneath all of them; a
  // layer of the shape rather than a child of each block, so a block's bounds
  // stay those of its brick.
  NodePtr shadows;
  std::vector<NodePtr> blocks;  // in the entry's block order (anchor first)
  // The see-through preview blocks on the board, in the same order as blocks. draw() makes them
  // when first needed and then just moves or hides them.
  std::vector<NodePtr> ghosts;
  float slot_x = 0, slot_y = 0;  // content position at the slot
  // The anchor cell of the preview now drawn, empty when there is none; check_can_place() redraws
  // when it changes.
  std::optional<Offset> last_pos;
  // disabled is set once the shape is let go over a fitting cell and is not taken back; focused is
  // true while a finger holds the shape.
  bool disabled = false, focused = false;
  // The finger's travel since the touch began, not its position.
  float touch_x = 0, touch_y = 0;
};

// The scene's display object. rules holds the true state of the game; the nodes here follow it,
// and each change of the board goes through rules before effects are chosen. Timers and
// transitions do the later steps, so a callback must expect that the game or the shape is gone.
class BlastGame : public lib_object::DisplayObject {
 public:
  minigame_scene_template::MinigameScene* scene = nullptr;
  Rules rules;
  // shade_move and line_show are true while their sound was played a moment ago and must not be
  // repeated yet.
  bool paused = false, input_lock = false, first_deal = true, shade_move = false, line_show = false;
  // field holds field_back (board and shelf) and, above it, field_front, where a dragged shape
  // goes so that it is drawn over both.
  NodePtr field, field_back, field_front, board, board_back, board_middle, board_front, shelf;
  // The resting place of the field, about which the shake jolts it and to which it returns.
  float field_home_x = 0, field_home_y = 0;
  std::array<NodePtr, kSide * kSide> cells{};  // placed blocks
  // Nodes waiting for reuse. Pooled blocks have no parent; pooled circles stay in board_front,
  // hidden.
  std::vector<NodePtr> saved_blocks, circles;
  std::vector<std::shared_ptr<ShapeView>> shapes;
  // Blocks recoloured by the current preview. A block where a completed row and column cross is
  // listed twice, which reset_highlights() tolerates.
  std::vector<NodePtr> highlighted;
  // Never drawn: its x is just the number that the shake's transition runs on.
  NodePtr shake_node;
  int serial = 0;

  minigame_lib_ui::MinigameUI* ui() { return scene ? scene->minigame_ui.get() : nullptr; }
  // Callbacks capture this instead of a shared pointer, so a pending timer neither keeps the game
  // alive nor touches a destroyed one.
  std::weak_ptr<BlastGame> weak() { return std::static_pointer_cast<BlastGame>(shared_from_this()); }
  // Timers and transitions are keyed by name, and a second one under the same name replaces the
  // first. Effects that may overlap take a fresh name here; those that should replace each other
  // use a fixed one.
  std::string next_name(const char* what) { return std::string(what) + "_" + std::to_string(++serial); }
  // Rows and columns count from 1 and are stored row by row: (1, 1) is index 0 and (2, 1) is index
  // kSide. There is no range check.
  NodePtr& cell(int r, int c) { return cells[(r - 1) * kSide + c - 1]; }

  // --- blocks and their pool ---
  void set_color(const NodePtr& block, int id) {
    // color_id is the colour shown now, which a preview may change; base_color, set in
    // get_block(), is the block's own and is what highlight() goes back to.
    block->fields["color_id"] = id;
    if (auto im = std::dynamic_pointer_cast<display::Image>(block->find("brick")))
      im->set_texture(get_texture(img("brick" + std::to_string(id) + ".png")));
  }
  // Takes a block from the pool or makes one, and hands it over without a parent: the caller must
  // insert it and place it.
  NodePtr get_block(int id) {
    NodePtr b;
    if (!saved_blocks.empty()) {
      b = saved_blocks.back();
      saved_blocks.pop_back();
    } else {
      b = display::new_group(nullptr);
      b->remove_self();
      auto im = std::make_shared<display::Image>(get_texture(img("brick1.png")), kCell, kCell);
      im->name = "brick";
      display::adopt(b.get(), im);
    }
    b->name = "block";
    // A pooled block may have been a ghost at alpha 0.3, or come from a fall turned and shrunk to
    // 0.7, so what those effects change is put back here.
    b->isVisible = true;
    b->alpha = 1;
    b->xScale = b->yScale = 1;
    b->rotation = 0;
    set_color(b, id);
    b->fields["base_color"] = id;
    return b;
  }
  // A block goes back to the pool with its overlay, which is a pooled block too.
  void save_block(const NodePtr& b) {
    // The overlay comes off first, or the block's next user would get it with the old overlay
    // still on top.
    if (auto o = b->find("overlay")) {
      o->remove_self();
      saved_blocks.push_back(o);
    }
    b->remove_self();
    saved_blocks.push_back(b);
  }
  // The shadows under a shape's blocks while it sits on the shelf.
  void show_shape_shadow(const ShapeView& s, bool on) {
    if (!s.shadows) return;
    // One name per slot, so picking a shape up during the fade-in turns the same fade round
    // instead of running two against each other.
    add_transition("shadow_" + std::to_string(s.d.slot), s.shadows, tp(150, {{"alpha", on ? 1 : 0}}));
  }
  // The overlay of a block on a line the preview completes.
  void highlight(const NodePtr& b, bool on, int colour) {
    auto o = b->find("overlay");
    if (!on) {
      if (o) {
        o->remove_self();
        saved_blocks.push_back(o);
      }
      set_color(b, b->fields.value("base_color", 1));
      return;
    }
    // A second highlight, as where a row and a column cross, recolours the overlay already there,
    // so the later call decides the colour.
    if (!o) {
      o = get_block(colour);
      o->name = "overlay";
      display::adopt(b.get(), o);
    } else {
      set_color(o, colour);
    }
    // pop() reads color_id for its circle and particles, so a cleared block bursts in the colour
    // the preview gave it.
    b->fields["color_id"] = colour;
  }

  // --- board ---
  void build_board() {
    // The three child groups fix the drawing order: grid at the back, blocks and ghosts in the
    // middle, glows, circles and score texts in front.
    board = display::new_group(field_back.get());
    board->name = "block_blast_board";
    board->x = -50;
    board_back = display::new_group(board.get());
    board_middle = display::new_group(board.get());
    board_front = display::new_group(board.get());
    auto grid = display::new_image(board_back.get(), img("grid_multiply.png"), 282, 282);
    grid->name = "grid_multiply";
    grid->blend = display::BlendMode::Multiply;
    // Each line number gets six glow images up front, three for the row and three for the column,
    // kept hidden in items under key and number, such as glow_over_row_3. A preview then just
    // switches visibility. The column's tint reuses the row's picture turned by 90 degrees; the
    // other column images are upright already.
    for (int n = 1; n <= kSide; ++n) {
      struct Band {
        std::string key, image;
        float w, h, rot, alpha;
        bool row, add;
      } bands[] = {
          {"glow_under_row_", "glow_tint.png", 310, 65, 0, 1, true, false},
          {"glow_over_rainbow_row_", "glow_rainbow_horizontal.png", 310, 65, 0, 1, true, false},
          {"glow_over_row_", "glow_white_horizontal.png", 310, 65, 0, 0.5f, true, true},
          {"glow_under_col_", "glow_tint.png", 310, 65, 90, 1, false, false},
          {"glow_over_rainbow_col_", "glow_rainbow_vertical.png", 65, 310, 0, 1, false, false},
          {"glow_over_col_", "glow_white_vertical.png", 65, 310, 0, 0.5f, false, true},
      };
      for (const auto& b : bands) {
        auto g = display::new_image(board_front.get(), img(b.image), b.w, b.h);
        g->name = b.key + std::to_string(n);
        g->rotation = b.rot;
        g->alpha = b.alpha;
        if (b.add) g->blend = display::BlendMode::Add;
        if (b.row) g->y = cell_y(n);
        else g->x = cell_x(n);
        g->isVisible = false;
        (*items)[g->name] = g;
      }
    }
  }
  // key is one of the six prefixes from build_board(), with its trailing underscore, and n runs
  // from 1 to kSide.
  NodePtr band(const std::string& key, int n) { return items->at(key + std::to_string(n)); }
  void hide_all_glows() {
    for (int n = 1; n <= kSide; ++n)
      for (const char* k : {"glow_under_row_", "glow_over_rainbow_row_", "glow_over_row_", "glow_under_col_",
                            "glow_over_rainbow_col_", "glow_over_col_"})
        band(k, n)->isVisible = false;
  }
  // Exactly one of row and col must hold a value: row wins if both do, and with neither *col would
  // read an empty optional. The rainbow band takes the place of the tinted one, while the white
  // band shows in both cases.
  void set_grid_glow(std::optional<int> row, std::optional<int> col, int colour, bool rainbow) {
    const bool is_row = row.has_value();
    const int n = is_row ? *row : *col;
    const std::string s = is_row ? "row_" : "col_";
    if (rainbow) {
      band("glow_over_rainbow_" + s, n)->isVisible = true;
    } else {
      auto u = band("glow_under_" + s, n);
      u->tint = tint_of(colour);
      u->isVisible = true;
    }
    band("glow_over_" + s, n)->isVisible = true;
  }
  // Withdraws what draw() lit. It must run before other lines are lit, as nothing else gives the
  // overlays of an abandoned preview back.
  void reset_highlights() {
    for (auto& b : highlighted) highlight(b, false, 0);
    highlighted.clear();
    hide_all_glows();
  }

  // --- glow circles and texts ---
  void pop_circle(float x, float y, display::Color tint) {
    NodePtr c;
    if (!circles.empty()) {
      c = circles.back();
      circles.pop_back();
      board_front->insert(c);
    } else {
      c = display::new_image(board_front.get(), img("circle_glow.png"), 61, 61);
      c->name = "circle_glow";
    }
    c->x = x;
    c->y = y;
    c->tint = tint;
    c->alpha = 1;
    c->isVisible = true;
    c->xScale = c->yScale = 0.01f;
    add_transition(next_name("circle"), c, tp(500, {{"xScale", 1.3}, {"yScale", 1.3}}, "inOutQuad"));
    auto fade = tp(200, {{"alpha", 0}});
    // The fade starts at 300 ms and lasts 200, so it ends with the 500 ms growth, and the circle
    // returns to the pool when neither is running.
    fade.delay = 300;
    std::weak_ptr<BlastGame> w = weak();
    fade.on_complete = [w, c](const auto&) {
      c->alpha = 1;
      c->isVisible = false;
      if (auto g = w.lock()) g->circles.push_back(c);
    };
    add_transition(next_name("circle_fade"), c, fade);
  }
  // The text lives for 500 ms: it rises from 5 below y to 5 above it, grows during the first 100
  // ms and shrinks during the last 100, after which the node is removed.
  void score_text(const std::string& s, float x, float y, float scale) {
    auto t = display::new_text(board_front.get(), s, x, y + 5, "SourceSansPro-Bold", 25);
    t->name = "score_popup";
    t->xScale = t->yScale = 0.01f;
    add_transition(next_name("text_rise"), t, tp(500, {{"y", y - 5}}));
    add_transition(next_name("text_grow"), t, tp(100, {{"xScale", scale}, {"yScale", scale}}, "inSine"));
    auto shrink = tp(100, {{"xScale", 0.01}, {"yScale", 0.01}}, "outSine");
    shrink.delay = 400;
    std::weak_ptr<display::Node> wt = t;
    shrink.on_complete = [wt](const auto&) {
      if (auto n = wt.lock()) n->remove_self();
    };
    add_transition(next_name("text_shrink"), t, shrink);
  }
  // Puts a "5" on each crossing of a cleared row and column, so two rows and one column give two,
  // then the line points at the middle of the cleared lines.
  void show_scores(const Board::Lines& lines, int line_points) {
    for (int r : lines.rows)
      for (int c : lines.cols) score_text("5", cell_x(c), cell_y(r), 1);
    float mx = 0, my = 0;
    // Averages the lines' positions. A direction without lines keeps 0, the board's centre, and
    // its loop never divides: with row 3 alone the text stands mid-row at (0, cell_y(3)).
    for (int c : lines.cols) mx += cell_x(c) / lines.cols.size();
    for (int r : lines.rows) my += cell_y(r) / lines.rows.size();
    std::weak_ptr<BlastGame> w = weak();
    // One pending line-points text for the board: a clear within the half
    // second replaces the earlier one's.
    add_timer("line_points", 500, [w, mx, my, line_points](anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      minigame_parts::sound("block_points_sound");
      g->score_text(std::to_string(line_points), mx, my, 1.5f);
      g->pop_circle(mx, my, {1, 1, 1, 1});
    });
  }
  // Draws the text twice: first a black copy one unit right and down, then the white one over it.
  // The shadow fades in half the time and travels its own distance.
  void floating_text(const std::string& s, float y, float size, float rise, float shadow_rise) {
    const auto& m = display::stage().metrics();
    osd::Params shadow;
    shadow.text = s;
    shadow.size = size;
    shadow.x = m.contentWidth / 2 + 1;
    shadow.y = y + 1;
    shadow.color = {0, 0, 0};
    shadow.fadeout_delay = 300;
    shadow.fadeout_time = 125;
    shadow.distance = shadow_rise;
    shadow.font = minigame_parts::font();
    shadow.group = (*layers)["interface"];
    osd::show(shadow);
    osd::Params p = shadow;
    p.x -= 1;
    p.y -= 1;
    p.color = {1, 1, 1};
    p.fadeout_time = 250;
    p.distance = rise;
    osd::show(p);
  }
  void show_combo_text(int combo) {
    // The first clear of a run has combo 1 and gets no text; the text starts with the second.
    if (combo <= 1) return;
    minigame_parts::sound("block_combo_sound");
    floating_text(std::to_string(combo) + minigame_parts::text("mng_combo"), display::stage().metrics().contentHeight / 2,
                  25, 20, 16.875f);
  }
  void show_highscore_text() {
    minigame_parts::sound("block_new_hiscore_sound");
    floating_text(minigame_parts::text("mng_new_hiscore"), display::stage().metrics().contentHeight / 2 - 100, 30, 20,
                  15.5f);
  }

  // --- shake ---
  void start_shake() {
    std::weak_ptr<BlastGame> w = weak();
    if (!shake_node) {
      shake_node = display::new_group(nullptr);
      shake_node->remove_self();
    }
    shake_node->x = 3;
    anim::TransitionParams p;
    p.time = 600;
    p.props = {{"x", 0}};
    // The transition takes shake_node's x from 3 to 0, and the easing wrapper calls back as it
    // goes. Each call sets the field to its home plus a random step times the intensity, so the
    // jolts do not add up.
    p.easing = lib_easings::withEnterFrame(
        [w](double intensity) {
          auto g = w.lock();
          if (!g) return;
          g->field->x = g->field_home_x + minigame_lib_ui::random_int(-1, 1) * static_cast<float>(intensity);
          g->field->y = g->field_home_y + minigame_lib_ui::random_int(-1, 1) * static_cast<float>(intensity);
        },
        anim::Easing{});
    // Mended: y goes home with x, or the last frame's jolt would stay on the field.
    p.on_complete = [w](const auto&) {
      if (auto g = w.lock()) g->field->x = g->field_home_x, g->field->y = g->field_home_y;
    };
    add_transition("shake", shake_node, p);
  }

  // --- shapes ---
  std::shared_ptr<ShapeView> view_of(int slot) {
    for (auto& s : shapes)
      if (s->d.slot == slot && !s->disabled) return s;
    return nullptr;
  }
  // Hands the blocks to the pool before the group goes. After a landing s->blocks is already
  // empty, so just the ghosts are returned and the blocks on the board stay put.
  void remove_shape(const std::shared_ptr<ShapeView>& s) {
    for (auto& b : s->blocks) save_block(b);
    for (auto& b : s->ghosts) save_block(b);
    s->blocks.clear();
    s->ghosts.clear();
    if (s->group) s->group->remove_self();
    shapes.erase(std::remove(shapes.begin(), shapes.end(), s), shapes.end());
  }
  // Builds the nodes of one shape in its slot. With immediate it stands there at once; otherwise
  // it is hidden and a timer brings it in with a glow.
  void make_shape(const Dealt& d, bool immediate) {
    auto s = std::make_shared<ShapeView>();
    s->d = d;
    const Entry& e = entry(d.entry);
    s->group = display::new_group(shelf.get());
    s->group->name = "shape_" + std::to_string(d.slot);
    s->group->fields["entry"] = d.entry;
    s->group->y = shelf_slot_y(d.slot);
    s->glow = display::new_image(s->group.get(), std::string(dirs_def::notifications) + "notification_glow.png", 150, 150);
    s->glow->name = "shape_glow";
    s->glow->blend = display::BlendMode::Add;
    s->glow->alpha = 0.5f;
    s->glow->isVisible = false;
    auto pulse = tp(2000, {{"alpha", 0.4}}, "continuousLoop");
    pulse.iterations = 0;
    add_transition(next_name("glow_pulse"), s->glow, pulse);
    auto spin = tp(15000, {{"rotation", 360}});
    spin.iterations = 0;
    add_transition(next_name("glow_spin"), s->glow, spin);
    s->shadows = display::new_group(s->group.get());
    s->shadows->name = "block_shadows";
    s->shadows->alpha = 0;
    for (const auto& b : e.blocks) {
      auto block = get_block(d.color_id);
      s->group->insert(block);
      // Centres the shape on its group: in a shape three columns wide, column indexes 0, 1 and 2
      // come to -1, 0 and 1 cells.
      block->x = (e.anchor_col + b.col + 0.5f - e.cols / 2.f) * kCell;
      block->y = (e.anchor_row + b.row + 0.5f - e.rows / 2.f) * kCell;
      s->blocks.push_back(block);
      auto sh = std::make_shared<display::Image>(get_texture(img("brick_shadow.png")), 55, 55);
      sh->name = "brick_shadow";
      sh->blend = display::BlendMode::Multiply;
      sh->alpha = 0.5f;
      sh->x = block->x;
      sh->y = block->y;
      display::adopt(s->shadows.get(), sh);
    }
    show_shape_shadow(*s, true);
    // An unseen touch area that covers the gaps between blocks. It scales with the group, so its
    // 100 units are 65 on the shelf.
    s->touch = display::new_rect(s->group.get(), 0, 0, 100, 100);
    s->touch->name = "shape_touch_" + std::to_string(d.slot);
    s->touch->isVisible = false;
    s->touch->isHitTestable = true;
    std::weak_ptr<BlastGame> w = weak();
    // The shape owns the touch node and the node owns its listener, so a shared pointer in the
    // listener would keep all three alive for good.
    std::weak_ptr<ShapeView> ws = s;
    s->touch->add_touch_listener([w, ws](const display::TouchEvent& ev) {
      auto g = w.lock();
      auto sv = ws.lock();
      if (g && sv) g->touch_shape(*sv, ev);
      return true;
    });
    s->group->xScale = s->group->yScale = kShelfScale;
    // The slot is remembered in content coordinates because a drag moves the group to field_front,
    // where its shelf coordinates mean nothing.
    auto p = s->group->parent()->local_to_content(s->group->x, s->group->y);
    s->slot_x = p.x;
    s->slot_y = p.y;
    shapes.push_back(s);
    if (immediate) return;
    s->group->isVisible = false;
    std::weak_ptr<ShapeView> ws2 = s;
    // The shapes come in one after another: slots 1, 2 and 3 after 50, 100 and 150 ms. The shape
    // may have been removed by then, hence the checks.
    add_timer(next_name("show_shape"), d.slot * 50.0, [w, ws2](anim::TimerEvent&) {
      auto g = w.lock();
      auto sv = ws2.lock();
      if (!g || !sv || !sv->group) return;
      sv->group->isVisible = true;
      sv->group->xScale = sv->group->yScale = 0.01f;
      g->add_transition(g->next_name("shape_in"), sv->group,
                        tp(150, {{"xScale", kShelfScale}, {"yScale", kShelfScale}}, "inOutSine"));
      auto glow = sv->glow;
      glow->isVisible = true;
      glow->tint = tint_of(sv->d.color_id);
      glow->xScale = glow->yScale = 0.01f;
      auto grow = tp(300, {{"xScale", 1}, {"yScale", 1}}, "inOutSine");
      // The glow grows for 300 ms, waits 200 and fades for 300, and then gets its resting alpha
      // back while hidden.
      grow.on_complete = [w, glow](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        auto hide = tp(300, {{"alpha", 0}, {"xScale", 0.2}, {"yScale", 0.2}}, "inOutSine");
        hide.delay = 200;
        hide.on_complete = [glow](const auto&) {
          glow->isVisible = false;
          glow->alpha = 0.5f;
        };
        g2->add_transition(g2->next_name("glow_hide"), glow, hide);
      };
      g->add_transition(g->next_name("glow_grow"), glow, grow);
    });
  }
  void on_deal(const std::vector<Dealt>& deal, bool accepted, bool immediate) {
    // The deal that ends the round (the eleventh in a row) shows too: after a
    // continue its shapes are the ones to play. Mended: it used to stay
    // hidden, leaving an empty shelf and no move after the continue.
    if (!accepted && !rules.ended) return;
    // Runs over a copy, as remove_shape() erases from shapes. Disabled shapes are left alone: they
    // are still landing, and land() removes them.
    for (auto& s : std::vector<std::shared_ptr<ShapeView>>(shapes))
      if (!s->disabled) remove_shape(s);
    // The first deal of a scene appears without animation or sound.
    for (const auto& d : deal) make_shape(d, immediate || first_deal);
    if (accepted && !immediate && !first_deal) minigame_parts::sound("block_new_blocks");
    first_deal = false;
  }

  // The shape's position from the finger and the lift offset.
  void follow(ShapeView& s) {
    const float lift = s.lift ? s.lift->x : 0;
    auto p = field_front->content_to_local(s.slot_x + s.touch_x + kLiftX * lift, s.slot_y + s.touch_y + kLiftY * lift);
    s.group->x = p.x;
    s.group->y = p.y;
  }

  // One drag from start to end: "began" lifts the shape off the shelf, "moved" follows the finger
  // and updates the preview, and "ended" or "cancelled" places it or sends it back. A cancelled
  // touch over a fitting cell places the shape too.
  void touch_shape(ShapeView& s, const display::TouchEvent& e) {
    // Mended: a paused game takes no drag, as its lift and snap-back stand still.
    if (s.disabled || input_lock || paused) return;
    if (e.phase == "began") {
      // Ties this finger to the shape, so its later events arrive here even when it leaves the
      // touch area.
      platform::input::set_focus(s.touch, e.id);
      s.focused = true;
      s.touch_x = s.touch_y = 0;
      // A shape caught on its way home must lose that transition, or its end would put the shape
      // back on the shelf while it is held.
      cancel_transition("snap_" + std::to_string(s.d.slot));
      add_transition("scale_" + std::to_string(s.d.slot), s.group, tp(150, {{"xScale", 1}, {"yScale", 1}}, "inOutSine"));
      // The group keeps its shelf coordinates through this insert; the follow() call below gives
      // it the right ones for its new parent.
      field_front->insert(s.group);
      s.glow->isVisible = false;
      if (!s.lift) {
        s.lift = display::new_group(nullptr);
        s.lift->remove_self();
      }
      // The lift node is reused between drags and still holds the last value, so it starts again
      // from 0.
      s.lift->x = 0;
      anim::TransitionParams p;
      p.time = 300;
      p.props = {{"x", 1}};
      std::weak_ptr<BlastGame> w = weak();
      // The frame callback looks the shape up by slot and checks focused, so it stops moving a
      // shape that was dropped, placed or replaced meanwhile.
      const int slot = s.d.slot;
      p.easing = lib_easings::withEnterFrame(
          [w, slot](double) {
            if (auto g = w.lock())
              if (auto sv = g->view_of(slot); sv && sv->focused) g->follow(*sv);
          },
          std::string("inOutSine"));
      add_transition("lift_" + std::to_string(slot), s.lift, p);
      follow(s);
      show_shape_shadow(s, false);
      minigame_parts::sound("block_pickup");
    } else if (!s.focused) {
      // The finger did not begin its touch on this shape while input was allowed.
      return;
    } else if (e.phase == "moved") {
      s.touch_x = e.x - e.xStart;
      s.touch_y = e.y - e.yStart;
      // The preview is computed from the group's position, so the group has to move first.
      follow(s);
      check_can_place(s);
    } else if (e.phase == "ended" || e.phase == "cancelled") {
      s.focused = false;
      platform::input::set_focus(nullptr, e.id);
      // Without this the unfinished lift would run on after the release.
      cancel_transition("lift_" + std::to_string(s.d.slot));
      // Asked afresh because the lift may have moved the shape since the last move event.
      auto target = check_can_place(s);
      for (auto& gh : s.ghosts) gh->isVisible = false;
      if (target) place_on_grid(s, *target);
      else snap_back(s);
    }
  }

  // The anchor block's centre on the board, in cells from its centre.
  std::pair<float, float> anchor_cells(const ShapeView& s) const {
    const auto& a = s.blocks.front();
    auto c = s.group->local_to_content(a->x, a->y);
    auto b = board->content_to_local(c.x, c.y);
    return {b.x / kCell, b.y / kCell};
  }
  // Lists the up to four cells around the anchor that are on the board, nearest first.
  std::vector<Offset> candidates(const ShapeView& s) const {
    auto [ux, uy] = anchor_cells(s);
    // Example: at ux = 0.7, floor(1.2) + 4 = 5, so columns 5 and 6 are tried, with centres 0.5 and
    // 1.5 and distances 0.2 and 0.8.
    const int r0 = static_cast<int>(std::floor(uy + 0.5f)) + 4, c0 = static_cast<int>(std::floor(ux + 0.5f)) + 4;
    std::vector<std::pair<float, Offset>> list;
    for (int r : {r0, r0 + 1})
      for (int c : {c0, c0 + 1}) {
        // Near an edge one of the two lies outside: ux = -3.9 gives columns 0 and 1, and just 1 is
        // kept. Further than a whole cell from the outer centres nothing is left.
        if (r < 1 || r > kSide || c < 1 || c > kSide) continue;
        const float dx = ux - (c - 4.5f), dy = uy - (r - 4.5f);
        list.push_back({dx * dx + dy * dy, {r, c}});
      }
    // Stable, so equal distances keep the order of the loops, lower row and then lower column
    // first.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Offset> out;
    for (auto& [d, o] : list) out.push_back(o);
    return out;
  }

  // Finds the nearest cell where the rules let the shape stand, so it slips to a neighbour when
  // the nearest is taken. It also keeps the preview in step: a new target is drawn, an unchanged
  // one costs nothing, and without a target the preview is cleared.
  std::optional<Offset> check_can_place(ShapeView& s) {
    std::optional<Offset> target;
    for (const auto& c : candidates(s))
      if (rules.board.check_can_place_on_pos(entry(s.d.entry), c)) {
        target = c;
        break;
      }
    if (!target) {
      for (auto& gh : s.ghosts) gh->isVisible = false;
      reset_highlights();
      // Forgotten, so that coming back to the same cell counts as a change and draws the preview
      // again.
      s.last_pos.reset();
      return std::nullopt;
    }
    if (s.last_pos != target) {
      // A quick drag crosses many cells; the flag keeps this sound to one in 100 ms.
      if (!shade_move) {
        minigame_parts::sound("block_shade_move");
        shade_move = true;
        std::weak_ptr<BlastGame> w = weak();
        add_timer("shade_move", 100, [w](anim::TimerEvent&) {
          if (auto g = w.lock()) g->shade_move = false;
        });
      }
      s.last_pos = target;
      draw(s, *target);
      if (auto* u = ui()) u->register_move();
    }
    return target;
  }

  void draw(ShapeView& s, Offset target) {
    const Entry& e = entry(s.d.entry);
    std::vector<Offset> ghost_cells;
    // One bit for each cell the shape would fill, handed to the rules with the list, so lines are
    // judged without changing the board.
    std::uint64_t mask = 0;
    for (std::size_t i = 0; i < e.blocks.size(); ++i) {
      const int r = target.row + e.blocks[i].row, c = target.col + e.blocks[i].col;
      ghost_cells.push_back({r, c});
      mask |= bit(r, c);
      // Ghosts are made during the first preview of the shape; later previews find s.ghosts long
      // enough and just move them.
      if (s.ghosts.size() <= i) {
        auto gh = get_block(s.d.color_id);
        gh->name = "ghost_block";
        gh->alpha = 0.3f;
        board_middle->insert(gh);
        s.ghosts.push_back(gh);
      }
      s.ghosts[i]->x = cell_x(c);
      s.ghosts[i]->y = cell_y(r);
      s.ghosts[i]->isVisible = true;
    }
    // The old preview has to go first, or blocks lit for the last target would stay lit.
    reset_highlights();
    auto lines = rules.board.check_can_pop_with(ghost_cells, mask);
    // From a combo of 4 on, a lit line shows a rainbow: each block of a row takes its column
    // number as colour id, each block of a column its row number.
    const bool rainbow = rules.combo > 3;
    for (int r : lines.rows) {
      set_grid_glow(r, std::nullopt, s.d.color_id, rainbow);
      // Cells that are still empty are skipped; the ghosts stand in for them.
      for (int c = 1; c <= kSide; ++c)
        if (auto& b = cell(r, c)) highlight(b, true, rainbow ? c : s.d.color_id), highlighted.push_back(b);
    }
    for (int c : lines.cols) {
      set_grid_glow(std::nullopt, c, s.d.color_id, rainbow);
      for (int r = 1; r <= kSide; ++r)
        if (auto& b = cell(r, c)) highlight(b, true, rainbow ? r : s.d.color_id), highlighted.push_back(b);
    }
    if (lines.count() > 0 && !line_show) {
      minigame_parts::sound("block_line_show_complete");
      line_show = true;
      std::weak_ptr<BlastGame> w = weak();
      add_timer("line_show", 300, [w](anim::TimerEvent&) {
        if (auto g = w.lock()) g->line_show = false;
      });
    }
  }

  void snap_back(ShapeView& s) {
    const float dx = s.group->x - field_front->content_to_local(s.slot_x, s.slot_y).x,
                dy = s.group->y - field_front->content_to_local(s.slot_x, s.slot_y).y;
    // The time depends on the distance left to travel, measured in field_front's coordinates.
    const double ms = snap_back_ms(std::sqrt(dx * dx + dy * dy));
    const std::string key = std::to_string(s.d.slot);
    add_transition("scale_" + key, s.group, tp(150, {{"xScale", kShelfScale}, {"yScale", kShelfScale}}));
    auto home = field_front->content_to_local(s.slot_x, s.slot_y);
    auto p = tp(ms, {{"x", home.x}, {"y", home.y}}, "inOutSine");
    std::weak_ptr<BlastGame> w = weak();
    const int slot = s.d.slot;
    // The shape stays in field_front for the flight. On arrival it goes back to the shelf, where
    // the same spot is x = 0 and the slot's y. If it was placed or replaced meanwhile, view_of()
    // finds nothing or the new shape.
    p.on_complete = [w, slot](const auto&) {
      auto g = w.lock();
      if (!g) return;
      auto sv = g->view_of(slot);
      if (!sv) return;
      minigame_parts::sound("block_letgo");
      g->shelf->insert(sv->group);
      sv->group->x = 0;
      sv->group->y = shelf_slot_y(slot);
      g->show_shape_shadow(*sv, true);
    };
    add_transition("snap_" + key, s.group, p);
    reset_highlights();
    s.last_pos.reset();
  }

  // Takes the shape from the rules' shelf at once, but the board gets it in land(), after a 50 ms
  // slide onto the cells.
  void place_on_grid(ShapeView& s, Offset target) {
    minigame_parts::sound("block_use");
    cancel_transition("scale_" + std::to_string(s.d.slot));
    // The anchor's offset below is in unscaled units, so a shape let go while still growing must
    // be at full size.
    s.group->xScale = s.group->yScale = 1;
    // Set before the rules are told: a deal leaves disabled shapes standing, and touches on this
    // one are ignored from here on.
    s.disabled = true;
    auto dealt = rules.take(s.d.slot);
    // Read before the change of parent and converted back after it, so the shape does not jump.
    auto c = s.group->parent()->local_to_content(s.group->x, s.group->y);
    board->insert(s.group);
    auto l = board->content_to_local(c.x, c.y);
    s.group->x = l.x;
    s.group->y = l.y;
    const auto& a = s.blocks.front();
    // The sum comes down to cell_x(col) - a->x, and likewise for y: the group moves so that its
    // anchor block, not its centre, ends on the target cell.
    auto p = tp(50, {{"x", s.group->x + cell_x(target.col) - (s.group->x + a->x)},
                     {"y", s.group->y + cell_y(target.row) - (s.group->y + a->y)}});
    std::weak_ptr<BlastGame> w = weak();
    // The transition holds the shared pointer, so the view outlives a removal from shapes until
    // land() has finished.
    auto sv = view_of_disabled(s);
    p.on_complete = [w, sv, target, dealt](const auto&) {
      auto g = w.lock();
      if (!g || !sv || !dealt) return;
      g->land(*sv, target, *dealt);
    };
    add_transition(next_name("place"), s.group, p);
  }
  // Finds the shared pointer that owns a view by its address; the disabled flag is not looked at.
  std::shared_ptr<ShapeView> view_of_disabled(const ShapeView& s) {
    for (auto& v : shapes)
      if (v.get() == &s) return v;
    return nullptr;
  }

  // Hands the blocks to the board, lets the rules score the move, and shows what came of it. The
  // blocks must be in cells before pop_rows_cols() runs, as it looks them up there.
  void land(ShapeView& s, Offset target, const Dealt& dealt) {
    const Entry& e = entry(dealt.entry);
    for (std::size_t i = 0; i < e.blocks.size(); ++i) {
      const int r = target.row + e.blocks[i].row, c = target.col + e.blocks[i].col;
      auto b = s.blocks[i];
      board_middle->insert(b);
      b->x = cell_x(c);
      b->y = cell_y(r);
      cell(r, c) = b;
    }
    // The board has these blocks now; left in the list, they would go to the pool in
    // remove_shape() below.
    s.blocks.clear();
    hide_all_glows();
    auto placed = rules.place_shape(dealt, target.row, target.col);
    // Cleared without switching the highlights off: blocks about to pop keep the preview's colour
    // and overlay, and save_block() collects the overlay later.
    highlighted.clear();
    if (placed.lines > 0) {
      show_combo_text(placed.combo);
      show_scores(placed.popped, placed.line_points);
    }
    if (auto* u = ui()) u->set_score_text(rules.score);
    if (placed.best_passed) show_highscore_text();
    if (placed.lines > 0) pop_rows_cols(placed);
    if (placed.shake) start_shake();
    remove_shape(view_of_disabled(s));
    if (!rules.check_available_moves()) death_callback();
  }

  // Clears the cells at once and lets the blocks burst in a wave, 100 ms from line to line and 30
  // ms from block to block.
  void pop_rows_cols(const Placed& placed) {
    minigame_parts::sound(placed.rainbow ? "block_line_complete_rainbow" : "block_line_complete");
    const auto& rows = placed.popped.rows;
    // The 0 for an empty list is never used, since without rows no block can be on one; the same
    // goes for the columns.
    const int r0 = rows.empty() ? 0 : *std::min_element(rows.begin(), rows.end());
    const int c0 = placed.popped.cols.empty() ? 0 : *std::min_element(placed.popped.cols.begin(), placed.popped.cols.end());
    for (const auto& [pos, colour] : placed.cleared) {
      const bool on_row = std::find(rows.begin(), rows.end(), pos.row) != rows.end();
      // Example: rows 3 and 4 are cleared, so r0 is 3, and the block at row 4, column 5 waits 100
      // + 150 = 250 ms. A block on both a row and a column goes with its row.
      const double delay = on_row ? (pos.row - r0) * 100 + pos.col * 30 : (pos.col - c0) * 100 + pos.row * 30;
      NodePtr b = cell(pos.row, pos.col);
      // Emptied before the burst, so a shape can land here while the old block is still shrinking.
      cell(pos.row, pos.col) = nullptr;
      if (!b) continue;
      if (placed.rainbow) b->fields["color_id"] = on_row ? pos.col : pos.row;
      // Tells redraw() that the block has a timer of its own which will return it to the pool.
      b->fields["popping"] = true;
      b->name = "popping_block";
      pop(b, delay);
    }
  }

  void pop(const NodePtr& b, double delay) {
    std::weak_ptr<BlastGame> w = weak();
    add_timer(next_name("pop"), delay, [w, b](anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      const int id = b->fields.value("color_id", 1);
      g->pop_circle(b->x, b->y, tint_of(id));
      lib_particles::particle_params p;
      p.play = true;
      p.particle_id = std::to_string(id);
      p.x = b->x;
      p.y = b->y;
      p.group = g->board_middle;
      lib_particles::block_blast_pop(p);
      auto shrink = tp(150, {{"xScale", 0.01}, {"yScale", 0.01}}, "outSine");
      shrink.on_complete = [w, b](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        b->xScale = b->yScale = 1;
        // The mark has to go before the block is pooled, or redraw() would later pass over it as
        // still bursting.
        b->fields.erase("popping");
        g2->save_block(b);
      };
      g->add_transition(g->next_name("pop_shrink"), b, shrink);
    });
  }

  void fall_off(const NodePtr& b, int row, int col) {
    std::weak_ptr<BlastGame> w = weak();
    // Lower rows start first: row 3, column 1 falls after 20 ms, row 1, column 8 after 360.
    add_timer(next_name("fall"), (3 - row) * 100.0 + col * 20.0, [w, b](anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // The content position carries the block over to field_front without a jump; a block that
      // has no parent is used as it stands.
      auto c = b->parent() ? b->parent()->local_to_content(b->x, b->y) : display::Vec2{b->x, b->y};
      g->field_front->insert(0, b);
      auto l = g->field_front->content_to_local(c.x, c.y);
      b->x = l.x;
      b->y = l.y;
      // The half keeps the sideways drift from being zero: draws of -1 and 0 give -7.5 and 7.5.
      const float nx = b->x + (minigame_lib_ui::random_int(-4, 3) + 0.5f) * 15;
      g->add_transition(g->next_name("fall_x"), b,
                        tp(1200, {{"x", nx}, {"rotation", 0.35 * nx}, {"xScale", 0.7}, {"yScale", 0.7}}));
      // Sideways and down are separate transitions so that just the fall speeds up. Both last 1200
      // ms, and this one alone returns the block to the pool.
      auto fy = tp(1200, {{"y", b->y + 500}}, "inSine");
      fy.on_complete = [w, b](const auto&) {
        if (auto g2 = w.lock()) g2->save_block(b);
      };
      g->add_transition(g->next_name("fall_y"), b, fy);
    });
  }

  // --- the round ---
  void pause_callback() {
    paused = !paused;
    paused ? particles::freeze() : particles::wake();
    pause(paused);
  }

  // Input is locked at once, and the end screen comes 850 ms later, so the last clear can be seen.
  // Both the rules' on_end and land() may call this for one move; the fixed timer name leaves one
  // ending.
  void death_callback(const Json& = nullptr) {
    input_lock = true;
    if (auto* u = ui()) u->disable_pause(true);
    std::weak_ptr<BlastGame> w = weak();
    add_timer("death", 850, [w](anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      minigame_parts::sound("block_game_over");
      if (!g->paused) g->pause_callback();
      // pause_callback() has just frozen the particles with the game; they are woken so that they
      // go on behind the end screen.
      particles::wake();
      if (auto* u = g->ui()) u->death_controller(false);
    });
  }

  void continue_callback() {
    // Comes first because the falls below are started by timers, which stand still while the game
    // is paused.
    if (paused) pause_callback();
    for (const auto& [pos, colour] : rules.on_continue_game()) {
      NodePtr b = cell(pos.row, pos.col);
      // The rules have already given these cells up, so the board forgets the nodes before they
      // fall.
      cell(pos.row, pos.col) = nullptr;
      if (b) {
        b->name = "falling_block";
        fall_off(b, pos.row, pos.col);
      }
    }
    input_lock = false;
    if (auto* u = ui()) u->disable_pause(false);
    minigame_parts::sound("block_game_restart");
  }

  // Runs once, after the object is held by a shared pointer. Layers are added from back to front;
  // the rules' callbacks are set before the timer that starts the first deal.
  void build() {
    const auto& m = display::stage().metrics();
    for (const char* l : {"back", "middle", "front", "interface"}) add_layer(l);
    auto bg = display::new_image((*layers)["back"].get(), img("bg.png"), 704, 360);
    bg->name = "block_blast_bg";
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    field = display::new_group((*layers)["middle"].get());
    field->name = "block_blast_field";
    field_home_x = field->x = m.contentWidth / 2;
    field_home_y = field->y = m.contentHeight / 2;
    field_back = display::new_group(field.get());
    field_front = display::new_group(field.get());
    build_board();
    shelf = display::new_group(field_back.get());
    shelf->name = "block_blast_shelf";
    shelf->x = 160;
    shelf->y = kShelfY;
    rules.best = minigame_lib_ui::scores::best("minigame_block_blast");
    std::weak_ptr<BlastGame> w = weak();
    // rules is a member of the game, so a shared pointer in its callbacks would be a cycle.
    // Without a UI the ramp time counts as 0.
    rules.ramp_seconds = [w] {
      auto g = w.lock();
      auto* u = g ? g->ui() : nullptr;
      return u ? u->get_ramp_seconds() : 0.0;
    };
    rules.on_deal = [w](const std::vector<Dealt>& d, bool shown, bool immediate) {
      if (auto g = w.lock()) g->on_deal(d, shown, immediate);
    };
    rules.on_end = [w] {
      if (auto g = w.lock()) g->death_callback();
    };
    // The first deal one frame after the field is built.
    add_timer("first_deal", 1, [w](anim::TimerEvent&) {
      if (auto g = w.lock()) g->rules.init(true);
    });
    lib_particles::particle_params air;
    air.play = true;
    air.x = m.contentWidth / 2;
    air.y = m.contentHeight / 2;
    air.emissionWidth = m.actualContentWidth;
    air.emissionHeight = m.actualContentHeight;
    air.group = (*layers)["back"];
    lib_particles::air_particles(air);
    minigame_parts::sound("block_start");
  }

  // Runs when the object is destroyed. The particle effects are ended by id, one for each block
  // colour from 1 to 8, and the pooled blocks are let go here because they hang on no parent.
  void teardown() {
    lib_particles::particle_params gone;
    gone.destroy = true;
    lib_particles::air_particles(gone);
    for (int id = 1; id <= 8; ++id) {
      lib_particles::particle_params p;
      p.destroy = true;
      p.particle_id = std::to_string(id);
      lib_particles::block_blast_pop(p);
    }
    shapes.clear();
    saved_blocks.clear();
  }
};

std::shared_ptr<BlastGame> as_game(const lib_object::ObjectPtr& g) { return std::dynamic_pointer_cast<BlastGame>(g); }

}  // namespace

// build() needs weak pointers to the game, which exist only once a shared pointer owns it, so it
// is called here and not from a constructor. The scene is kept as a plain pointer and must outlive
// the game's use of it.
lib_object::ObjectPtr new_block_blast_minigame(minigame_scene_template::MinigameScene& scene) {
  auto g = std::make_shared<BlastGame>();
  g->name = "minigame_block_blast";
  g->scene = &scene;
  lib_object::extend_on_destroy(*g, [](lib_object::DisplayObject& o) { static_cast<BlastGame&>(o).teardown(); });
  g->build();
  return g;
}

// The pointer belongs to the game and is valid as long as it lives; null for any other object.
Rules* rules_of(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  return g ? &g->rules : nullptr;
}

// Rebuilds the block nodes from rules.board, for use after the board was changed directly rather
// than by placing a shape.
void redraw(const lib_object::ObjectPtr& game) {
  auto g = as_game(game);
  if (!g) return;
  for (int r = 1; r <= kSide; ++r)
    for (int c = 1; c <= kSide; ++c) {
      auto& b = g->cell(r, c);
      if (b && !b->fields.contains("popping")) g->save_block(b);
      b = nullptr;
      // Colour 0 stands for an empty cell, which keeps its null node.
      if (const int id = g->rules.board.colour(r, c)) {
        b = g->get_block(id);
        g->board_middle->insert(b);
        b->x = cell_x(c);
        b->y = cell_y(r);
      }
    }
}

// Puts chosen entries on the shelf, bypassing the rules' own deal. Entries {5, 9} fill slot 1 in
// colour 1 and slot 2 in colour 2; entries after the third are ignored.
void deal(const lib_object::ObjectPtr& game, const std::vector<int>& entries) {
  auto g = as_game(game);
  if (!g) return;
  std::vector<Dealt> d;
  for (std::size_t i = 0; i < entries.size() && i < 3; ++i) d.push_back({static_cast<int>(i) + 1, entries[i], static_cast<int>(i) + 1});
  g->rules.shelf = d;
  g->on_deal(d, true, true);
}

// The centre of a cell in content coordinates, as touch events use them. Another kind of object
// gives {0, 0}.
std::pair<float, float> cell_centre(const lib_object::ObjectPtr& game, int row, int col) {
  auto g = as_game(game);
  if (!g) return {0, 0};
  auto p = g->board->local_to_content(cell_x(col), cell_y(row));
  return {p.x, p.y};
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_block_blast", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        return minigame_scene_template::game_hooks(as_game(new_block_blast_minigame(scene)));
      });
}

}  // namespace minigame_block_blast
