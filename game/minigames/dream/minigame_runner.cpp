// The runner's round: the pet and its box, taps and jumps, the per-frame
// step and its clock, the collision rules and the score, the death and win
// sequences, and the pause. The houses, stars and rat are in
// minigame_runner_world.cpp, the sky in minigame_runner_sky.cpp.
#include "game/minigames/dream/minigame_runner.hpp"

#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/core/settings.hpp"
#include "game/display/ui_effects.hpp"
#include "game/minigames/minigame_scene_template.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/skeleton/skeleton.hpp"
#include "platform/skeleton/state.hpp"

namespace minigame_runner {

namespace display = platform::display;
namespace physics = platform::physics;
namespace particles = platform::particles;
using platform::anim::TimerEvent;
using physics_common::tween;

// The n-th star pays n times kStarPoints. pickup raises the count before asking, so the first star
// is n = 1, and three stars bring 1 + 2 + 3 = 6 times kStarPoints.
int star_value(int n) { return kStarPoints * n; }
// Twice the value of the last star collected: after three stars a bite costs 6 * kStarPoints, as
// much as those three earned.
int star_penalty(int collected) { return 2 * kStarPoints * collected; }

// Negative is upward, because build sets gravity to +20 in y. The second jump pushes less; a
// frame_factor of 2 halves either force, so the first becomes -2.75 * kJumpForceScale.
float jump_force(bool second, float frame_factor) {
  return (second ? -4.f : -5.5f) / frame_factor * kJumpForceScale;
}

// Null for an unknown name or before the layer table exists. load_player uses the result
// unchecked, so build must add the layers first.
NodePtr Runner::layer(const char* name) const {
  return layers && layers->count(name) ? layers->at(name) : nullptr;
}
NodePtr Runner::item(const std::string& key) const {
  return items && items->count(key) ? items->at(key) : nullptr;
}

void Runner::debug(const std::string& message) const {
  if (settings::flag("debug")) platform::log::debug("MINIGAME-RUNNER", message);
}

double Runner::now() const { return minigame_parts::now(); }

std::shared_ptr<Runner> new_runner_minigame(physics_common::UiFn ui) {
  return physics_common::make_game<Runner>("minigame_runner", std::move(ui));
}

// The order matters: the layers come before whatever is inserted into them, the pet and the rat
// before start_gap is measured, and the first house before the rat is set on its height.
void Runner::build() {
  s = kit::screen();
  frame_factor = physics_common::frame_factor();
  rat_x = s.cx - 170;
  for (const char* l : {"back", "houses_back", "player", "stars_layer", "enemy", "particles", "houses_layer"}) add_layer(l);
  build_sky();
  // The listeners hold a weak handle, so the physics world and the event bus do not keep the round
  // alive; a late call finds nothing to lock and does nothing.
  auto w = weak();
  auto& world = physics::world();
  collision_listener = world.add_collision_listener([w](const physics::Collision& c) {
    if (auto g = w.lock()) g->collision(c);
  });
  minigame_scene_template::start_world();
  world.set_gravity(0, 20);
  clock_base = now();
  load_player();
  load_enemy();
  // The lead over the rat that the pet tries to keep. With the positions set here it is cx - (cx -
  // 170) = 170; update_spine_animations nudges the box forward when the lead is smaller.
  start_gap = (cat ? cat->x : s.cx) - rat_x;
  stars_count = 1;
  star_offset = 3;
  house_count = 1;
  auto first = new_house("house1", 6, s.left + kSegment * 1.5f);
  if (rat_group && first) rat_group->y = first->y - 69;
  house_count = 2;
  new_house("house2", std::nullopt, s.left + kSegment * 8);
  start_visitors();
  frame_listener = platform::input::bus().add("enterFrame", [w](const Json&) {
    if (auto g = w.lock(); g && g->running && !g->is_paused) g->frame();
    return false;
  });
  listen_taps(true);
  debug("new_runner_minigame()");
}

// Each listener id is zeroed once removed, so a second call does not remove it again.
void Runner::teardown() {
  debug("Destroy runner minigame");
  if (frame_listener) platform::input::bus().remove(frame_listener);
  frame_listener = 0;
  if (collision_listener) physics::world().remove_collision_listener(collision_listener);
  collision_listener = 0;
  listen_taps(false);
  if (cat) cat->stop_runtime();
}

// The physics box is made even when the pet cannot be, so jumps, collisions and falls work without
// a picture; other methods therefore test cat before using it.
void Runner::load_player() {
  lib_character::Params p = lib_character::stage_params(0.4f);
  cat = lib_character::new_character(p);
  float x = s.cx, y = s.cy;
  if (cat) {
    cat->name = "cat";
    cat->x = x;
    cat->y = y;
    cat->special_mode = "runner";
    layer("player")->insert(cat);
    (*items)["cat"] = cat;
    cat->set_full_skin();
    if (auto* st = cat->char_state()) {
      st->onComplete = [](int, int) {};
      st->onEnd = [](int) {};
      // The footstep comes from an event inside the clip, so the sound keeps time with the feet
      // and stops when another clip plays.
      st->onEvent = [](int, const platform::skeleton::Event& e) {
        if (e.name() == "runner") minigame_parts::sound("run_footstep");
      };
    }
    auto w = weak();
    add_timer("start_run", 300, [w](TimerEvent&) {
      // Mended: skipped once the round is over, so a pet caught in its first 300 ms keeps its panic.
      if (auto g = w.lock(); g && !g->is_game_over) g->pet_clip("runner_runner", true);
    });
  } else {
    debug("WARNING: the pet could not be built; its box runs alone");
  }
  // The hidden box is what physics moves; the picture follows it. update_spine_animations undoes
  // these same offsets, 5 across and 28 up, so change both places together.
  player_rect = display::new_rect(layer("player").get(), x + 5, y - 28, 38, 53);
  player_rect->name = "player_rect";
  player_rect->isVisible = false;
  // collision compares this field, not the node's own name, so "player" here must match the word
  // used there.
  player_rect->fields["name"] = "player";
  (*items)["player_rect"] = player_rect;
  physics::BodyDef def;
  def.type = physics::BodyType::Dynamic;
  // The box stays upright and awake, and with no friction or bounce a roof neither drags it along
  // nor throws it back up on landing.
  def.isFixedRotation = true;
  def.isSleepingAllowed = false;
  physics::FixtureDef f;
  f.friction = 0;
  f.bounce = 0;
  def.fixtures = {f};
  player_body = physics::world().add_body(player_rect, def);
  if (!player_body) debug("ERROR: no body for the pet's box");
}

void Runner::pet_clip(const std::string& clip, bool loop) {
  if (!cat || !cat->char_state()) return;
  // Bones and slots that the new clip does not key would otherwise keep the pose the last clip
  // left them in.
  if (auto* sk = cat->char_skeleton()) sk->setToSetupPose();
  if (!cat->char_state()->setAnimationByName(0, clip, loop)) debug("WARNING: the pet has no clip " + clip);
}

// The old listener goes before a new one is added, so calling this twice with true leaves one
// listener and a tap counts once. touch checks taps_on as well.
void Runner::listen_taps(bool on) {
  auto back = layer("back");
  if (touch_listener && back) back->remove_listener(touch_listener);
  touch_listener = 0;
  taps_on = on;
  if (!on || !back) return;
  auto w = weak();
  touch_listener = back->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : false;
  });
}

