/*
 * Runs a side-scrolling shooter round. JSON data is checked into a Level, build() sets up layers,
 * physics bodies and listeners, and a count-down then starts the timers for lasers, planets and
 * asteroids. From there frame() moves the flying objects by writing their coordinates, while
 * collision() turns sensor contacts into damage, score, drops and death. Flags gate both: frame()
 * needs running and active, collision() needs active and not paused. build() must run before the
 * other steps because it creates the shared Impl, and teardown() unregisters the two listeners it
 * added. Timers and listeners hold weak pointers to the game, so a late one does nothing once the
 * game is gone.
 */
#include "game/minigames/bar/minigame_space_shooter.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/startup_globals.hpp"
#include "game/minigames/arcade/arcade_parts.hpp"
#include "game/minigames/bar/minigame_space_shooter_types.hpp"
#include "game/minigames/ui_parts.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/input/touch.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"
#include "platform/physics/physics.hpp"
#include "platform/skeleton/module.hpp"

namespace minigame_space_shooter {

namespace display = platform::display;
namespace physics = platform::physics;
using arcade_parts::to;
using lib_object::NodePtr;
using minigame_lib_ui::random_int;
using minigame_parts::sound;

namespace {

constexpr const char* kFolder = "images/minigames/minigame_space_shooter/";
constexpr const char* kLevelModule = "data.minigame_space_shooter_level";

std::string img(const std::string& name) { return std::string(kFolder) + name; }
// Scales per-frame movement to the frame rate: frames longer than 20 ms (about 30 a second) take a
// full step, shorter ones (about 60 a second) half a step, so the distance covered per second
// stays about the same.
double step_factor() { return startup_globals().frame_time > 20 ? 1 : 0.5; }
void debug(const std::string& m) { platform::log::debug("MINIGAME-SPACE-SHOOTER", m); }

// Frames stacked top to bottom: frame k at (2, 2 + (h + 4)(k - 1)).
display::ImageSheetPtr stacked_sheet(const std::string& file, int w, int h, int n) {
  std::vector<display::FrameRect> frames;
  for (int k = 1; k <= n; ++k) frames.push_back({2, 2 + (h + 4) * (k - 1), w, h});
  // The sheet size follows from the frame layout: two 61 by 43 frames start at y = 2 and y = 49,
  // the last ends at 92, and 2 * (43 + 4) - 2 = 92. The width needs just the 2 points left of the
  // frames.
  return display::new_image_sheet(file, frames, w + 2, n * (h + 4) - 2);
}

// One row per UFO kind, indexed by kind - 1. The frame size in w and h also serves as the size of
// the physics box, and ms is the time for one pass of the two-frame animation.
struct UfoKind {
  const char* sheet;
  int w, h;
  const char* sequence;
  double ms;
};
constexpr UfoKind kUfos[3] = {{"ufo_1_sheet.png", 61, 43, "ufo_1", 300},
                              {"ufo_2_sheet.png", 80, 29, "ufo_2", 260},
                              {"ufo_3_sheet.png", 57, 40, "ufo_3", 240}};

}  // namespace

// Starts from the defaults in Level and overwrites what the data gives correctly, so bad input is
// logged and still yields a playable level. Whatever comes in, the result has at least one wave,
// health above 0 and a spawn rate of at least 1, which later code relies on without checking
// again.
Level read_level(const nlohmann::json& data) {
  Level l;
  if (!data.is_object()) {
    debug("the level is not a table; the built-in level is used");
    l.waves = {{"straightLine", 160, 3, 0, 1}};
    return l;
  }
  // A missing key is passed over silently, while a key of the wrong type is logged. In both cases
  // the field keeps the value it had.
  auto number = [&](const char* key, double& field) {
    if (!data.contains(key)) return;
    if (data[key].is_number()) field = data[key].get<double>();
    else debug(std::string("level field ") + key + " is " + data[key].dump() + ", not a number; " + std::to_string(field) + " is used");
  };
  auto text = [&](const char* key, std::string& field) {
    if (!data.contains(key)) return;
    if (data[key].is_string()) field = data[key].get<std::string>();
    else debug(std::string("level field ") + key + " is " + data[key].dump() + ", not a text; \"" + field + "\" is used");
  };
  number("enemyHealth", l.enemyHealth);
  number("enemySpeed", l.enemySpeed);
  number("levelSpeed", l.levelSpeed);
  number("health", l.health);
  number("asteroidSpawnRate", l.asteroidSpawnRate);
  number("asteroidHealth", l.asteroidHealth);
  text("bgImage", l.bgImage);
  text("levelType", l.levelType);
  // change_health() divides by this value to get the bar's fill, so zero must not get through.
  if (l.health <= 0) {
    debug("level field health must be above 0; 100 is used");
    l.health = 100;
  }
  // This becomes the period of the repeating asteroid timer, so values near zero would flood the
  // screen.
  if (l.asteroidSpawnRate < 1) {
    debug("level field asteroidSpawnRate must be at least 1 ms; 4000 is used");
    l.asteroidSpawnRate = 4000;
  }
  // A missing key gives a null value here, which fails the array test below and ends in the
  // fallback wave.
  const nlohmann::json waves = data.value("waves", nlohmann::json());
  if (!waves.is_array()) debug("level field waves is not a list");
  else
    for (std::size_t i = 0; i < waves.size(); ++i) {
      const auto& w = waves[i];
      const std::string where = "wave " + std::to_string(i + 1) + " " + w.dump();
      // The fifth element is optional: ["straightLine", 160, 3, 0] passes and flies kind 1. A
      // fifth element that is present but not a number drops the whole wave.
      if (!w.is_array() || w.size() < 4 || !w[0].is_string() || !w[1].is_number() || !w[2].is_number() ||
          !w[3].is_number() || (w.size() > 4 && !w[4].is_number())) {
        debug(where + " is not {type, y, count, pause, kind}; it is left out");
        continue;
      }
      // Fractions are cut off in the integer fields, so a count of 0.5 becomes 0 and the wave is
      // dropped by the check below.
      Wave wave{w[0].get<std::string>(), w[1].get<float>(), w[2].get<int>(), w[3].get<int>(),
                w.size() > 4 ? w[4].get<int>() : 1};
      if (wave.type != "straightLine" && !minigame_space_shooter_types::path(wave.type)) {
        debug(where + " names no flight path; it is left out");
        continue;
      }
      // An unknown kind is corrected rather than dropped, since the number picks a row from a
      // table of three.
      if (wave.kind < 1 || wave.kind > 3) {
        debug(where + " has no UFO kind " + std::to_string(wave.kind) + "; kind 1 flies");
        wave.kind = 1;
      }
      if (wave.count < 1) {
        debug(where + " launches no UFO; it is left out");
        continue;
      }
      l.waves.push_back(wave);
    }
  // frame() indexes the waves without testing for an empty list, so one must exist even when every
  // entry was rejected.
  if (l.waves.empty()) {
    debug("the level has no wave; one straight line of three flies");
    l.waves = {{"straightLine", 160, 3, 0, 1}};
  }
  return l;
}

// The static local is filled on the first call and shared afterwards. build() copies it into the
// game, so changes to a game's own level do not reach the next game.
const Level& minigame_space_shooter_level() {
  static const Level l = [] {
    auto m = platform::skeleton::load_module(kLevelModule);
    if (!m) debug(std::string("the level module ") + kLevelModule + " could not be read; the built-in level is used");
    return read_level(m ? *m : nlohmann::json());
  }();
  return l;
}

// State of one round that the header keeps out of sight. build() replaces it as a whole, so
// nothing in it carries over from an earlier round.
struct SpaceShooter::Impl {
  arcade_parts::Screen s{};
  NodePtr ship, glow, fire, body, count_text;
  NodePtr bg[2];
  // Zero means not registered; teardown() tests for that and sets both back to zero.
  std::uint64_t frame_listener = 0, collision_listener = 0;
  // The physics world's generation when the round was built. teardown() compares it to tell
  // whether that world is still the current one.
  std::uint64_t world_generation = 0;
  bool running = false;  // the per-frame step, from the end of the count-down
  bool dying = false;    // from the rocket's death to a continue
  // Vertical distance from the rocket's position to the finger at the start of a drag.
  double y0 = 0;
  // Counts up to give each power-up drop its own timer name.
  int serial = 0;
  display::ImageSheetPtr ufo_sheets[3], explosion, explosion_asteroid;
};

NodePtr SpaceShooter::group(const char* name) const {
  auto it = layers->find(name);
  return it == layers->end() ? nullptr : it->second;
}
NodePtr SpaceShooter::ship() const { return impl_->ship; }

// Returns a separate list of owning pointers, so callers can remove nodes from the group while
// looping over the result. An unknown group gives an empty list.
std::vector<NodePtr> SpaceShooter::objects(const char* group_name, const std::string& name) const {
  std::vector<NodePtr> out;
  if (auto g = group(group_name))
    for (const auto& c : g->children())
      if (c && c->name == name) out.push_back(c);
  return out;
}

// Needs the game to be owned by a shared_ptr already, because shared_from_this() is used here and
// in level_setup(); it therefore cannot be called from a constructor. The frame listener is live
// at once, but frame() returns early until the count-down sets running.
void SpaceShooter::build() {
  impl_ = std::make_shared<Impl>();
  auto& I = *impl_;
  I.s = arcade_parts::screen();
  level = minigame_space_shooter_level();
  score = 0;
  current_wave = 1;
  launched = launch_counter = pause_counter = asteroid_counter = 0;
  health = level.health;
  // Scaled once here rather than in each frame, so the increase after the last wave has to be
  // scaled as well.
  enemy_speed = level.enemySpeed * step_factor();
  double_fire = false;
  paused = false;
  active = true;
  for (const char* l : {"level_group", "planet_group", "asteroid_group", "enemy_group", "weapon_group", "overlay_group",
                        "interface"})
    add_layer(l);
  for (int k = 0; k < 3; ++k) I.ufo_sheets[k] = stacked_sheet(img(kUfos[k].sheet), kUfos[k].w, kUfos[k].h, 2);
  I.explosion = stacked_sheet(img("explosionSprite.png"), 60, 60, 5);
  I.explosion_asteroid = stacked_sheet(img("explosionAsteroidSprite.png"), 100, 100, 5);
  I.world_generation = physics::world().generation();
  level_setup();
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  add_timer("count_down", 500, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->show_count_down();
  });
  // Just the start of a contact counts, so two objects that stay overlapped cause damage once. The
  // event holds weak references, and both objects must still exist to be handled.
  I.collision_listener = physics::world().add_collision_listener([w](const physics::Collision& c) {
    auto g = w.lock();
    if (!g || c.phase != "began") return;
    auto a = c.object1.lock(), b = c.object2.lock();
    if (a && b) g->collision(a, b);
  });
  I.frame_listener = platform::input::bus().add("enterFrame", [w](const nlohmann::json&) {
    if (auto g = w.lock()) g->frame();
    return false;
  });
}

