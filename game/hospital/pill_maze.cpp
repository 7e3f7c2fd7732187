// The pill maze: cells, invisible walls, the walk of the tube, checkpoints,
// the steered pill and its crash.
#include "game/hospital/pill_maze.hpp"

#include <algorithm>
#include <cmath>

#include "game/effects/lib_particles.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"

namespace hospital {

namespace display = platform::display;
namespace math = platform::math;

namespace {
const std::string kStomach = "images/hospital/hospital_stomach/";

// Ten cell ids share three pictures, so an id stands for a picture plus a rotation: id 6, for
// example, is intestine2.png turned by -90.
struct CellKind {
  const char* image;
  float rotation;
};
CellKind cell_kind(int id) {
  static const CellKind kinds[] = {{"", 0},
                                   {"intestine1.png", 0},      {"intestine1.png", 90},      {"intestine2.png", 0},
                                   {"intestine2.png", 90},     {"intestine2.png", 180},     {"intestine2.png", -90},
                                   {"intestine1_fade.png", 0}, {"intestine1_fade.png", 90}, {"intestine1_fade.png", 180},
                                   {"intestine1_fade.png", -90}};
  // An id outside 1 to 10 gets the entry with the empty image name. create() skips such ids before
  // it asks for a kind.
  return id >= 1 && id <= 10 ? kinds[id] : kinds[0];
}

void destroy_sparkles() {
  lib_particles::particle_params p;
  p.destroy = true;
  lib_particles::sparkle_particles(p);
}
}  // namespace

// The maze must be owned by a shared_ptr before create() runs, because create() calls
// shared_from_this() for its listeners. The tray is kept as a weak pointer, so the maze does not
// keep it alive.
PillMazePtr new_maze(Tray& tray, const NodePtr& parent, int pill_id, int maze_num) {
  auto m = std::make_shared<PillMaze>();
  m->tray = std::static_pointer_cast<Tray>(tray.shared_from_this());
  m->pill_id = pill_id;
  m->maze_num = maze_num;
  m->name = "maze";
  const Screen s = screen();
  m->x = s.cx;
  m->y = s.cy;
  if (parent) parent->insert(m);
  m->create();
  return m;
}

// Returns null for a number that has no checkpoint, which lets check_pill() ask for the neighbours
// of the first and last ones without a range check.
NodePtr PillMaze::checkpoint(int n) const {
  auto it = items->find("checkpoint_" + std::to_string(n));
  return it == items->end() ? nullptr : it->second;
}

void PillMaze::create() {
  auto back = add_layer("back");
  auto front = add_layer("front");
  const Screen s = screen();
  // The maze opens at scale 0.2, so a side of 12.5 screens still covers 2.5 in the parent's units
  // while it grows.
  auto black = display::new_rect(back.get(), 0, 0, s.width * 12.5f, s.height * 12.5f);
  black->fill = display::Paint::solid({0, 0, 0, 1});
  black->alpha = 0;
  // Reports each touch it receives as handled, so the dark backdrop absorbs it.
  black->add_touch_listener([](const TouchEvent&) { return true; });
  (*items)["black"] = black;
  (*items)["mg_bg"] = display::new_image(back.get(), kStomach + "intestines_bg.png", 449, 308);
  // A number outside 1 to 5, including the default 0, is replaced by a random draw before it
  // indexes the table.
  if (maze_num < 1 || maze_num > 5) maze_num = random_int(1, 5);
  MazeDef def = mazes_def()[static_cast<std::size_t>(maze_num - 1)];
  MazeWalk walk = save_path(def);
  if (!walk.error.empty()) {
    if (auto t = tray.lock(); t && t->scene) t->scene->debug("ERROR: maze " + std::to_string(maze_num) + ": " + walk.error);
  }
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c) {
      // Rows and columns count from 1 in the item keys and in maze_path, but the grid is indexed
      // from 0.
      const int id = def.grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
      if (id < 1 || id > 10) continue;
      const Point centre = maze_cell_centre(r, c);
      auto cell = display::new_image(front.get(), kStomach + cell_kind(id).image, 45, 45);
      cell->x = static_cast<float>(centre.x);
      cell->y = static_cast<float>(centre.y);
      cell->rotation = cell_kind(id).rotation;
      cell->xScale = cell->yScale = 1.4f;
      cell->fields["id"] = id;
      cell->fields["row"] = r;
      cell->fields["column"] = c;
      const std::string key = "cell_" + std::to_string(r) + "_" + std::to_string(c);
      cell->name = key;
      (*items)[key] = cell;
      // The walls lie around the cell's centre in the front layer's coordinates, the same ones the
      // pill moves in, so check_pill() can compare them directly.
      for (auto& poly : maze_cell_walls(id, centre)) polygons.push_back(std::move(poly));
    }
  maze_path = walk.path;
  for (auto& [r, c] : maze_path)
    if (auto it = items->find("cell_" + std::to_string(r) + "_" + std::to_string(c)); it != items->end())
      it->second->fields["used"] = true;
  // The pill on the start cell.
  pill = std::make_shared<Tool>();
  pill->name = "maze_pill";
  pill->number = pill_id;
  auto im = display::new_image(pill.get(), kStomach + (pill_id == 2 ? "pill2.png" : "pill1.png"), 22, 18);
  if (pill_id == 2) im->xScale = im->yScale = 0.8f;
  (*pill->items)["pill"] = im;
  // An unpainted circle of radius 35 enlarges the touch area well past the 22 by 18 picture.
  auto surface = display::new_circle(pill.get(), 0, 0, 35);
  surface->fill = display::Paint::none();
  surface->isHitTestable = true;
  (*pill->items)["touch_surface"] = surface;
  const Point first = maze_cell_centre(def.start_row, def.start_col);
  pill->x = static_cast<float>(first.x);
  pill->y = static_cast<float>(first.y);
  // This is where a crash puts the pill back. It begins at the first cell, and check_pill() moves
  // it to the checkpoints reached.
  start = first;
  start_rotation = 0;
  pill->rotation = 0;
  enabled = true;
  // Checkpoints on the path's cells.
  const auto cps = maze_checkpoints(static_cast<int>(maze_path.size()), pill_id);
  num_checkpoints = static_cast<int>(cps.size());
  checkpoints_finished = 0;
  last_checkpoint_id = 1;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const auto& cell = maze_path[static_cast<std::size_t>(cps[i].cell - 1)];
    const Point c = maze_cell_centre(cell.first, cell.second);
    auto cp = display::new_image(front.get(), kStomach + "checkpoint.png", 30, 30);
    cp->x = static_cast<float>(c.x);
    cp->y = static_cast<float>(c.y);
    const std::string key = "checkpoint_" + std::to_string(i + 1);
    cp->name = key;
    cp->fields["finished"] = cps[i].silent;
    cp->isVisible = !cps[i].silent;
    // A silent checkpoint starts hidden and finished, so it is counted here; otherwise the total
    // could never be reached. With 5 checkpoints, one of them silent, the count starts at 1 and
    // the fourth visible one ends the maze. A silent one still serves as a restart point.
    if (cps[i].silent) ++checkpoints_finished;
    (*items)[key] = cp;
  }
  destroy_sparkles();
  // The pill's four tips as offsets from its centre before rotation: half of the 22 width and half
  // of the 18 height.
  pill_points = {{-11, 0}, {0, -9}, {11, 0}, {0, 9}};
  front->insert(pill);
  (*items)["maze_pill"] = pill;
  // The listeners capture a weak pointer, since a strong one held by the bus or by the maze's own
  // pill would keep the maze alive.
  std::weak_ptr<PillMaze> weak = std::static_pointer_cast<PillMaze>(shared_from_this());
  if (frame_) platform::input::bus().remove(frame_);
  frame_ = platform::input::bus().add("enterFrame", [weak](const Json&) {
    auto m = weak.lock();
    if (!m || !m->enabled) return false;
    auto t = m->tray.lock();
    m->move_pill(t ? t->dt : 1);
    return false;
  });
  pill->add_touch_listener([weak](const TouchEvent& e) {
    if (auto m = weak.lock()) m->touch(e);
    return true;
  });
  // The bus holds the frame listener, so it has to be removed when the maze is destroyed.
  lib_object::extend_on_destroy(*this, [](DisplayObject& o) {
    auto& m = static_cast<PillMaze&>(o);
    if (m.frame_) platform::input::bus().remove(m.frame_);
    m.frame_ = 0;
    destroy_sparkles();
  });
  xScale = yScale = 0.2f;
  tween(*this, "grow", std::static_pointer_cast<Node>(shared_from_this()), {{"xScale", 1}, {"yScale", 1}}, 300,
        "outBounce");
  tween(*this, "black_in", black, {{"alpha", 0.6}}, 300);
}