// The first tap jumps, the second jumps again in the air, and further taps are ignored until
// contact with a house clears both flags. A pet that ran off a roof without jumping still has both
// jumps.
bool Runner::touch(const display::TouchEvent& e) {
  if (e.phase != "began" || !taps_on || is_paused) return true;
  debug("Single jump: " + std::string(jumped ? "true" : "false") + ", Double jump: " +
        (double_jumped ? "true" : "false"));
  if (double_jumped || !player_body) return true;
  // Clearing the speed first gives a jump the same lift whether the pet is rising or falling.
  player_body->set_linear_velocity(0, 0);
  const auto c = player_body->position();
  // The force is chosen from jumped before the branch below changes it; set the flag earlier and
  // the first jump would get the weaker push.
  player_body->apply_force(0, jump_force(jumped, frame_factor), c.x, c.y);
  if (jumped) {
    minigame_parts::sound("run_jump2");
    double_jumped = true;
  } else {
    minigame_parts::sound("run_jump1");
    pet_clip("runner_jump_runner", false);
    jumped = true;
  }
  return true;
}

std::shared_ptr<Star> Runner::star_of(const display::Node& node) const {
  const int index = node.fields.value("index", 0);
  return std::dynamic_pointer_cast<Star>(item("star_" + std::to_string(index)));
}