void SpaceShooter::level_setup() {
  auto& I = *impl_;
  const auto& s = I.s;
  auto lg = group("level_group");
  auto bg = display::new_image(lg.get(), img("space_bg.png"), s.width, 360);
  bg->x = s.cx;
  bg->y = s.cy;
  bg->yScale = -1;
  (*items)["bg"] = bg;
  for (int k = 0; k < 2; ++k) {
    auto c = display::new_image(lg.get(), level.bgImage, 704, 360);
    // With the anchor at the left edge, x is where the picture begins. The copies thus start edge
    // to edge, at left and left + 704.
    c->anchorX = 0;
    c->x = s.left + 704.f * k;
    c->y = s.cy;
    c->alpha = 0.5f;
    if (random_int(1, 2) == 1) c->yScale = -1;
    (*items)["bg_copy_" + std::to_string(k + 1)] = c;
    I.bg[k] = c;
  }
  auto ship = display::new_group(group("overlay_group").get());
  ship->name = "ship";
  // Half of the 113-point width, which puts the rocket just outside the left edge until the glide
  // below brings it in.
  ship->x = s.left - 56.5f;
  ship->y = s.cy;
  I.ship = ship;
  (*items)["ship"] = ship;
  auto glow = display::new_image(ship.get(), img("rocket_glow.png"), 113, 72);
  glow->blend = display::BlendMode::Add;
  glow->alpha = 0;
  I.glow = glow;
  (*items)["ship_glow"] = glow;
  if (auto sheet = stacked_sheet(img("rocket_fire.png"), 77, 53, 4)) {
    auto f = display::new_sprite(ship.get(), sheet, {{"playerNormal", {1, 2, 3, 4, 3, 2}, 450, 0}});
    f->x = -55;
    f->play();
    I.fire = f;
    (*items)["ship_fire"] = f;
  }
  auto body = display::new_image(ship.get(), img("rocket.png"), 113, 72);
  I.body = body;
  (*items)["ship_body"] = body;
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  ship->add_touch_listener([w](const display::TouchEvent& e) {
    auto g = w.lock();
    return g ? g->touch(e) : true;
  });
  physics::BodyDef def;
  physics::FixtureDef fx;
  // A sensor reports contacts without pushing anything, so hits do not disturb positions that the
  // game writes itself.
  fx.isSensor = true;
  // The hull is tighter than the 113 by 72 picture: 42 points high at the tail, 24 at the nose and
  // 80 long. Near misses at the picture's corners do not count.
  fx.shape = physics::Shape::polygon({{-40, -21}, {40, -12}, {40, 12}, {-40, 21}});
  def.fixtures = {fx};
  def.isSleepingAllowed = false;
  if (!physics::world().add_body(ship, def)) debug("the rocket has no body: nothing can hit it");
  sound("def_start");
  // The rocket stops 70 points inside the safe area, clear of a notch.
  const float safe_left = s.left + std::max(0.f, display::stage().metrics().safe.left);
  // The glide changes x and a drag changes y, so the player can already steer while the rocket
  // flies in.
  add_transition("ship_glide", ship, to(600, {{"x", safe_left + 70}}));
}