void PillMaze::touch(const TouchEvent& e) {
  // Mended: a pill on its way out after the last checkpoint takes no touch and no focus.
  if (!enabled || finished) return;
  auto front = layers->at("front");
  const auto f = front->content_to_local(e.x, e.y);
  if (e.phase == "began") {
    held = true;
    platform::input::set_focus(pill, e.id);
    x_move = y_move = 0;
    // The start point is kept in screen units for the drag threshold, while the grab offset is in
    // layer units and stops the pill from jumping to put its centre under the finger.
    e_start = {e.x, e.y};
    grab = {f.x - pill->x, f.y - pill->y};
    play("tablet_pickup");
    return;
  }
  if (!held) return;
  if (e.phase == "moved") {
    const double dx = f.x - pill->x - grab.x, dy = f.y - pill->y - grab.y;
    if (math::distance({e.x, e.y}, e_start) <= 5) return;
    // The offset grows to at most 45 and is kept until the next touch begins. From 0, a dx of 20
    // raises it to 18 and puts the target 2 ahead; a dx of 100 caps it at 45, leaving 55; a dx of
    // -20 leaves it at 0.
    if (x_move < 45) x_move = static_cast<float>(std::min(45.0, std::max<double>(x_move, 0.9 * dx)));
    if (y_move < 45) y_move = static_cast<float>(std::min(45.0, std::max<double>(y_move, 0.9 * dy)));
    to = Point{pill->x + dx - x_move, pill->y + dy - y_move};
    return;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    // The target is left set, so a released pill goes on gliding towards it, though it no longer
    // turns.
    held = false;
    platform::input::set_focus(nullptr, e.id);
  }
}

