// The wool ball on the living room's table: grabbed, it becomes a body of the
// physics world pulled by the finger, thrown it rolls inside four invisible
// walls round the screen; parked, it rests on the table again.
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/state/home_lib_inventory_def.hpp"
#include "game/home/inventory/livingroom_objects.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"

namespace home_lib_inventory {

namespace ph = platform::physics;
namespace pd = platform::display;

namespace {
// Switches the ball between two states: parked, where its position is set directly or by a
// transition, and in play, where a physics body drives it. The first touch on a parked ball calls
// start_play, which makes the body and four walls; the finger then pulls the body through a joint.
// Release drops the joint and hands over to the owner's callback. park, set and destruction all go
// through stop_play, which takes the body and walls out of the shared world again.
constexpr float kRestScale = 0.8f;
constexpr float kHitSpeed = 100;
}  // namespace

// Keeps the bottom of the shrunken ball at one height for every radius: radius 15 rests at y + 4
// and radius 25 at y - 4, and adding radius * 0.8 gives y + 16 both times.
float wool_rest_y(float y, float radius) { return y + (20 - radius) * kRestScale; }

// Picks the nearer full turn so the ball unwinds the short way: 450 becomes 90 and goes to 0,
// while -30 becomes 330 and goes on to 360.
float wool_park_rotation(float rotation) {
  float r = std::fmod(rotation, 360.0f);
  if (r < 0) r += 360;
  return r > 180 ? 360.0f : 0.0f;
}

std::shared_ptr<Wool> new_wool(WoolParams params) {
  auto w = std::make_shared<Wool>();
  w->def_name = "livingroom_ball";
  w->def = home_lib_inventory_def::catalog(w->def_name);
  w->name = "wool";
  Node* group = params.group;
  params.group = nullptr;
  w->options = std::move(params);
  w->x = w->options.x;
  w->y = w->options.y;
  if (group) group->insert(w);
  w->set(w->options.id);
  w->listen_touch(w);
  w->enabled = true;
  // The world is shared and outlives the ball, so the body and walls must be taken out when the
  // ball is destroyed.
  lib_object::extend_on_destroy(*w, [](DisplayObject& o) { static_cast<Wool&>(o).stop_play(); });
  return w;
}

float Wool::floor_y() const {
  return options.floor_y.value_or(screen_measures().bottom - 20);
}

void Wool::set(const Json& want) {
  enabled = false;
  const Json* v = variant_for(want, "wool");
  destroy_item("ball");
  id = v ? want : Json(1);
  radius = 15;
  sound_id = nullptr;
  if (v) {
    const Json body = v->value("physics", Json::object()).value("body", Json::object());
    if (body.contains("radius") && body["radius"].is_number()) {
      radius = body["radius"].get<float>();
    } else {
      debug("wool: variant " + want.dump() + " has no body radius; using 15");
    }
    sound_id = v->value("sound_id", Json());
    if (auto img = new_def_image(*v, this)) (*items)["ball"] = img;
  }
  // Comes after the radius is known, because the resting height depends on it. It also ends any
  // play, so no body with the old radius stays in the world.
  park({}, true);
  enabled = true;
}

void Wool::park(std::function<void()> callback, bool instant) {
  // Play ends before the position is touched, otherwise the body would go on moving the ball
  // against the transition. "grow" is cancelled next because it drives the same scales.
  stop_play();
  cancel_transition("grow");
  const float ty = wool_rest_y(options.y, radius);
  if (instant) {
    cancel_transition("park");
    x = options.x;
    y = ty;
    xScale = yScale = kRestScale;
    rotation = 0;
    is_parking = false;
    if (callback) callback();
    is_parked = true;
    return;
  }
  is_parking = true;
  // fmod keeps the sign, so negative angles are lifted into 0 to 360. The target below assumes
  // that range; from 330 to 360 the ball turns 30, not many turns.
  rotation = std::fmod(rotation, 360.0f);
  if (rotation < 0) rotation += 360;
  platform::anim::TransitionParams t;
  t.time = 250;
  t.easing = "outSine";
  t.props = {{"x", options.x}, {"y", ty}, {"xScale", kRestScale}, {"yScale", kRestScale},
             {"rotation", wool_park_rotation(rotation)}};
  std::weak_ptr<Wool> weak = std::static_pointer_cast<Wool>(shared_from_this());
  t.on_complete = [weak, callback](const auto&) {
    auto s = weak.lock();
    if (!s) return;
    s->is_parked = true;
    s->rotation = 0;
    if (callback) callback();
    // Cleared after the callback, so touches are still refused while it runs.
    s->is_parking = false;
  };
  add_transition("park", shared_from_this(), t);
}

void Wool::start_play(std::function<void()> callback) {
  if (game_mode) return;
  game_mode = true;
  auto& world = ph::world();
  // Another scene may have left the world without gravity (the sink's water).
  world.set_gravity(0, 9.8f);
  // Records whether this ball started the world, and which run of it, so that stop_play can tell
  // its own world from someone else's.
  if (!world.running()) {
    world.start();
    started_world_ = true;
    world_generation_ = world.generation();
  }
  const Json* v = variant_for(id, "wool");
  const Json phys = v ? v->value("physics", Json::object()) : Json::object();
  const Json body = phys.value("body", Json::object());
  ph::BodyDef def;
  def.type = ph::BodyType::Dynamic;
  ph::FixtureDef f;
  // The full-size radius, not the parked 0.8 scale, since the grab also grows the picture to scale
  // 1.
  f.shape = ph::Shape::circle(radius);
  f.density = body.value("density", 1.0f);
  f.friction = body.value("friction", 0.3f);
  f.bounce = body.value("bounce", 0.2f);
  def.fixtures = {f};
  def.angularDamping = phys.value("angularDamping", 3.0f);
  def.linearDamping = phys.value("linearDamping", 0.05f);
  body_ = world.add_body(shared_from_this(), def);
  if (body_) {
    std::weak_ptr<Wool> weak = std::static_pointer_cast<Wool>(shared_from_this());
    body_->add_collision_listener([weak](const ph::Collision& c) {
      if (auto s = weak.lock()) s->on_collision(c.phase == "began", c.velocity1);
    });
  }
  // The walls hang from the ball's parent, so they share its frame.
  auto* parent = this->parent();
  const RoomScreen s = screen_measures();
  const float top = s.top + (banner_on(false) ? static_cast<float>(lib_object_position::banner_drag_offset()) : 0);
  const float h = s.bottom - s.top;
  struct WallDef {
    const char* name;
    float cx, cy, w, h;
  };
  // Each wall is 20 thick and centred outside the play area, so its inner edge is the limit. With
  // the screen bottom at 320 and the default floor of 300, the lower wall is centred at 330 and
  // its top edge is at 320.
  const WallDef walls[] = {{"platform_bottom", s.cx, floor_y() + 30, s.width, 20},
                           {"platform_left", s.left - 10, s.top + h / 2, 20, h},
                           {"platform_right", s.right + 10, s.top + h / 2, 20, h},
                           {"platform_top", s.cx, top - 10, s.width, 20}};
  for (const auto& wd : walls) {
    if (!parent) break;
    auto local = parent->content_to_local(wd.cx, wd.cy);
    auto wall = pd::new_rect(parent, local.x, local.y, wd.w, wd.h);
    wall->name = wd.name;
    wall->isVisible = false;
    ph::BodyDef sd;
    sd.type = ph::BodyType::Static;
    ph::FixtureDef sf;
    sf.density = 1;
    sf.bounce = 0;
    sf.friction = 0.5f;
    sd.fixtures = {sf};
    world.add_body(wall, sd);
    (*items)[wd.name] = wall;
    walls_.push_back(wall);
  }
  if (callback) callback();
}

void Wool::remove_joint() {
  if (joint_) ph::world().remove_joint(joint_);
  joint_.reset();
}

void Wool::stop_play() {
  if (!game_mode) return;
  // The joint hangs on the body, so it goes first.
  remove_joint();
  auto& world = ph::world();
  if (body_) world.remove_body(body_);
  body_.reset();
  for (auto& w : walls_) {
    world.remove_body(*w);
    w->remove_self();
    // `items` may already be gone when this runs during destruction; `walls_` still holds the wall
    // at this point.
    if (items) items->erase(w->name);
  }
  walls_.clear();
  // Mended: only the world this ball started stops; one that was running before the throw,
  // or the next scene's own world when the room is destroyed after that scene started it, runs on
  if (started_world_ && world.generation() == world_generation_) world.stop();
  started_world_ = false;
  game_mode = false;
}

void Wool::on_collision(bool began, platform::display::Vec2 v) {
  // The speed it hit with: by the time the contact is reported the bounce has already slowed the body.
  if (!began || joint_ || !body_ || sound_id.is_null()) return;
  // The axes are tested separately: (101, 0) makes a sound, while (80, 80) stays silent although
  // its total speed is about 113.
  if (std::abs(v.x) > kHitSpeed || std::abs(v.y) > kHitSpeed)
    if (auto* m = sounds::manager(); m && sound_id.is_string()) m->play_sound(sound_id.get<std::string>());
}

bool Wool::touch(const TouchEvent& e) {
  if (!enabled || is_parking) return false;
  auto* parent = this->parent();
  if (e.phase == "began") {
    platform::input::set_focus(shared_from_this(), e.id);
    focused_ = true;
    if (parent) {
      const auto p = parent->content_to_local(e.x, e.y);
      touch_dx = p.x - x;
      touch_dy = p.y - y;
    }
    if (is_parked) {
      platform::anim::TransitionParams g;
      g.time = 500;
      g.easing = "outElastic";
      g.props = {{"xScale", 1}, {"yScale", 1}};
      add_transition("grow", shared_from_this(), g);
      is_parked = false;
      // Must come before the joint below, which needs the body made here. A ball caught while
      // still rolling skips this and only gets a new joint.
      start_play();
    }
    if (auto* m = sounds::manager()) m->play_sound("wool_touch");
    if (game_mode && body_ && parent) {
      remove_joint();
      joint_ = ph::world().add_touch_joint(body_, x, y);
    }
    if (options.began_callback) options.began_callback(*this);
  } else if (focused_ && e.phase == "moved") {
    if (joint_ && parent) {
      auto p = parent->content_to_local(e.x, e.y);
      joint_->set_target(p.x, p.y);
    }
    if (options.moved_callback) options.moved_callback(*this);
  } else if (focused_ && (e.phase == "ended" || e.phase == "cancelled")) {
    platform::input::set_focus(nullptr, e.id);
    focused_ = false;
    // The body stays in the world, so the ball flies on with the speed it has. The joint is gone
    // before the callback, which may park the ball.
    remove_joint();
    if (options.ended_callback) options.ended_callback(*this);
  }
  return true;
}

}  // namespace home_lib_inventory