// A circle takes its radius from w alone and ignores h, so pass equal sides for round objects. A
// failed body is logged and the node stays, visible but unable to hit anything.
void SpaceShooter::add_body(const NodePtr& node, float w, float h, bool circle) {
  physics::BodyDef def;
  physics::FixtureDef fx;
  fx.isSensor = true;
  fx.shape = circle ? physics::Shape::circle(w / 2) : physics::Shape::box(w, h);
  def.fixtures = {fx};
  def.isSleepingAllowed = false;
  if (!physics::world().add_body(node, def)) debug("no body for " + node->name);
}

// Takes the body out of the physics world before the node leaves the display tree. Use this for
// anything given a body by add_body(); planets have none and are removed directly. Null is
// accepted.
void SpaceShooter::remove_object(const NodePtr& node) {
  if (!node) return;
  physics::world().remove_body(*node);
  node->remove_self();
}

// Shows 3, 2 and 1 for a second each, then starts the game. With the 500 ms timer from build(),
// play begins about 3.5 seconds after the set-up.
void SpaceShooter::show_count_down() {
  auto& I = *impl_;
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  // The function refers to itself through a weak pointer, and the pending timer holds the strong
  // one. A strong self-reference would be a cycle that never frees; this way the function goes
  // away after the call with 0, which sets no further timer.
  auto step = std::make_shared<std::function<void(int)>>();
  *step = [w, ws = std::weak_ptr<std::function<void(int)>>(step)](int n) {
    auto g = w.lock();
    if (!g) return;
    auto& J = *g->impl_;
    if (J.count_text) J.count_text->remove_self(), J.count_text = nullptr;
    if (n == 0) {
      g->start_game_now();
      return;
    }
    auto t = minigame_parts::new_label(g->group("overlay_group").get(), std::to_string(n), J.s.cx, J.s.cy, 40, "count_down");
    t->tint = {1, 1, 1, 1};  // on the night sky
    J.count_text = t;
    sound("def_counter");
    g->add_timer("count_down", 1000, [s = ws.lock(), n](platform::anim::TimerEvent&) {
      if (s) (*s)(n - 1);
    });
  };
  (*step)(3);
  (void)I;
}