void PillMaze::move_pill(double dt) {
  if (!pill || !enabled) return;
  if (to) {
    const double dx = to->x - pill->x, dy = to->y - pill->y;
    // Each step covers 7.5 percent of the remaining distance, scaled by dt and capped at 5 per
    // axis: at dt 1, 40 away moves 3, and 100 away moves 5 instead of 7.5.
    pill->x += static_cast<float>(std::clamp(dx * 0.075 * dt, -5.0, 5.0));
    pill->y += static_cast<float>(std::clamp(dy * 0.075 * dt, -5.0, 5.0));
    // Mended: a pill standing on its target has no heading, so it keeps its turn.
    if (held && (dx != 0 || dy != 0)) {
      // The difference is brought into -180 to 180 so the pill takes the short way round: heading
      // 170 from rotation -170 gives 340, which becomes -20.
      double turn = math::direction(dx, dy) - pill->rotation + start_rotation;
      while (turn > 180) turn -= 360;
      while (turn < -180) turn += 360;
      pill->rotation += static_cast<float>(turn);
    }
  }
  check_pill();
}

void PillMaze::check_pill() {
  if (!pill || finished) return;
  const Point centre{pill->x, pill->y};
  // Only the last checkpoint and its two neighbours count, so none can be skipped: after number 2,
  // reaching 4 does nothing until 3 has been passed. The lowest number in reach wins.
  for (int n = last_checkpoint_id - 1; n <= last_checkpoint_id + 1; ++n) {
    auto cp = checkpoint(n);
    if (!cp || math::distance(centre, {cp->x, cp->y}) >= 25) continue;
    if (!cp->fields.value("finished", false)) {
      play("tablet_checkpoint");
      lib_particles::particle_params p;
      p.group = layers->at("front");
      p.x = cp->x;
      p.y = cp->y;
      p.play = true;
      lib_particles::sparkle_particles(p);
      tween(*this, "checkpoint_" + std::to_string(n), cp, {{"xScale", 0.2}, {"yScale", 0.2}, {"alpha", 0}}, 1500,
            "inOutElastic");
      // The last checkpoint returns before the wall test, so a pill that touches a wall in that
      // same step still finishes.
      if (++checkpoints_finished == num_checkpoints) {
        cp->fields["finished"] = true;
        finish_maze();
        play("tablet_finish");
        return;
      }
    }
    // This also runs for checkpoints already finished, so steering back to an earlier one moves
    // the restart point back too.
    start = {cp->x, cp->y};
    cp->fields["finished"] = true;
    last_checkpoint_id = n;
    break;
  }
  bool hit = false;
  for (const auto& tip : pill_points) {
    // The tips turn with the pill, so whether it fits through a bend depends on its heading as
    // well as its position.
    const Point p = math::rotate_about({centre.x + tip.x, centre.y + tip.y}, centre, pill->rotation);
    for (const auto& poly : polygons)
      if (math::point_in_polygon(p, poly)) hit = true;
    if (hit) break;
  }
  if (!hit) return;
  // The pill can stay in the wall for many frames while it shrinks. The flag keeps those frames
  // from restarting the sound and the tween, and drops only once the pill has grown back.
  if (!crashing) {
    crashing = true;
    play("tablet_crash");
    // The scale is read before the shrink begins, so the second tween has the right size to return
    // to.
    const float sx = pill->xScale, sy = pill->yScale;
    std::weak_ptr<PillMaze> weak = std::static_pointer_cast<PillMaze>(shared_from_this());
    tween(*this, "crash", pill, {{"xScale", 0.1}, {"yScale", 0.1}}, 300, "inBack", [weak, sx, sy] {
      auto m = weak.lock();
      if (!m) return;
      m->pill->x = static_cast<float>(m->start.x);
      m->pill->y = static_cast<float>(m->start.y);
      m->pill->rotation = m->start_rotation;
      tween(*m, "crash", m->pill, {{"xScale", sx}, {"yScale", sy}}, 300, "outBack", [weak] {
        if (auto m2 = weak.lock()) m2->crashing = false;
      });
    });
  }
  // Steering is dropped on every frame with a hit, even during the crash tween, so a new touch has
  // to begin before the pill is steered again.
  to.reset();
  // Mended: only a focus the pill holds is freed; a focus elsewhere is left alone.
  if (held) platform::input::set_focus(nullptr);
  held = false;
}

