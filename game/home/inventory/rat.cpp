// The rat that now and then runs through a home room: a skeleton figure on
// its running line that turns inside the room, flees faster when tapped,
// is stunned by one tap too many, hangs from the finger on a physics joint
// and, dropped, bounces back to its line and runs out.
#include <algorithm>
#include <cmath>

#include "game/audio/sounds.hpp"
#include "game/core/constants.hpp"
#include "game/core/startup_globals.hpp"
#include "game/display/host.hpp"
#include "game/display/lib_object_position.hpp"
#include "game/display/lib_object_spine.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "game/services/gamenetworks/lib_gamenetworks.hpp"
#include "game/state/state_env.hpp"
#include "platform/anim/easing.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/touch.hpp"
#include "platform/physics/physics.hpp"

namespace home_lib_inventory {

namespace {

// Moves one figure through the modes running, dizzy and dropping, with carried_ as a separate flag
// while a finger holds it. new_rat only builds it; a later run() starts the "move" transition, and
// arrived() then either turns it back or hands over to stop_callback. A tap on a running rat
// re-aims or stuns it, a press on a dizzy one picks it up, and the release goes through let_go and
// drop to wake_and_run.
constexpr const char* kRatFolder = "images/home/rat/";
// Speeds are in content units per second. A rat waking from a stun starts from 500 and so leaves
// at 500 * 1.25 = 625, or at max_speed if that is lower.
constexpr double kStunnedSpeed = 500, kFleeFactor = 1.25;

using kit::play;

}  // namespace

std::shared_ptr<Rat> new_rat(RatParams p) {
  auto rat = std::make_shared<Rat>();
  rat->name = "rat";
  rat->speed = p.speed;
  rat->max_speed = p.max_speed;
  rat->run_out = p.run_out;
  rat->direction = p.direction > 0 ? 1 : (p.direction < 0 ? -1 : 0);
  rat->x = p.x;
  // line_y keeps the running height, because y changes while the rat is carried; run and drop both
  // return to it.
  rat->y = rat->line_y = p.y;
  // A plain box to catch taps: the figure's parts are small and move.
  auto hit = platform::display::new_rect(rat.get(), 0, -12, 56, 30);
  hit->name = "hit_area";
  hit->alpha = 0;
  hit->isHitTestable = true;
  (*rat->items)["hit_area"] = hit;
  lib_object_spine::Params sp;
  sp.json_filename = std::string(kRatFolder) + "rat_skeleton.json";
  sp.images_dir = kRatFolder;
  sp.spine_scale = 0.25f;
  sp.play_event_sounds = true;
  sp.skip_off_screen_check = true;
  auto spine = lib_object_spine::new_spine_object(sp);
  // The figure stands still while the frame updates are switched off.
  spine->skip_frame = [] { return startup_globals().updating_disabled; };
  if (spine->create()) {
    spine->set_offscreen_check(false);
    spine->name = "spine";
    rat->insert(spine);
    (*rat->items)["spine"] = spine;
    rat->spine = spine;
  } else {
    debug("WARNING: the rat has no figure (its skeleton could not be read)");
  }
  if (p.group) p.group->insert(rat);
  // The raw pointer served only the insert above; cleared, it can't dangle in the stored options
  // if the group goes first.
  p.group = nullptr;
  rat->options = std::move(p);
  std::weak_ptr<Rat> weak = rat;
  rat->add_touch_listener([weak](const TouchEvent& e) {
    auto r = weak.lock();
    return r ? r->touch(e) : false;
  });
  // A rat destroyed in the hand may still have a body, a joint and a world it started, so let_go
  // gives them back. drop is not called, so no landing is animated for a dying object.
  rat->on_destroy = [](DisplayObject& self) {
    auto& r = static_cast<Rat&>(self);
    r.start(false);
    if (r.carried()) {
      r.options.drop_callback = nullptr;
      r.let_go();
    }
  };
  rat->set_animation("run");
  rat->start(true);
  return rat;
}

std::pair<float, float> Rat::limits() const {
  const RoomScreen s = screen_measures();
  if (options.room_width) return {s.cx - *options.room_width / 2, s.cx + *options.room_width / 2};
  return {s.left, s.right};
}

// Picks the end of the next run and may change direction and run_out on the way. Half the time a
// rat not yet leaving gets a turning point 10 to 100 units past the centre; run_out is then set,
// so the leg after it must leave. Exits lie 50 beyond the limits: with limits 0 and 800 and x at
// 300, nearest gives -50.
float Rat::get_target_x(bool nearest) {
  const RoomScreen s = screen_measures();
  const auto [lo, hi] = limits();
  if (direction == 0) direction = x > s.cx ? -1 : 1;
  if (run_out || state_env::random_int(1, 100) < 50) {
    if (nearest) return (x - lo) <= (hi - x) ? lo - 50 : hi + 50;
    return direction > 0 ? hi + 50 : lo - 50;
  }
  run_out = true;
  const int c = static_cast<int>(std::lround(s.cx));
  return static_cast<float>(direction > 0 ? state_env::random_int(c + 10, c + 100)
                                          : state_env::random_int(c - 100, c - 10));
}

void Rat::run(bool nearest) {
  // Mended: a stunned rat sent running (edit mode) was turned back mid-run
  // when its wake-up came; a running rat has no wake-up pending.
  cancel_timer("wake");
  const float target = get_target_x(nearest);
  const double time = speed > 0 ? 1000.0 * std::abs(target - x) / speed : 0;
  // The nearest exit may lie against the old direction, so direction is taken again from the real
  // target before the figure is mirrored.
  if (target != x) direction = target > x ? 1 : -1;
  if (spine) spine->xScale = static_cast<float>(direction < 0 ? -1 : 1);
  rotation = 0;
  y = line_y;
  set_animation("run");
  mode = "running";
  std::weak_ptr<Rat> weak = std::static_pointer_cast<Rat>(shared_from_this());
  platform::anim::TransitionParams t;
  t.time = time;
  t.props = {{"x", target}};
  t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    if (auto r = weak.lock()) r->arrived();
  };
  add_transition("move", shared_from_this(), t);
}