void SpaceShooter::start_game_now() {
  start_projectiles();
  // Opens the gate in frame(); until now the background stood still and no wave was counted.
  impl_->running = true;
  start_planets_spawns();
  if (level.levelType == "both") start_asteroid_spawns();
}

void SpaceShooter::start_projectiles() {
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  add_timer("fire", kFireMs, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->fire();
  }, 0);
}

// Each laser carries its own body and damage, so double fire doubles the damage when both beams
// hit. With the default healths a UFO falls to one laser and an asteroid to two.
void SpaceShooter::fire() {
  auto& I = *impl_;
  auto wg = group("weapon_group");
  auto laser = [&](const char* file, float x, float y) {
    auto l = display::new_image(wg.get(), img(file), 38, 17);
    l->name = "laser";
    l->yScale = 1.3f;
    l->x = x;
    l->y = y;
    add_body(l, 38, 17);
  };
  if (double_fire) {
    laser("laserbeam_green.png", I.ship->x + 55, I.ship->y - 7 + 0.75f);
    laser("laserbeam_green.png", I.ship->x + 55, I.ship->y + 7 + 0.75f);
    sound("laser_double");
  } else {
    laser("laserbeam_orange.png", I.ship->x + 45, I.ship->y + 0.75f);
    sound("laser_single");
  }
}

void SpaceShooter::start_asteroid_spawns() {
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  add_timer("asteroids", level.asteroidSpawnRate, [w](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->spawn_asteroid();
  }, 0);
}

