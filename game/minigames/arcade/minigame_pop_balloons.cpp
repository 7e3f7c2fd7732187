/*
 * Runs a game of rising balloons, each a physics group with a picture, a rope, an unseen touch
 * circle and perhaps a content. A timer chain spawns them at a pace set by the score row; a tap
 * either pops a balloon and lets its content fall to be caught, or sets off a bomb. A blast pops
 * what is on screen in waves by distance, shakes the screen and costs a life. The number given at
 * spawn ties together all names of one balloon in the item, group, timer and transition tables,
 * and removal works through those names. While the shake transition is registered, taps are
 * refused and spawns are skipped, so each blast has to end its shake.
 */
#include "game/minigames/arcade/minigame_pop_balloons.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/sprite_sheets_def.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"

namespace minigame_pop_balloons {

namespace display = platform::display;
namespace particles = platform::particles;
namespace physics = platform::physics;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using namespace minigame_parts;
using arcade_parts::Screen;
using arcade_parts::screen;
using arcade_parts::to;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_pop_balloons/";
constexpr const char* kRecycle = "images/minigames/recycle/";

std::string idx(int i) { return std::to_string(i); }

// A still, frictionless circle of `radius` on `node` that throws off the
// balloons it meets with `bounce`: a pop's slash, a caught content's puff.
void add_knock_body(const NodePtr& node, float radius, float bounce) {
  // The body is static, so the balloons that hit it are pushed while the picture it belongs to
  // stays in place.
  physics::BodyDef def;
  def.type = physics::BodyType::Static;
  physics::FixtureDef f;
  f.shape = physics::Shape::circle(radius);
  f.density = 1;
  f.friction = 0;
  f.bounce = bounce;
  def.fixtures = {f};
  physics::world().add_body(node, def);
}

}  // namespace

// Rows count from 1, and a row outside 1 to 9 gives the nearest one: 0 reads the first row and 12
// the ninth.
const Level& pop_balloons_levels(int row) {
  static const Level rows[9] = {{1, 10, 500, 10},  {2, 20, 400, 12},  {3, 50, 300, 15},
                                {4, 80, 250, 18},  {5, 120, 200, 22}, {6, 170, 180, 25},
                                {7, 210, 170, 30}, {8, 250, 160, 35}, {9, 300, 150, 40}};
  return rows[std::clamp(row, 1, 9) - 1];
}

// Kinds 5 to 8 repeat the colour numbers 1 to 4 with other pictures and rope positions, so their
// bursts share the particles of kinds 1 to 4. Kind 9 has particles of its own.
const BalloonKind& balloon_kinds(int kind) {
  static const BalloonKind kinds[9] = {{1, -2.5f, 71, 37, 3}, {2, -2.5f, 71, 37, 3}, {3, -2.5f, 71, 37, 3},
                                       {4, -2.5f, 71, 37, 3}, {1, -3.8f, 59, 33, 2}, {2, -3.8f, 59, 33, 2},
                                       {3, -3.8f, 59, 33, 2}, {4, -3.8f, 59, 33, 2}, {9, -3.8f, 59, 34, 7}};
  return kinds[std::clamp(kind, 1, 9) - 1];
}

// Rows 1 to 7 belong to the seven food pictures and row 8 to the star. The sizes are unscaled and
// whole; spawn scales them and halves the width and height.
const CatchBox& food_touch_boxes(int row) {
  static const CatchBox rows[8] = {{45, 60, 3}, {45, 60, 3}, {60, 55, 3}, {60, 45, 6},
                                   {60, 45, 4}, {60, 45, 4}, {55, 50, 7}, {35, 35, 0}};
  return rows[std::clamp(row, 1, 8) - 1];
}

int next_row(int row, int score) {
  // The score must pass the threshold: 10 points stay in row 1 and 11 move to row 2. A call moves
  // up by one row at most, and row 9 is the last.
  if (row < 9 && score > pop_balloons_levels(row).next_level_score) return row + 1;
  return row;
}

bool in_catch_box(float tx, float ty, float x, float y, float touch_w, float touch_h, float touch_off) {
  // The sizes are half extents, and a positive touch_off moves the box up. With y 100, touch_h 18
  // and touch_off 5, a ty above 77 and below 113 counts; the limits themselves do not.
  return std::fabs(tx - x) < touch_w && std::fabs(ty - y + touch_off) < touch_h;
}