// The two bodies can arrive in either order; pair sorts them into the order asked for, or gives
// two nulls when the names do not match.
void Runner::collision(const physics::Collision& c) {
  if (c.phase != "began") return;
  auto a = c.object1.lock(), b = c.object2.lock();
  if (!a || !b) return;
  const std::string na = a->fields.value("name", ""), nb = b->fields.value("name", "");
  debug("Collision: " + na + ", " + nb);
  auto pair = [&](const char* x, const char* y) -> std::pair<NodePtr, NodePtr> {
    if (na == x && nb == y) return {a, b};
    if (na == y && nb == x) return {b, a};
    return {nullptr, nullptr};
  };
  if (auto [p, h] = pair("player", "house"); p) {
    // The run clip restarts only after a jump, so passing from one house to the next does not set
    // it back to its first frame.
    if (jumped || double_jumped) {
      jumped = double_jumped = false;
      // Mended: a dead pet landing on a roof kept running instead of panicking.
      if (!is_game_over || is_won) pet_clip("runner_runner", true);
    }
  } else if (auto [p2, st] = pair("player", "star"); p2) {
    if (auto star = star_of(*st)) pickup(star);
  } else if (auto [p3, e] = pair("player", "enemy"); p3) {
    debug("enemy with player collision - game over");
    player_death();
  } else if (auto [e2, st2] = pair("enemy", "star"); e2) {
    if (auto star = star_of(*st2)) eat_star(star);
  }
}

// The count goes up before the value is worked out, so the third star adds 3 * kStarPoints. A star
// without a sprite is skipped with no sound or points.
void Runner::pickup(const std::shared_ptr<Star>& star) {
  auto sp = star->sprite();
  if (!sp) return;
  minigame_parts::sound("run_star");
  if (auto em = particles::find_emitter("StarPickupEmmiter")) {
    em->x = sp->x;
    em->y = sp->y;
    if (auto pl = layer("particles")) {
      // Back to 0 first, since the last pickup left the layer shifted. The sparks then drift left
      // with the speed: at speed_level 2, by 44 over 850 ms.
      pl->x = 0;
      add_transition("particles_drift", pl, tween(850, nullptr, {{"x", -22 * speed_level}}));
    }
    em->start();
  }
  ++stars_collected;
  const int value = star_value(stars_collected);
  score += value;
  if (auto* u = iface())
    u->set_score_text(score, {{"inc_score", value}, {"x", sp->x - 20}, {"y", sp->y - 15}, {"fade", 150},
                              {"size", 15}, {"distance", 15}});
  destroy_item("star_" + std::to_string(star->index));
}

void Runner::eat_star(const std::shared_ptr<Star>& star) {
  auto sp = star->sprite();
  if (!sp) return;
  const int penalty = star_penalty(stars_collected);
  // The score stops at zero: with one star collected and kStarPoints scored, the penalty is twice
  // that and leaves 0. stars_collected is not lowered here, so the next star keeps its higher
  // value.
  score = std::max(0, score - penalty);
  // Before the first star the bite costs nothing, and its popup says so: "- 0".
  if (auto* u = iface())
    u->set_score_text(score, {{"text", "- " + std::to_string(penalty)}, {"x", sp->x - 20}, {"y", sp->y - 15},
                              {"fade", 150}, {"size", 15}, {"distance", 15}});
  destroy_item("star_" + std::to_string(star->index));
  // Mended: a rat already biting the dead pet keeps biting instead of going back to the hunt.
  if (is_game_over && !is_won) return;
  rat_clip("bite", true);
  auto w = weak();
  add_timer("change_enemy_anim", 300, [w](TimerEvent&) {
    if (auto g = w.lock()) g->rat_clip("hunt", true);
  });
}