NodePtr SpaceShooter::spawn_asteroid() {
  auto& I = *impl_;
  const auto& s = I.s;
  ++asteroid_counter;
  const int size = random_int(30, 100);
  auto a = display::new_image(group("asteroid_group").get(), img("asteroid.png"), size, size);
  a->name = "asteroid";
  a->x = s.width + 25;
  // Every second asteroid goes for the rocket's current height. Its centre is offset by its radius
  // plus 10: size 60 gives 40 points above or below, so its edge passes 10 points from the
  // rocket's centre line and still clips a rocket that stays put. The others take a random height.
  if (asteroid_counter % 2 == 0) a->y = I.ship->y + (random_int(1, 2) == 1 ? 1 : -1) * (size / 2.f + 10);
  else a->y = static_cast<float>(random_int(static_cast<int>(s.top) + 20, static_cast<int>(s.bottom) - 20));
  a->fields["rotSpeed"] = random_int(1, 3) * step_factor();
  a->fields["health"] = level.asteroidHealth;
  add_body(a, size, size, true);
  return a;
}

// Each planet schedules its successor, which allows a new random gap of 10 to 16 seconds every
// time; a repeating timer would have a fixed one. Ownership works as in the count-down: the
// waiting timer keeps the function alive.
void SpaceShooter::start_planets_spawns() {
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  auto next = std::make_shared<std::function<void(double)>>();
  *next = [w, wn = std::weak_ptr<std::function<void(double)>>(next)](double delay) {
    auto g = w.lock();
    if (!g) return;
    g->add_timer("planets", delay, [w, n = wn.lock()](platform::anim::TimerEvent&) {
      auto g2 = w.lock();
      if (!g2) return;
      const auto& s = g2->impl_->s;
      static const float sizes[3][2] = {{193, 193}, {151, 151}, {250, 116}};
      const int k = random_int(1, 3);
      auto p = display::new_image(g2->group("planet_group").get(), img("bg_planet_" + std::to_string(k) + ".png"),
                                  sizes[k - 1][0], sizes[k - 1][1]);
      p->name = "planet";
      const float scale = random_int(6, 10) / 10.f;
      p->xScale = p->yScale = scale;
      p->x = s.width + 200;
      // Uses an upper band or a lower band, leaving the middle of the screen, from 80 to 240, free
      // of planet centres.
      p->y = static_cast<float>(random_int(1, 2) == 1 ? random_int(-50, 80) : random_int(240, 370));
      p->rotation = static_cast<float>(random_int(-20, 20));
      if (n) (*n)(random_int(10000, 16000));
    });
  };
  (*next)(1000);
}

// Falls back to a still image when the animation sheet is missing, so callers must not assume a
// Sprite. The height from the wave matters for straight lines; a UFO on a flight path gets its
// position from the path in the same frame.
NodePtr SpaceShooter::spawn_enemy(const Wave& wave) {
  auto& I = *impl_;
  const UfoKind& k = kUfos[std::clamp(wave.kind, 1, 3) - 1];
  NodePtr e;
  if (auto sheet = I.ufo_sheets[std::clamp(wave.kind, 1, 3) - 1]) {
    auto sp = display::new_sprite(group("enemy_group").get(), sheet, {{k.sequence, {2, 1}, k.ms, 0}});
    sp->play();
    e = sp;
  } else {
    e = display::new_image(group("enemy_group").get(), img(k.sheet), k.w, k.h);
  }
  e->name = "enemy";
  e->x = I.s.width + 25;
  e->y = wave.type == "straightLine" ? wave.y : I.s.height / 2;
  e->fields["health"] = level.enemyHealth;
  // The 1-based index of the path point reached so far. frame() advances it before reading, so the
  // first position taken from a path is its second point.
  e->fields["point"] = 1;
  e->fields["waveType"] = wave.type;
  add_body(e, k.w, k.h);
  return e;
}

NodePtr SpaceShooter::spawn_powerup(int id, float x, float y) {
  auto p = display::new_image(group("asteroid_group").get(), img(id == 1 ? "firePowerup.png" : "healthPowerup.png"), 45, 45);
  p->name = "powerup";
  p->x = x;
  p->y = y;
  p->fields["id"] = id;
  p->fields["rotSpeed"] = step_factor();
  add_body(p, 45, 45);
  return p;
}