NodePtr PopBalloons::balloon(int index) const {
  // find is used because operator[] would add an empty entry for a balloon that is gone.
  auto it = groups->find("balloon_group" + idx(index));
  return it == groups->end() ? nullptr : it->second;
}

NodePtr PopBalloons::food(int index) const {
  auto it = items->find("food" + idx(index));
  return it == items->end() ? nullptr : it->second;
}

void PopBalloons::build() {
  const Screen s = screen();
  for (const char* l : {"back", "middle", "front", "effects"}) add_layer(l);
  auto back = (*layers)["back"];
  auto bg = display::new_image(back.get(), std::string(kFolder) + "pb_bg.png", s.width, 360);
  bg->name = "pb_background";
  bg->x = s.cx;
  bg->y = s.cy;
  for (int k = -1; k <= 1; ++k) {
    auto g = display::new_image(back.get(), std::string(kRecycle) + "glitter.png", 285, 285);
    g->anchorY = 1;
    g->x = s.cx + 285.f * k;
    g->y = s.bottom;
  }
  auto cl = add_group("cloud_layer", "back");
  const int clouds = random_int(4, 6);
  // Order matters here: new_cloud appends while initial is true, so cloud n has to be the n-th one
  // made.
  for (int n = 0; n < clouds; ++n) new_cloud(n, true);
  auto top = display::new_image(back.get(), std::string(kFolder) + "pb_top_decoration.png", 704, 111);
  top->anchorY = 0;
  top->x = s.cx;
  top->y = s.top;

  // The world starts by the minigames' rule, then takes the game's gravity.
  minigame_scene_template::start_world();
  // Content y grows downward, so a negative vertical gravity makes the balloons rise.
  physics::world().set_gravity(0, -1);
  add_walls();

  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  listen_frames(true);
  auto type = [](const char* name, std::vector<std::string> images, float w, float h, float v, float vv, float fade,
                 float delay, float sc, float scv, float scin, float radius, float rot) {
    // A particle type that already exists is kept, so playing the game again does not register it
    // twice.
    if (particles::find_type(name)) return;
    particles::TypeSettings t;
    t.images = std::move(images);
    t.imageWidth = w;
    t.imageHeight = h;
    t.velocityStart = v;
    t.velocityVariation = vv;
    t.directionVariation = 360;
    t.fadeOutSpeed = -fade;
    t.fadeOutDelay = delay;
    t.scaleStart = sc;
    t.scaleVariation = scv;
    t.scaleInSpeed = scin;
    t.weight = 0.25f;
    // A radius of 0 makes the particles start from a point, as for food; the balloon burst uses a
    // disc of 10.
    t.emissionShape = radius > 0 ? particles::Shape::Disc : particles::Shape::Point;
    t.emissionRadius = radius;
    t.lifeTime = 500;
    t.rotationVariation = 360;
    t.rotationChange = rot;
    particles::create_type(name, std::move(t));
  };
  type("BalloonPop",
       {std::string(kRecycle) + "balloon1_particle1.png", std::string(kRecycle) + "balloon1_particle2.png",
        std::string(kRecycle) + "balloon1_particle3.png"},
       6, 14, 130, 70, 5, 150, 0.7f, 0.3f, 0.25f, 10, 240);
  type("FoodPop", {std::string(kFolder) + "pb_pop_particle.png"}, 8, 8, 100, 50, 4, 50, 0.6f, 0.4f, 0.1f, 0, 45);
  add_timer("spawner", pop_balloons_levels(row).time_to_spawn, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->new_baloon();
  });
}

void PopBalloons::add_walls() {
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  arcade_parts::add_side_walls(*this, (*layers)["back"], [w](const NodePtr& other) {
    auto g = w.lock();
    if (!g || !other || other->fields.value("type", "") != "balloon_group") return;
    // A balloon that reaches a side wall goes with its content, without effects and without any
    // loss to the player.
    g->remove_balloon(other->fields.value("index", 0), true, false, false);
  });
}

void PopBalloons::listen_frames(bool on) {
  // The old listener is removed first, so switching on twice cannot make the clouds move twice a
  // frame.
  platform::input::bus().remove(frame_listener_);
  frame_listener_ = 0;
  if (!on) return;
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  frame_listener_ = platform::input::bus().add("enterFrame", [w](const nlohmann::json&) {
    if (auto g = w.lock()) g->frame();
    return false;
  });
}