// Ending strictly inside the limits means a turning point was reached, so the rat runs back the
// other way; otherwise it is out of the room and the owner is told.
void Rat::arrived() {
  const auto [lo, hi] = limits();
  if (x > lo && x < hi) {
    direction = -direction;
    run(false);
    return;
  }
  if (options.stop_callback) options.stop_callback(x, speed, direction);
}

void Rat::hit() {
  if (mode != "running") return;
  mode = "dizzy";
  cancel_transition("move");
  set_animation("hit");
  if (lib_gamenetworks::loaded()) lib_gamenetworks::increment_achievement("achievement_mouse_hunter", 1);
  // This is the base for the wake-up speed, replacing whatever the chase had built up.
  speed = kStunnedSpeed;
}

void Rat::drop() {
  cancel_transition("move");
  rotation = 0;
  set_animation("run");
  mode = "dropping";
  std::weak_ptr<Rat> weak = std::static_pointer_cast<Rat>(shared_from_this());
  // The first rebound of the bounce makes the landing sound, once.
  auto bounce = platform::anim::easing_or_linear("outBounce");
  platform::anim::TransitionParams t;
  t.time = 300;
  t.props = {{"y", line_y}};
  // Watches the eased progress for its first step back: samples of 0.9, 1.0 and 0.95 play the
  // sound at 0.95. The start value -1 keeps the first sample from counting, and with no height to
  // fall (c is 0) progress stays 1 and no sound comes.
  t.easing = [bounce, last = -1.0, sounded = false](double ti, double d, double b, double c) mutable {
    const double v = bounce(ti, d, b, c);
    const double progress = c != 0 ? (v - b) / c : 1;
    if (!sounded && last >= 0 && progress < last) {
      sounded = true;
      play("mouse_fall");
    }
    last = progress;
    return v;
  };
  t.on_complete = [weak](const std::shared_ptr<platform::anim::Animatable>&) {
    auto r = weak.lock();
    if (!r) return;
    r->speed = kStunnedSpeed;
    r->wake_and_run(true);
  };
  add_transition("move", shared_from_this(), t);
}

// Forces the next run to leave the room. The flipped direction chooses the exit only when nearest
// is false; otherwise run works the direction out again. Repeated taps add up, 400 to 500 to 625,
// until max_speed.
void Rat::wake_and_run(bool nearest) {
  cancel_timer("wake");
  direction = -direction;
  run_out = true;
  speed = std::min(speed * kFleeFactor, max_speed);
  run(nearest);
}