// Runs once per displayed frame. Launching comes before movement, so a new UFO already takes its
// first step in the frame that creates it.
void SpaceShooter::frame() {
  auto& I = *impl_;
  if (!I.running || !active) return;
  const auto& s = I.s;
  const double f = step_factor();
  // 1. Waves.
  ++launch_counter;
  const Wave& wave = level.waves[current_wave - 1];
  // Waits 30 short frames or 15 long ones, about half a second either way.
  if (launch_counter >= 15 / f && launched < wave.count) {
    spawn_enemy(wave);
    launch_counter = 0;
    ++launched;
  } else if (launched >= wave.count) {
    auto next = [&] {
      ++current_wave;
      launched = launch_counter = 0;
    };
    if (current_wave < static_cast<int>(level.waves.size())) {
      if (wave.pause > 0) {
        // The counter is cleared before moving on, so the next wave's pause starts from zero. A
        // pause of 90 holds for 90 frames, after which the normal launch delay still applies.
        if (++pause_counter >= wave.pause) pause_counter = 0, next();
      } else {
        next();
      }
    } else {
      // After the last wave the list starts over and the UFOs get faster: from a level speed of 3,
      // the steps go from 1.5 to 2 at half steps, or from 3 to 4 at full steps. Asteroids and
      // power-ups speed up too, as they move at half this value.
      current_wave = 1;
      launched = launch_counter = 0;
      enemy_speed += f;
    }
  }
  // 2. The background copies.
  for (int k = 0; k < 2; ++k) {
    auto& c = I.bg[k];
    c->x -= static_cast<float>(level.levelSpeed * f);
    // Once a copy has left the screen completely, it goes behind the other one, with a new random
    // flip to make the repeat less obvious.
    if (c->x <= s.left - 704) {
      c->x = I.bg[1 - k]->x + 704;
      c->yScale = random_int(1, 2) == 1 ? -1.f : 1.f;
    }
  }
  // 3. UFOs.
  for (auto& e : objects("enemy_group", "enemy")) {
    const std::string type = e->fields.value("waveType", "straightLine");
    if (type == "straightLine") {
      e->x -= static_cast<float>(enemy_speed);
      if (e->x < s.left - e->width() / 2) remove_object(e);
      continue;
    }
    const auto* path = minigame_space_shooter_types::path(type);
    int point = e->fields.value("point", 1);
    // A UFO without a usable path, or with none of it left, carries on as a straight flyer from
    // where it is, and the straight branch later removes it off screen.
    if (!path || point >= static_cast<int>(path->size())) {
      e->fields["waveType"] = "straightLine";
      continue;
    }
    ++point;
    e->fields["point"] = point;
    e->x = (*path)[point - 1].x;
    e->y = (*path)[point - 1].y;
    if (point >= static_cast<int>(path->size())) e->fields["waveType"] = "straightLine";
  }
  // 4. Asteroids and power-ups.
  for (auto& a : group("asteroid_group")->children()) {
    if (!a) continue;
    a->x -= static_cast<float>(enemy_speed / 2);
    a->rotation -= a->fields.value("rotSpeed", 0.0f);
  }
  for (auto& a : objects("asteroid_group", "asteroid"))
    if (a->x < s.left - a->width() / 2) remove_object(a);
  for (auto& a : objects("asteroid_group", "powerup"))
    if (a->x < s.left - a->width() / 2) remove_object(a);
  // 5. Planets.
  for (auto& p : objects("planet_group", "planet")) {
    p->x -= static_cast<float>(f);
    // The scale is included because planets are shrunk to between 0.6 and 1 of their picture size.
    if (p->x < s.left - p->width() * p->xScale / 2) p->remove_self();
  }
  // 6. Lasers.
  for (auto& l : objects("weapon_group", "laser")) {
    l->x += static_cast<float>(kLaserSpeed);
    if (l->x > s.right + 50) remove_object(l);
  }
}

// The two nodes can arrive in either order, and pair() sorts them into fixed roles, first the
// laser or rocket and then what it hit. Pairs not named below, such as an asteroid and a UFO, have
// no effect.
void SpaceShooter::collision(const NodePtr& a, const NodePtr& b) {
  if (!active || paused) return;
  // A laser touching two UFOs at once is reported twice; the first report removes it, so the
  // second must not deal damage again.
  if (!a->parent() || !b->parent()) return;  // already gone in this step
  auto is = [](const NodePtr& n, const char* name) { return n->name == name; };
  auto pair = [&](const char* x, const char* y, NodePtr& first, NodePtr& second) {
    if (is(a, x) && is(b, y)) return first = a, second = b, true;
    if (is(b, x) && is(a, y)) return first = b, second = a, true;
    return false;
  };
  NodePtr p, q;
  if (pair("laser", "enemy", p, q) || pair("laser", "asteroid", p, q)) {
    remove_object(p);
    const double h = q->fields.value("health", 0.0) - kLaserDamage;
    q->fields["health"] = h;
    if (h <= 0) {
      // The explosion reads the target's position and size, so it must come before the removal.
      show_explision(q);
      const std::string name = q->name;
      remove_object(q);
      set_score(name);
    }
  } else if (pair("ship", "powerup", p, q)) {
    const int id = q->fields.value("id", 1);
    remove_object(q);
    if (id == 1) {
      double_fire = true;
      bounce_ship();
      sound("def_bonus");
      std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
      add_timer("double_fire", kDoubleFireMs, [w](platform::anim::TimerEvent&) {
        if (auto g = w.lock()) g->double_fire = false;
      });
    } else {
      sound("def_heal");
      // Negative damage heals: at 70 health this gives 90, and at 90 it stops at the ceiling of
      // 100.
      change_health(-kHealthPowerup);
      bounce_ship();
    }
  } else if (pair("ship", "enemy", p, q) || pair("ship", "asteroid", p, q)) {
    show_explision(q);
    remove_object(q);
    change_health(kRamDamage);
    if (health <= 0) {
      show_explision(impl_->ship);
      // The rocket is hidden rather than removed, because continue_callback() shows the same node
      // again.
      impl_->ship->isVisible = false;
      death_callback();
    }
  }
}