// The finished flag and the cure are set at once, not after the animation. Removing the frame
// listener ends the steering, so it cannot compete with the closing tween for the pill's position.
void PillMaze::finish_maze() {
  finished = true;
  auto t = tray.lock();
  if (t && t->scene) t->scene->is_cured = true;
  if (frame_) platform::input::bus().remove(frame_);
  frame_ = 0;
  if (auto p = t ? t->patient() : nullptr) {
    for (const char* s : {"ear_left_green", "ear_right_green", "head_green"})
      if (auto im = p->slot_image(s)) im->alpha = 0;
    if (p->items && p->items->count("red_stomach")) p->items->at("red_stomach")->alpha = 0;
  }
  platform::input::set_focus(nullptr);
  held = false;
  std::weak_ptr<PillMaze> weak = std::static_pointer_cast<PillMaze>(shared_from_this());
  // The ending is a chain: 600 for the pill to leave, a rest of 500, then 300 to shrink the maze
  // before on_finished is called, 1400 in all. Each link locks the weak pointer again, so if the
  // maze is destroyed midway the chain stops and on_finished is not called.
  tween(*this, "end_pill", pill, {{"x", pill->x + 50}, {"alpha", 0}}, 600, "inSine", [weak] {
    auto m = weak.lock();
    if (!m) return;
    after(*m, "end_rest", 500, [weak] {
      auto m2 = weak.lock();
      if (!m2) return;
      tween(*m2, "black_in", m2->items->at("black"), {{"alpha", 0}}, 300);
      if (auto tr = m2->tray.lock())
        if (auto p = tr->patient()) p->set_animation("end_animation", false);
      tween(*m2, "grow", std::static_pointer_cast<Node>(m2->shared_from_this()), {{"xScale", 0.2}, {"yScale", 0.2}}, 300,
            "", [weak] {
              auto m3 = weak.lock();
              if (m3 && m3->on_finished) m3->on_finished();
            });
    });
  });
}

}  // namespace hospital