void PopBalloons::new_cloud(int n, bool initial) {
  const Screen s = screen();
  const int k = random_int(1, 3);
  const float cw = k == 1 ? 141.f : 111.f, ch = k == 1 ? 66.f : 65.f;
  auto c = display::new_image((*groups)["cloud_layer"].get(), std::string(kRecycle) + "cloud" + idx(k) + ".png", cw, ch);
  c->alpha = 0.75f;
  c->y = static_cast<float>(random_int(static_cast<int>(s.top + 100), static_cast<int>(s.bottom - 40)));
  const bool right = random_int(1, 2) == 2;
  // The sign of the speed is the direction. A replacement cloud starts 100 to 300 points outside
  // the edge it moves away from, so it drifts into view.
  const double speed = random_int(60, 90) / 1000.0 * (right ? 1 : -1);
  // Cloud n (numbered from 1, as its name) starts 150 n along, give or take 150.
  c->x = initial ? random_int(0, 150) + 150.f * (n + 1) : right ? s.left - random_int(100, 300) : s.right + random_int(100, 300);
  c->name = "cloud" + idx(n + 1);
  (*items)[c->name] = c;
  if (initial) clouds_.push_back(c), cloud_speed_.push_back(speed);
  else clouds_[n] = c, cloud_speed_[n] = speed;
}

void PopBalloons::frame() {
  const Screen s = screen();
  // Keeps the drift equal at both frame rates. A speed of 0.08 gives 2.4 points a second as 30
  // whole steps or as 60 half steps.
  const double f = startup_globals().frame_time > 20 ? 1 : 0.5;
  for (std::size_t n = 0; n < clouds_.size(); ++n) {
    auto& c = clouds_[n];
    c->x += static_cast<float>(f * cloud_speed_[n]);
    // Each edge is tested only for clouds moving towards it. Otherwise a new cloud waiting outside
    // the opposite edge would be replaced at once.
    if ((cloud_speed_[n] < 0 && c->x < s.left - 100) || (cloud_speed_[n] > 0 && c->x > s.right + c->width() / 2)) {
      c->remove_self();
      // The replacement goes into the same slot and the vectors keep their size, so the loop stays
      // valid.
      new_cloud(static_cast<int>(n), false);
    }
  }
}

// The registered transition is itself the shake state; there is no separate flag to keep in step.
bool PopBalloons::shaking() const { return transitions && transitions->count("shake_transition"); }

namespace {

// A new balloon's start velocity, x drawn before y.
std::pair<float, float> start_velocity() {
  const float vx = static_cast<float>(random_int(-25, 25));
  return {vx, static_cast<float>(random_int(-20, 0))};
}

}  // namespace

void PopBalloons::new_baloon() {
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  // The next spawn is armed before the shake test, so a spawn skipped by a shake does not end the
  // chain. The delay is read from the current row each time and so shortens as the score grows.
  if (!over)
    add_timer("spawner", pop_balloons_levels(row).time_to_spawn, [w](platform::anim::TimerEvent&) {
      if (auto g = w.lock()) g->new_baloon();
    });
  if (shaking()) return;
  const Screen s = screen();
  const int kind = random_int(1, 9);
  const double scale = random_int(65, 100) / 100.0;
  const float x = static_cast<float>(random_int(static_cast<int>(s.left + 50), static_cast<int>(s.right - 50)));
  const float y = static_cast<float>(random_int(static_cast<int>(s.bottom - 25), static_cast<int>(s.bottom + 75)));
  const auto velocity = start_velocity();
  std::string content;
  // The draws run in order, each on what the one before left. In row 1 a star comes in 5% of
  // spawns, a bomb in 9% of the rest (the test is "less than 10"), food in 60% of what then
  // remains, and the other balloons are empty.
  if (random_int(1, 20) == 10) content = "star";
  else if (random_int(1, 100) < pop_balloons_levels(row).bomb_possibility) content = "bomb";
  else if (random_int(1, 10) < 7) content = "food";
  spawn(kind, scale, x, y, content, velocity);
}