// Changes health first and then the bar, so the new health holds even when no interface or bar
// exists. Death is not decided here; the caller checks health afterwards. From 100, a ram of 20
// gives 80 and a fill of 0.8.
void SpaceShooter::change_health(double damage) {
  health = std::min(kHealthCeiling, health - damage);
  if (health < 0) return;
  double fill = health / level.health;
  // Keeps the bar's horizontal scale just above zero, as a scale of exactly zero cannot be
  // inverted.
  if (fill == 0) fill = 0.00001;
  if (fill > 1) return;
  auto* u = ui ? ui() : nullptr;
  auto bar = u ? u->item("bar_fill") : nullptr;
  if (!bar) return;
  // If an earlier change is still animating, the bar jumps to that change's target first, so the
  // new animation starts from the settled value and not from somewhere in between.
  if (transitions && transitions->count("bar_fill")) {
    cancel_transition("bar_fill");
    bar->xScale = bar->fields.value("target", bar->xScale);
  }
  sound("def_progress");
  bar->fields["target"] = fill;
  add_transition("bar_fill", bar, to(150, {{"xScale", fill}}, "inOutSine"));
}

// Call this while the object is still in the display tree. It also rolls for a power-up drop, so
// every use can leave one, including the rocket's own explosion and the clearing after a continue.
void SpaceShooter::show_explision(const NodePtr& object) {
  auto& I = *impl_;
  const bool asteroid = object->name == "asteroid";
  auto sheet = asteroid ? I.explosion_asteroid : I.explosion;
  const auto at = object->local_to_content(0, 0);
  // The object and the explosion sit in different groups, so the position goes through content
  // coordinates.
  const auto local = group("overlay_group")->content_to_local(at.x, at.y);
  if (sheet) {
    auto sp = display::new_sprite(group("overlay_group").get(), sheet,
                                  {{asteroid ? "explosion_asteroid" : "explosion", {5, 3, 1, 4, 2}, 375, 1}});
    sp->name = "explosion";
    sp->x = local.x;
    sp->y = local.y;
    if (asteroid) sp->xScale = sp->yScale = object->width() / 90;
    sp->play();
    // The sprite owns this listener, and a strong pointer inside it would keep the sprite alive
    // for good.
    std::weak_ptr<display::Node> ws = sp;
    sp->add_listener("sprite", [ws](const nlohmann::json& e) {
      if (e.value("phase", "") != "ended") return false;
      if (auto n = ws.lock()) n->remove_self();
      return false;
    });
  }
  sound((asteroid ? "explosion_astroid_" : "explosion_enemy_") + std::to_string(random_int(1, 4)));
  powerup_chance_drop(local.x, local.y);
}

// One explosion in 40 drops something. The item appears 50 ms later from a timer rather than
// inside the collision callback; the position is copied because the exploded object is gone by
// then.
void SpaceShooter::powerup_chance_drop(float x, float y) {
  if (random_int(1, 40) != 1) return;
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  add_timer("powerup_" + std::to_string(++impl_->serial), 50, [w, x, y](platform::anim::TimerEvent&) {
    if (auto g = w.lock()) g->spawn_powerup(random_int(1, 2), x, y);
  });
}

void SpaceShooter::set_score(const std::string& name) {
  score += name == "enemy" ? 10 : 5;
  if (auto* u = ui ? ui() : nullptr) u->set_score_text(score);
}

void SpaceShooter::bounce_ship() {
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  auto up = to(100, {{"xScale", 1.2}, {"yScale", 1.2}}, "inOutSine");
  // The way back aims at a scale of exactly 1, not at the scale before the bounce, so bounces in
  // quick succession do not add up.
  up.on_complete = [w](const auto&) {
    if (auto g = w.lock()) g->add_transition("bounce", g->impl_->ship, to(100, {{"xScale", 1}, {"yScale", 1}}, "inOutSine"));
  };
  add_transition("bounce", impl_->ship, up);
}