void Runner::init_star_pickup_particles() {
  // The particle type is created once and reused, while the emitter is deleted and made anew
  // because it has to sit in this round's own layer.
  if (!particles::find_type("StarPickup")) {
    particles::TypeSettings t;
    t.images = {std::string(kFolder) + "r_particle.png"};
    t.imageWidth = 17;
    t.imageHeight = 20;
    t.emissionShape = particles::Shape::Disc;
    t.emissionRadius = 20;
    t.lifeTime = 800;
    t.alphaStart = 0.9f;
    t.fadeInSpeed = 3;
    t.fadeOutSpeed = -3;
    t.fadeOutDelay = 150;
    t.scaleStart = 0.7f;
    t.scaleVariation = 0.3f;
    t.scaleInSpeed = 0.1f;
    t.scaleMax = 1;
    t.rotationVariation = 360;
    t.rotationChange = 40;
    t.killOutsideScreen = false;
    particles::create_type("StarPickup", std::move(t));
  }
  particles::delete_emitter("StarPickupEmmiter");
  auto em = particles::create_emitter("StarPickupEmmiter", 160, 240, 0, false, false);
  if (!em) return;
  layer("particles")->insert(em);
  em->attach("StarPickup", 20, 400);
}

void Runner::frame() {
  const double t = game_time();
  // The step is measured in thirtieths of a second: a frame of 16.7 ms gives about 0.5, so house
  // movement can follow elapsed time instead of the frame count.
  const double delta = (t - last_game_time) / 33.333;
  last_game_time = t;
  update_spine_animations();
  if (!running) return;
  update_houses_positions(delta);
  background_animation();
}

void Runner::update_spine_animations() {
  if (rat && rat_state) {
    // The clip advances by the difference between two scaled clock readings: at speed_level 1, 50
    // ms adds 0.01. pause_callback resets rat_clock with the same formula, so keep the two alike.
    const double reading = now() * speed_level / 5000;
    rat_state->update(static_cast<float>(reading - rat_clock));
    rat_clock = reading;
    rat_state->apply(*rat);
    // apply sets the bones' local values only; this turns them into the world positions used for
    // drawing.
    rat->updateWorldTransform();
  }
  if (enemy_rect && rat_group) {
    enemy_rect->x = rat_x + 15;
    enemy_rect->y = rat_group->y - 45;
    // The sensor is placed, never carried by gravity.
    if (enemy_body) enemy_body->set_linear_velocity(0, 0);
  }
  if (!player_rect) return;
  if (cat) cat->y = player_rect->y + 28;
  // Past this point a finished round no longer ties the pet's x to the box or checks for a fall;
  // only its height still follows.
  if (is_game_over) return;
  if (cat) cat->x = player_rect->x - 5;
  const float pet_x = cat ? cat->x : player_rect->x - 5;
  // A pet that has been pushed back regains ground slowly, 0.05 a frame, so one unit takes 20
  // frames.
  if (pet_x - rat_x < start_gap) player_rect->x += 0.05f;
  if (player_rect->y > 1.5f * s.bottom) {
    minigame_parts::sound("run_fall");
    player_death();
  }
}

// Falls and rat contacts both end here, and the first one wins. running stays true so that frames
// go on until the pet and the rat have left the screen.
void Runner::player_death() {
  if (is_game_over) return;
  is_game_over = true;
  rat_clip("bite", true);
  pet_clip("runner_rat_panic", true);
  listen_taps(false);
  add_timer("play_end_sound", 500, [](TimerEvent&) { minigame_parts::sound("run_end"); });
  if (auto* u = iface()) u->disable_pause(true);
  auto w = weak();
  add_timer("show_over", 250, [w](TimerEvent& e) {
    auto g = w.lock();
    if (!g) return;
    // A missing pet or rat counts as already gone: left - 200 passes the left - 100 test below, so
    // the ending cannot wait for something that does not exist.
    const float px = g->cat ? g->cat->x : g->s.left - 200, rx = g->rat_group ? g->rat_group->x : g->s.left - 200;
    if (px < g->s.left - 100 && rx < g->s.left - 100) {
      e.handle.cancel();
      g->running = false;
      if (auto* u = g->iface()) u->death_controller();
    }
  }, 0);
  platform::input::bus().dispatch("runner_ended", Json::object());
}