int PopBalloons::spawn(int kind, double scale, float x, float y, const std::string& content,
                       std::optional<std::pair<float, float>> velocity) {
  // Numbers are never used twice in a game, so a late timer or transition cannot reach a newer
  // balloon.
  const int i = ++counter;
  const BalloonKind& k = balloon_kinds(kind);
  auto g = add_group("balloon_group" + idx(i), "middle");
  g->name = "balloon_group" + idx(i);
  g->fields["index"] = i;
  g->fields["type"] = "balloon_group";
  g->fields["scale"] = scale;
  g->x = x;
  g->y = y;
  g->xScale = g->yScale = 0.0001f;
  add_transition("balloon_show" + idx(i), g, to(200, {{"xScale", scale}, {"yScale", scale}}));
  physics::BodyDef def;
  // Collisions push the balloon without turning it, which keeps the rope hanging down.
  def.isFixedRotation = true;
  physics::FixtureDef f;
  // The body has its final size from the start, while the group still grows for 200 ms. At radius
  // 37 and scale 0.8 it is 26.64, a tenth smaller than the picture's circle, so balloons overlap
  // slightly before they bounce.
  f.shape = physics::Shape::circle(static_cast<float>(k.radius * scale * 0.9));
  f.density = 10;
  f.friction = 0;
  f.bounce = 0.75f;
  def.fixtures = {f};
  if (!velocity) velocity = start_velocity();
  if (auto body = physics::world().add_body(g, def)) body->set_linear_velocity(velocity->first, velocity->second);
  const std::string img = kind <= 4 ? std::string(kRecycle) + "balloon" + idx(kind) + ".png"
                                    : std::string(kFolder) + "pb_balloon" + idx(kind) + ".png";
  auto b = display::new_image(g.get(), img, 75, 86);
  b->name = "balloon" + idx(i);
  (*items)[b->name] = b;
  auto rope = display::new_image(g.get(), std::string(kRecycle) + "rope.png", 13, 75);
  rope->x = k.rope_x;
  rope->y = k.rope_y;
  (*items)["rope" + idx(i)] = rope;
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  if (!content.empty()) {
    NodePtr c;
    int box = 0;
    if (content == "food") {
      const int food = random_int(1, 7);
      c = display::new_image(g.get(), std::string(kFolder) + "pb_food" + idx(food) + ".png", 75, 86);
      box = food;
    } else if (content == "star") {
      auto sheet = sprite_sheets_def::sheet(sprite_sheets_def::kStarSheet, sprite_sheets_def::getStarSpriteSheetData());
      if (sheet) {
        auto sp = display::new_sprite(g.get(), sheet, {{"play", {1, 2, 3, 4, 5, 6, 7, 1}, 650, 1}});
        sp->play();
        c = sp;
        // The star sparkles again every 1.25 s, in its balloon and while it falls.
        std::weak_ptr<display::Sprite> ws = sp;
        add_timer("star_replay" + idx(i), 1250, [ws](platform::anim::TimerEvent&) {
          if (auto s2 = ws.lock()) s2->play();
        }, 0);
      } else {
        c = display::new_image(g.get(), sprite_sheets_def::kStarSheet, 32, 32);
      }
      c->fields["isDiamond"] = true;
      box = 8;
    } else {
      auto sheet = sprite_sheets_def::sheet(std::string(kFolder) + "bomb_sprite.png", sprite_sheets_def::getBombSpriteSheetData());
      if (sheet) {
        auto sp = display::new_sprite(g.get(), sheet, {{"play", {1, 2}, 275, 0}});
        sp->play();
        c = sp;
      } else {
        c = display::new_image(g.get(), std::string(kFolder) + "bomb_sprite.png", 48, 48);
      }
    }
    c->name = "food" + idx(i);
    c->alpha = 0.75f;
    c->fields["type"] = content == "bomb" ? "bomb" : "food";
    c->fields["index"] = i;
    c->fields["food_scale"] = scale;
    // A bomb has no catch box because it is never released to fall.
    if (box) {
      const CatchBox& cb = food_touch_boxes(box);
      c->fields["touch_w"] = cb.real_w * scale / 2;
      c->fields["touch_h"] = cb.real_h * scale / 2;
      c->fields["touch_off"] = cb.real_offset * scale;
    }
    (*items)[c->name] = c;
  }
  // Unlike the physics body, this circle takes the plain radius, since as a child it is scaled by
  // the group. It also marks the balloon's centre for scores, bursts and blast distances.
  auto circle = display::new_circle(g.get(), 0, -k.touch_off, k.radius);
  circle->name = "touch_circle" + idx(i);
  circle->alpha = 0;
  circle->isHitTestable = true;
  circle->fields["index"] = i;
  circle->fields["balloon_index"] = kind;
  circle->fields["color_index"] = k.color_index;
  circle->fields["type"] = "balloon";
  (*items)[circle->name] = circle;
  circle->add_touch_listener([w, i](const display::TouchEvent& e) {
    auto g2 = w.lock();
    return g2 ? g2->touch_balloon(i, e) : true;
  });
  return i;
}