// The grab offset keeps the rocket from jumping to the finger: grabbed at 200 with the rocket at
// 180, a move to 230 puts it at 210. Focus ties the drag to the rocket even when the finger slides
// off it, and a move without that focus is ignored.
bool SpaceShooter::touch(const display::TouchEvent& e) {
  auto& I = *impl_;
  if (paused) {
    platform::input::set_focus(nullptr, e.id);
    I.glow->alpha = 0;
    return true;
  }
  if (e.phase == "began") {
    platform::input::set_focus(I.ship, e.id);
    I.y0 = e.y - I.ship->y;
    I.glow->alpha = 0.8f;
  } else if (e.phase == "moved" && platform::input::focus(e.id) == I.ship) {
    I.ship->y = std::clamp(static_cast<float>(e.y - I.y0), I.s.top + 57, I.s.bottom - 23);
  } else if (e.phase == "ended" || e.phase == "cancelled") {
    platform::input::set_focus(nullptr, e.id);
    I.glow->alpha = 0;
  }
  return true;
}

// Clearing active first stops movement and further hits at once, so a second ram in the same
// physics step cannot trigger another death. The dying flag then keeps a resume from reviving the
// game until the player continues.
void SpaceShooter::death_callback(const nlohmann::json&) {
  active = false;
  impl_->dying = true;
  if (auto* u = ui ? ui() : nullptr) u->disable_pause(true);
  std::weak_ptr<SpaceShooter> w = std::static_pointer_cast<SpaceShooter>(shared_from_this());
  arcade_parts::show_over(*this, 500, ui, [w] {
    if (auto g = w.lock()) g->pause_callback();
    platform::particles::wake();
  });
}

// Restores health and clears the hazards, while score, wave and speed carry on from where they
// were. The objects cleared here explode without scoring.
void SpaceShooter::continue_callback() {
  auto* u = ui ? ui() : nullptr;
  if (u) u->disable_pause(false);
  impl_->dying = false;
  // pause_callback() is a toggle, so it is called just when the game is paused; otherwise it would
  // pause a running one. The dying flag has to be cleared before it.
  if (paused) pause_callback();
  active = true;
  impl_->ship->isVisible = true;
  health = level.health;
  cancel_transition("bar_fill");
  // The target is set with the scale, because change_health() snaps to it when it interrupts an
  // animation.
  if (auto bar = u ? u->item("bar_fill") : nullptr) bar->xScale = 1, bar->fields["target"] = 1;
  for (const char* name : {"asteroid", "powerup"})
    for (auto& a : objects("asteroid_group", name)) show_explision(a), remove_object(a);
  for (auto& e : objects("enemy_group", "enemy")) show_explision(e), remove_object(e);
}

void SpaceShooter::pause_callback() {
  auto& I = *impl_;
  paused = !paused;
  // Mended: a resume between the rocket's death and the continue popup (a suspend then) leaves the game dead.
  active = !paused && !I.dying;
  I.glow->alpha = 0;
  // UFOs built from the still-image fallback are not sprites, so the cast skips them.
  for (auto& e : objects("enemy_group", "enemy"))
    if (auto sp = std::dynamic_pointer_cast<display::Sprite>(e)) paused ? sp->pause() : sp->play();
  pause(paused);
}

// Does nothing if build() never ran. Clearing the listener ids keeps a second call from removing
// them again.
void SpaceShooter::teardown() {
  if (!impl_) return;
  auto& I = *impl_;
  if (I.frame_listener) platform::input::bus().remove(I.frame_listener);
  I.frame_listener = 0;
  auto& world = physics::world();
  if (I.collision_listener) world.remove_collision_listener(I.collision_listener);
  I.collision_listener = 0;
  // Mended: only the world this game played in is reset and stopped, as the next scene may have started its own already.
  if (world.generation() == I.world_generation) {
    world.set_gravity(0, 9.8f);
    world.stop();
  }
}

// The interface is passed as a getter and asked for at each use. It may be empty or return null,
// which is why the code tests both before touching the score or bar.
std::shared_ptr<SpaceShooter> new_space_shooter_minigame(std::function<minigame_lib_ui::MinigameUI*()> ui) {
  return arcade_parts::make_game<SpaceShooter>("minigame_space_shooter", std::move(ui));
}

void register_scene() {
  arcade_parts::register_game<SpaceShooter>("minigame_space_shooter", new_space_shooter_minigame);
}

}  // namespace minigame_space_shooter