void Rat::set_animation(const std::string& kind) {
  auto s = std::static_pointer_cast<lib_object_spine::SpineObject>(spine);
  if (!s || !s->state) return;
  if (kind == "hanging") {
    s->setAnimationByName(0, "hanging_t", true);
  } else if (kind == "hit") {
    s->setAnimationByName(0, "drop_dead_t", false);
    s->addAnimationByName(0, "dead_loop_t", true);
  } else {
    s->setAnimationByName(0, "run_t", true);
  }
}

void Rat::start(bool on) {
  if (auto s = std::static_pointer_cast<lib_object_spine::SpineObject>(spine)) s->start(on);
}

void Rat::carry_to(float cx, float cy) {
  const RoomScreen s = screen_measures();
  float top = s.top;
  auto& host = display_host::host();
  if (host.banner_shown && host.banner_shown()) top += static_cast<float>(lib_object_position::banner_drag_offset());
  // Keeps the rat below the top edge and a shown banner: with a top of 60, a finger at 20 holds it
  // at 60.
  cy = std::max(cy, top);
  if (joint_ && joint_->valid()) {
    joint_->set_target(cx, cy);
    return;
  }
  // No physics world to hang in: the rat follows the finger.
  auto local = parent() ? parent()->content_to_local(cx, cy) : platform::display::Vec2{cx, cy};
  x = local.x;
  y = local.y;
}

void Rat::let_go() {
  auto& world = platform::physics::world();
  // The joint hangs on the body, so it goes first.
  if (joint_) world.remove_joint(joint_);
  if (body_) world.remove_body(body_);
  joint_.reset();
  body_.reset();
  // Only the world this rat started: the next scene may already run its own.
  if (started_physics_ && world.generation() == world_generation_) world.stop();
  started_physics_ = carried_ = false;
  rotation = 0;
}

bool Rat::touch(const TouchEvent& e) {
  if (!enabled) return false;
  auto self = std::static_pointer_cast<Rat>(shared_from_this());
  if (e.phase == "began" && !carried_) {
    if (mode == "running") {
      if (options.hit_callback) options.hit_callback();
      play("mouse_hit");
      ++hit_cnt;
      // With the default of 2, the first two taps speed the rat up and the third stuns it. The
      // count goes on after a wake-up, so a later tap stuns at once.
      if (hit_cnt <= static_cast<int>(constants::number("rat_hit_cnt", 2))) {
        wake_and_run();
      } else {
        hit();
        std::weak_ptr<Rat> weak = self;
        add_timer("wake", state_env::random_int(1000, 2000), [weak](platform::anim::TimerEvent&) {
          if (auto r = weak.lock()) r->wake_and_run(true);
        });
      }
    } else if (mode == "dizzy") {
      // Focus keeps the finger's later events coming here even when it slides off the small hit
      // box.
      platform::input::set_focus(self, e.id);
      carried_ = true;
      // Otherwise the wake-up would set the rat running while it is still held.
      cancel_timer("wake");
      auto local = parent() ? parent()->content_to_local(e.x, e.y) : platform::display::Vec2{e.x, e.y};
      x = local.x;
      y = local.y;
      set_animation("hanging");
      // The callback both reports the pickup and decides whether this rat may start a physics
      // world; one already running is used either way.
      const bool physics = options.pickup_callback ? options.pickup_callback() : true;
      auto& world = platform::physics::world();
      if (physics && !world.started()) {
        world.start();
        started_physics_ = true;
        world_generation_ = world.generation();
      }
      if (world.started()) {
        platform::physics::BodyDef def;
        platform::physics::FixtureDef f;
        f.shape = platform::physics::Shape::polygon({{0, 0}, {8, 50}, {-8, 50}});
        f.density = 30;
        f.bounce = 0.5f;
        f.friction = 0.5f;
        f.filter.categoryBits = 1;
        // A zero mask lets the body collide with nothing, so it only swings from the finger.
        f.filter.maskBits = 0;
        def.fixtures.push_back(f);
        def.angularDamping = 10;
        body_ = world.add_body(self, def);
        if (body_) joint_ = world.add_touch_joint(body_, e.x, e.y);
      }
    }
    return true;
  }
  if (!carried_) return true;
  if (e.phase == "moved") {
    carry_to(e.x, e.y);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    // The body must be gone before drop starts its transition, or physics and the transition would
    // both move the rat.
    let_go();
    drop();
    if (options.drop_callback) options.drop_callback();
  }
  return true;
}

}  // namespace home_lib_inventory