bool PopBalloons::touch_balloon(int index, const display::TouchEvent& e) {
  if (e.phase != "began" || over || paused || shaking()) return true;
  auto circle = (*items)["touch_circle" + idx(index)];
  const auto p = circle->local_to_content(0, 0);
  auto c = food(index);
  const std::string type = c ? c->fields.value("type", "") : "";
  if (type == "bomb") {
    // A bomb gives no points and is not removed here. Its balloon is in the middle layer at
    // distance 0 from the blast, so it is the first to be popped.
    blast(p.x, p.y);
    return true;
  }
  if (type == "food") {
    // The content must be released before the balloon is removed. remove_balloon drops a content
    // not marked as released, and the food could then no longer be caught.
    release(index);
    increase_score(2, p.x, p.y);
  } else {
    increase_score(1, p.x, p.y);
  }
  remove_balloon(index, false, true, false);
  sound("pop" + idx(random_int(1, 10)));
  return true;
}

void PopBalloons::release(int index) {
  const Screen s = screen();
  auto c = food(index);
  auto g = balloon(index);
  if (!c || !g) return;
  // Position and scale are read while the content is still inside the group, as both come from the
  // group. The scale is the group's present one, so a balloon tapped while still growing lets go a
  // small content without a jump in size.
  const auto p = c->local_to_content(0, 0);
  const float scale = g->xScale;
  c->remove_self();
  (*layers)["front"]->insert(c);
  c->x = p.x;
  c->y = p.y;
  c->xScale = c->yScale = scale;
  c->alpha = 1;
  c->fields["released"] = true;
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  // The content takes touches of its own from here on; inside the balloon the circle took them.
  c->add_touch_listener([w, index](const display::TouchEvent& e) {
    auto g2 = w.lock();
    return g2 ? g2->touch_food(index, e) : true;
  });
  // The time allows 4 ms per point, counted to 50 points beyond the goal. From y 170 with the
  // bottom at 320 the fall to 420 takes 1200 ms. Food that gets there is removed without effects
  // and costs nothing.
  auto fall = to((s.bottom + 150 - p.y) / 0.25, {{"y", s.bottom + 100}}, "inSine");
  fall.on_complete = [w, index](const auto&) {
    if (auto g2 = w.lock()) g2->remove_food(index, false, false);
  };
  add_transition("fall" + idx(index), c, fall);
}

bool PopBalloons::touch_food(int index, const display::TouchEvent& e) {
  if (e.phase != "began" || over || paused || shaking()) return true;
  auto c = food(index);
  if (!c) return false;
  if (!in_catch_box(e.x, e.y, c->x, c->y, c->fields.value("touch_w", 0.f), c->fields.value("touch_h", 0.f),
                    c->fields.value("touch_off", 0.f)))
    return false;  // the touch goes on to what lies beneath
  const bool diamond = c->fields.value("isDiamond", false);
  increase_score(diamond ? 5 : 3, c->x, c->y);
  sound(diamond ? "pop_diamond" : "pop_food");
  remove_food(index, true, false);
  return true;
}

void PopBalloons::increase_score(int points, float x, float y) {
  score += points;
  if (auto* u = ui ? ui() : nullptr)
    u->set_score_text(score, {{"inc_score", points}, {"x", x}, {"y", y}, {"fade", 125}, {"distance", 25}});
  // The row is settled after each gain, and the new pace applies when the next spawn is armed.
  row = next_row(row, score);
}