void Runner::game_won() {
  // A death ends the round for good: the dawn does not turn it into a win.
  if (is_game_over) return;
  // is_game_over alone means a death; both flags together mean a win. Setting it here also makes
  // player_death return early, so a later fall cannot undo the win.
  is_game_over = is_won = true;
  if (auto* u = iface()) u->disable_pause(true);
  auto w = weak();
  add_timer("show_over", 250, [w](TimerEvent& e) {
    auto g = w.lock();
    if (!g) return;
    // Waits while a rat is still in view; with no rat the first tick goes straight on.
    if (!(g->rat_group && g->rat_group->x < g->s.left - 100) && g->rat_group) return;
    e.handle.cancel();
    g->pet_clip("runner_happy", false);
    g->listen_taps(false);
    g->add_timer("stop_runtime", 50, [w](TimerEvent&) {
      auto g2 = w.lock();
      if (!g2) return;
      // Frames must stop before the pet rises: update_spine_animations would otherwise put its y
      // back to the box's height and cancel the transition.
      g2->running = false;
      if (g2->cat) {
        g2->cat->stop_runtime();
        g2->add_transition("pet_up", g2->cat, tween(400, nullptr, {{"y", g2->cat->y - 50}}));
      }
      g2->add_timer("win_timer", 1000, [w](TimerEvent&) {
        auto g3 = w.lock();
        if (auto* u = g3 ? g3->iface() : nullptr) u->death_controller(true, minigame_parts::text("mng_game_completed"));
      });
    });
  }, 0);
  platform::input::bus().dispatch("runner_ended", Json::object());
}

void Runner::pause_callback() {
  auto& world = physics::world();
  if (!is_paused) {
    is_paused = true;
    paused_at = now();
    world.pause();
    pause(true);
    return;
  }
  is_paused = false;
  // Moving the base forward by the length of the pause keeps it out of the game time: after 5 s
  // paused, the round resumes at the moment it stopped.
  clock_base += now() - paused_at;
  // Mended: the rat's clock takes up again from now, so the first frame after a pause steps its clip by one frame, not the whole pause.
  rat_clock = now() * speed_level / 5000;
  world.start();
  // Mended: taps come back with the round only, so a dead or finished pet does not jump again.
  pause(false);
}

void register_scene() {
  minigame_scene_template::set_constructor(
      "minigame_runner", [](minigame_scene_template::MinigameScene& scene, const Json&) {
        auto* sc = &scene;
        // The interface is looked up through the scene at each use instead of being stored, so the
        // scene must outlive the calls the round makes to it.
        auto g = new_runner_minigame([sc] { return sc->minigame_ui.get(); });
        minigame_scene_template::Game game;
        // game.object owns the round; the callbacks hold it weakly and fall back to doing nothing,
        // false or 0 once it is gone.
        std::weak_ptr<Runner> w = g;
        game.object = g;
        game.pause_callback = [w] {
          if (auto r = w.lock()) r->pause_callback();
        };
        // The runner never starts the interface's countdown: the interface gets its pause alone.
        game.is_paused = [w] {
          auto r = w.lock();
          return r && r->is_paused;
        };
        // build took its clock base earlier; taking it again here keeps the time before the scene
        // shows out of the round.
        game.on_will_show = [w] {
          if (auto r = w.lock()) {
            r->clock_base = r->now();
            // The game time restarts at 0: the first frame's step is never negative.
            r->last_game_time = 0;
          }
        };
        game.on_shown = [w] {
          if (auto r = w.lock()) r->init_star_pickup_particles();
        };
        game.visit_count = [w] {
          auto r = w.lock();
          return r ? r->stars_collected : 0;
        };
        return game;
      });
}

}  // namespace minigame_runner