void PopBalloons::burst(const std::string& type, int index, float x, float y, bool blast, int color_index, int kind) {
  const std::string name = (type == "BalloonPop" ? "BalloonPopEmitter" : "FoodPopEmitter") + idx(index);
  if (type == "BalloonPop") {
    // All balloon bursts share one type, so its pictures are set to this balloon's colour before
    // the emitter is made. Kind 7 has colour 3 and therefore takes the "balloon3_particle"
    // pictures.
    if (auto t = particles::find_type("BalloonPop")) {
      const std::string base = kind == 9 ? std::string(kFolder) + "pb_balloon" + idx(color_index) + "_particle"
                                         : std::string(kRecycle) + "balloon" + idx(color_index) + "_particle";
      t->set_property("images", nlohmann::json::array({base + "1.png", base + "2.png", base + "3.png"}));
    }
  }
  auto em = particles::create_emitter(name, x, y, 0, false, false);
  if (!em) return;
  (*layers)["front"]->insert(em);
  // Pops in a blast come many at a time, so each attaches its particles with a lower figure than a
  // single tap does.
  if (type == "BalloonPop") em->attach(type, blast ? 50.f : 100.f, 75);
  else em->attach(type, blast ? 25.f : 75.f, 100);
  em->start();
  // The emitter is deleted after 700 ms, later than the 500 ms a particle lives, so the burst is
  // not cut short. The index in its name keeps bursts of different balloons apart.
  add_timer("emitter_" + name, 700, [name](platform::anim::TimerEvent&) { particles::delete_emitter(name); });
}

// Takes a balloon out of all tables and the physics world. with_content drops the content too,
// effects adds the slash and burst, and blast picks the smaller burst. A second call for the same
// index finds no group and does nothing.
void PopBalloons::remove_balloon(int index, bool with_content, bool effects, bool blast) {
  auto g = balloon(index);
  if (!g) return;
  // A balloon that goes before its blast timer fires must still be counted as done, or the shake
  // would wait for it.
  cancel_blast_pop(index);
  cancel_transition("balloon_show" + idx(index));
  auto circle = (*items)["touch_circle" + idx(index)];
  const auto p = circle ? circle->local_to_content(0, 0) : display::Vec2{g->x, g->y};
  if (effects) {
    auto slash = display::new_image((*layers)["middle"].get(), std::string(kRecycle) + "slash.png", 98.7f, 93.1f);
    slash->name = "slash" + idx(index);
    slash->x = p.x;
    slash->y = p.y;
    slash->rotation = static_cast<float>(random_int(0, 359));
    slash->to_back();
    add_knock_body(slash, 35, 2);
    (*items)[slash->name] = slash;
    std::weak_ptr<PopBalloons> ws = std::static_pointer_cast<PopBalloons>(shared_from_this());
    add_timer("slash" + idx(index), 80, [ws, index](platform::anim::TimerEvent&) {
      if (auto g = ws.lock()) g->destroy_item("slash" + idx(index));
    });
    burst("BalloonPop", index, p.x, p.y, blast, circle ? circle->fields.value("color_index", 1) : 1,
          circle ? circle->fields.value("balloon_index", 1) : 1);
  }
  auto c = food(index);
  // A released content is already in the front layer and keeps its entry and its star timer, since
  // touch_food and the fall still need them.
  if (c && (with_content || !c->fields.value("released", false))) {
    cancel_timer("star_replay" + idx(index));
    items->erase("food" + idx(index));
  }
  for (const char* n : {"balloon", "rope", "touch_circle"}) items->erase(n + idx(index));
  // The body leaves the world before the node leaves the display, so no wall contact can come from
  // a removed balloon.
  physics::world().remove_body(*g);
  g->remove_self();
  groups->erase("balloon_group" + idx(index));
}

void PopBalloons::remove_food(int index, bool effects, bool blast) {
  auto c = food(index);
  if (!c) return;
  cancel_blast_pop(index);
  cancel_timer("star_replay" + idx(index));
  cancel_transition("fall" + idx(index));
  if (effects) {
    auto smoke = display::new_image((*layers)["front"].get(), std::string(kFolder) + "pb_pop.png", 34, 34);
    smoke->name = "smoke" + idx(index);
    smoke->x = c->x;
    smoke->y = c->y;
    smoke->rotation = static_cast<float>(random_int(0, 359));
    smoke->xScale = smoke->yScale = 0.01f;
    smoke->to_back();
    (*items)[smoke->name] = smoke;
    // While it shows, the puff knocks away the balloons next to it.
    add_knock_body(smoke, 20, 1.5f);
    // The puff grows to one and a half times the balloon's scale, so 0.8 gives 1.2, in 200 ms and
    // then fades in 100 ms. Its body goes at the end of the fade, so balloons are pushed for about
    // 300 ms.
    const double sc = c->fields.value("food_scale", 1.0) * 1.5;
    auto grow = to(200, {{"xScale", sc}, {"yScale", sc}});
    std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
    grow.on_complete = [w, index](const auto&) {
      auto g = w.lock();
      if (!g) return;
      auto sm = (*g->items)["smoke" + idx(index)];
      if (!sm) return;
      auto fade = to(100, {{"alpha", 0}});
      fade.on_complete = [w, index](const auto&) {
        auto g2 = w.lock();
        if (!g2) return;
        if (auto puff = (*g2->items)["smoke" + idx(index)]) physics::world().remove_body(*puff);
        g2->destroy_item("smoke" + idx(index));
      };
      g->add_transition("smoke" + idx(index), sm, fade);
    };
    add_transition("smoke" + idx(index), smoke, grow);
    burst("FoodPop", index, c->x, c->y, blast, 1, 1);
  }
  destroy_item("food" + idx(index));
}

void PopBalloons::blast(float x, float y) {
  sound("pop_bomb");
  calculate_destroy_items("middle", x, y);
  calculate_destroy_items("front", x, y);
  // A second blast inside the 750 ms restarts the wait, so the two cost one life together. The
  // spawner rests until a second after the life is taken, and is not started again if that was the
  // last one.
  cancel_timer("life_delay");
  cancel_timer("spawner");
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  add_timer("life_delay", 750, [w](platform::anim::TimerEvent&) {
    auto g = w.lock();
    if (!g) return;
    // The interface is given the count from before the loss, so this call has to stay ahead of the
    // decrement.
    if (auto* u = g->ui ? g->ui() : nullptr) u->decrease_lives(g->lives);
    --g->lives;
    if (g->lives <= 0) return g->death_callback();
    g->add_timer("spawner", 1000, [w](platform::anim::TimerEvent&) {
      if (auto g2 = w.lock()) g2->new_baloon();
    });
  });
}

void PopBalloons::calculate_destroy_items(const std::string& layer, float x, float y) {
  screen_shake(true);
  auto l = (*layers)[layer];
  // Works on a copy of the children, so changes to the layer cannot disturb the loop.
  std::vector<NodePtr> list(l->children().begin(), l->children().end());
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  // The layer's last item (whatever it is) stops the shake with its pop.
  const NodePtr last = list.empty() ? nullptr : list.back();
  for (auto& n : list) {
    const std::string type = n->fields.value("type", "");
    if (type != "balloon_group" && type != "food") continue;
    const int index = n->fields.value("index", 0);
    const bool is_balloon = type == "balloon_group";
    // A balloon and its content share an index but never wait together: the
    // content is in the front layer only once its balloon is gone.
    const std::string timer = "bomb_pop" + idx(index);
    // Its earlier timer is kept, and it is not added to the pending count a second time.
    if (timers->count(timer)) continue;  // already waits for a blast
    display::Vec2 p{n->x, n->y};
    if (is_balloon)
      if (auto c = (*items)["touch_circle" + idx(index)]) p = c->local_to_content(0, 0);
    const double d = std::hypot(p.x - x, p.y - y);
    const bool stops = n == last;
    ++pending_blast_pops;
    // The wave spreads at 1.75 ms per point, so a balloon 200 points away pops after 350 ms. The
    // floor of 1 covers the bomb's own balloon at distance 0.
    add_timer(timer, std::max(1.0, d * 1.75), [w, index, is_balloon, stops](platform::anim::TimerEvent&) {
      auto g = w.lock();
      if (!g) return;
      // Popping a bomb this way removes it without calling blast, so bombs do not set each other
      // off.
      if (is_balloon) g->remove_balloon(index, true, true, true);
      else g->remove_food(index, true, true);
      g->blast_pop_done(stops);
    });
  }
  // Nothing left to pop (every target already waits elsewhere, or none).
  if (pending_blast_pops <= 0) blast_pop_done(false, false);
}

// A blast pop has happened or will not (its item was caught, fell off or
// left the screen first). The stopping pop ends the shake 150 ms later; so
// does the end of the last pending pop while the shake still runs, which
// covers a blast whose stopping item already waited for an earlier one.
// Mended: a shake whose stopping pop was cancelled would otherwise refuse taps and skip spawns for good.
void PopBalloons::blast_pop_done(bool stops, bool counted) {
  // counted is false when nothing was queued; taking one off then would put the count below zero.
  if (counted) --pending_blast_pops;
  const bool all_done = pending_blast_pops <= 0 && shaking();
  // The check lets one stop timer run at a time, so later pops do not add another.
  if ((stops || all_done) && !timers->count("cancel_shake")) {
    std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
    add_timer("cancel_shake", 150, [w](platform::anim::TimerEvent&) {
      if (auto g2 = w.lock()) g2->screen_shake(false);
    });
  }
}

void PopBalloons::cancel_blast_pop(int index) {
  const std::string timer = "bomb_pop" + idx(index);
  // An ordinary pop has no blast timer and leaves the count alone.
  if (!timers->count(timer)) return;
  cancel_timer(timer);
  blast_pop_done(false);
}

// Both switching on and switching off start from rest: the running transitions are cancelled, the
// game goes back to 0, 0 and the flash is hidden. A blast calls this once for each layer, and the
// second call just restarts the shake. The flash rectangle is made on first use and kept.
void PopBalloons::screen_shake(bool on) {
  const Screen s = screen();
  auto it = items->find("flash_rect");
  NodePtr flash = it == items->end() ? nullptr : it->second;
  if (!flash) {
    flash = display::new_rect((*layers)["effects"].get(), s.cx, s.cy, s.width, 360);
    flash->name = "flash_rect";
    flash->blend = display::BlendMode::Add;
    flash->alpha = 0;
    (*items)["flash_rect"] = flash;
  }
  cancel_transition("shake_transition");
  cancel_transition("electroshock");
  x = 0;
  y = 0;
  flash->alpha = 0;
  if (!on) return;
  auto step = std::make_shared<int>(0);
  auto next = std::make_shared<std::function<void()>>();
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  *next = [w, step, next] {
    auto g = w.lock();
    if (!g) return;
    static const float offsets[6] = {-2.5f, 2.5f, 0, 2.5f, -2.5f, 0};
    // Six moves of 40 ms make one cycle of 240 ms, as long as the six changes of the flash started
    // at move 0, so both begin each cycle together. x and y share the offset, which makes the
    // shake diagonal.
    const int k = (*step)++ % 6;
    if (k == 0) {
      g->x = g->y = 0;
      g->flash(0);
    }
    auto p = to(40, {{"x", offsets[k]}, {"y", offsets[k]}});
    p.on_complete = [next](const auto&) { (*next)(); };
    g->add_transition("shake_transition", g, p);
  };
  (*next)();
}

// The flash of one shake cycle: to 0.75 and back three times, 40 ms a change.
void PopBalloons::flash(int change) {
  // Even changes brighten and odd ones darken, so stopping after change 5 leaves the rectangle
  // invisible.
  if (change >= 6) return;
  auto f = (*items)["flash_rect"];
  auto p = to(40, {{"alpha", change % 2 == 0 ? 0.75 : 0}});
  std::weak_ptr<PopBalloons> w = std::static_pointer_cast<PopBalloons>(shared_from_this());
  p.on_complete = [w, change](const auto&) {
    if (auto g = w.lock()) g->flash(change + 1);
  };
  add_transition("electroshock", f, p);
}

void PopBalloons::pause_callback() {
  paused = !paused;
  // The clouds are moved by the frame listener and not by transitions, so they are stopped by
  // removing it. Physics and particles are halted separately from the game's own pause at the end.
  listen_frames(!paused);
  if (paused) {
    physics::world().pause();
    particles::freeze();
  } else {
    physics::world().start();
    particles::wake();
  }
  pause(paused);
}

void PopBalloons::death_callback(const nlohmann::json&) {
  // Set first, as it makes touches do nothing and keeps new_baloon from arming another spawn.
  over = true;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  arcade_parts::show_over(*this, 1250, ui);
}

void PopBalloons::continue_callback() {
  // Has to be cleared before new_baloon is called, which re-arms the spawner only while the game
  // is not over. The continued game has a single life and keeps its score and row.
  over = false;
  lives = 1;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(false);
  new_baloon();
}

// The event bus outlives the game, so the listener has to be taken off it here.
void PopBalloons::teardown() { listen_frames(false); }

std::shared_ptr<PopBalloons> new_pop_balloons_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<PopBalloons>("minigame_pop_balloons", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<PopBalloons>("minigame_pop_balloons", new_pop_balloons_minigame);
}

}  // namespace minigame_pop_balloons
