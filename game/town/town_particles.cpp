/*
 * Builds the town's particle types and emitters in the engine's registry and finds them there
 * again by name, so callers need not keep handles. The effects driven by options share one course:
 * `destroy` removes them, otherwise missing parts are made, placed, and then started or stopped as
 * asked. The standing emitters and the feathers are prepared by init_town_particles instead, and
 * feathers_burst does nothing until that has run. Fireworks also keep two numbers outside the
 * registry, the rockets in flight and the last explosion used, which launches, rocket deaths and
 * teardown must keep in step.
 */
#include "game/town/town_particles.hpp"

#include <random>

#include "game/audio/sounds.hpp"
#include "game/core/globals.hpp"
#include "game/home/inventory/room_particles.hpp"
#include "game/kit/kit.hpp"
#include "game/town/town_scene.hpp"

namespace home_zorarerar {

namespace pp = platform::particles;
using Json = nlohmann::json;

namespace {

const std::string kDir = "images/zorarerar/";

using kit::play;

double random_real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(globals().random); }
using kit::random_int;

// An option left empty keeps what the emitter had, so a call without x leaves it at its old x. The
// emitter changes parent only when it is not in `group` already, so repeated calls leave the
// group's children alone.
void place(const pp::EmitterPtr& e, const EffectOptions& o) {
  if (o.x) e->x = *o.x;
  if (o.y) e->y = *o.y;
  if (o.group && e->parent() != o.group) o.group->insert(e);
}

// The emitter goes before its types, so none is left emitting a deleted type. An emitter that was
// never made is skipped, which lets teardown run for effects nobody used. Types shared by several
// emitters belong in the last call.
void drop(const char* emitter, std::initializer_list<const char*> types) {
  if (pp::find_emitter(emitter)) pp::delete_emitter(emitter);
  for (const char* t : types) pp::delete_type(t);
}

// Each channel lies between 128 and just under 256, so a rocket is never dark; a draw of 64 gives
// 192.
Json random_light_colour() {
  return Json::array({128 + random_real(0, 128), 128 + random_real(0, 128), 128 + random_real(0, 128), 255});
}
// Channels start at 0 here, so a burst, unlike a rocket, can come out dark.
Json random_colour() { return Json::array({random_int(0, 255), random_int(0, 255), random_int(0, 255), 255}); }

// Rockets started and not yet dead. The reference lets the launch, the death of a rocket and the
// teardown all change the same number.
int& launched() {
  static int n = 0;
  return n;
}
// The explosion emitter used last: 0 before the first bang, then 1 to 3.
int& last_explosion() {
  static int n = 0;
  return n;
}

void burst_at(float x, float y) {
  // Runs 1, 2, 3 and then 1 again, since 3 % 3 + 1 is 1. With as many explosion emitters as
  // rockets allowed in the air, moving one to a new bang leaves the two before it where they were.
  last_explosion() = last_explosion() % 3 + 1;
  const std::string name = "E_FW_EXPLOSION_" + std::to_string(last_explosion());
  // Mended: a dead rocket leaves the count even without its explosion, so the launcher never jams at three.
  --launched();
  auto ex = pp::find_emitter(name);
  auto launcher = pp::find_emitter("E_FW_LAUNCHER");
  if (!ex) return;
  play("fire_bam_" + std::to_string(random_int(1, 5)));
  // The three explosion emitters share these two types, so the colours are drawn just before the
  // start. Smoke and sparks draw separately and usually differ.
  if (auto t = pp::find_type("P_FW_SMOKE")) t->set_property("colorStart", random_colour());
  if (auto t = pp::find_type("P_FW_EXPLOSION")) t->set_property("colorStart", random_colour());
  // The burst joins the launcher's parent first, so that the position set below is read in the
  // same group as the launcher's own.
  if (launcher && launcher->parent() && ex->parent() != launcher->parent()) launcher->parent()->insert(ex);
  ex->x = x;
  ex->y = y - 7.5f;
  ex->start(true);
  // The bangs scare the birds away.
  if (auto* town = TownScene::current(); town && town->world) town->world->birds_change_daytime("bird");
}

}  // namespace

// Without a launcher the count means nothing, so it reads as 0 whatever the counter holds.
int rockets_in_flight() { return pp::find_emitter("E_FW_LAUNCHER") ? launched() : 0; }

pp::EmitterPtr fireworks_particles(const EffectOptions& o) {
  if (o.destroy) {
    drop("E_FW_LAUNCHER", {"P_FW_ROCKET"});
    // The explosions lose their emitters one by one with no types named, because all three still
    // share them. The last drop names an emitter that is not made here; it is skipped and only the
    // two shared types go.
    for (const char* e : {"E_FW_EXPLOSION_1", "E_FW_EXPLOSION_2", "E_FW_EXPLOSION_3"}) drop(e, {});
    drop("E_FW_EXPLOSION_0", {"P_FW_SMOKE", "P_FW_EXPLOSION"});
    launched() = last_explosion() = 0;
    return nullptr;
  }
  auto launcher = pp::find_emitter("E_FW_LAUNCHER");
  if (!launcher) {
    pp::create_type("P_FW_ROCKET", Json{{"images", {kDir + "fireworks/rocket.png"}}, {"imageWidth", 4}, {"imageHeight", 32},
                                        {"velocityStart", 43.75}, {"velocityVariation", 12.5}, {"directionVariation", 45},
                                        {"alphaStart", 0}, {"alphaVariation", 0.25}, {"fadeInSpeed", 2},
                                        {"fadeOutDelay", 1250}, {"fadeOutSpeed", -3}, {"scaleStart", 0.01},
                                        {"scaleVariation", 0.25}, {"scaleInSpeed", 0.75}, {"lifeTime", 2500},
                                        {"autoOrientation", true}, {"additive", true},
                                        {"colorStart", {255, 128, 0, 255}}});
    pp::create_type("P_FW_SMOKE", Json{{"images", {kDir + "fireworks/stars.png"}}, {"imageWidth", 64}, {"imageHeight", 64},
                                       {"velocityStart", 10}, {"velocityVariation", 10}, {"directionVariation", 360},
                                       {"weight", 0.01}, {"alphaStart", 0}, {"alphaVariation", 0.25},
                                       {"fadeInSpeed", 2}, {"fadeOutDelay", 500}, {"fadeOutSpeed", -0.75},
                                       {"scaleStart", 0.45}, {"scaleVariation", 0.15}, {"scaleInSpeed", 0.1},
                                       {"lifeTime", 4000}, {"rotationVariation", 360}, {"additive", true},
                                       {"colorChange", {-100, -100, -100}}});
    pp::create_type("P_FW_EXPLOSION", Json{{"images", {kDir + "fireworks/explosion.png"}}, {"imageWidth", 32},
                                           {"imageHeight", 32}, {"velocityStart", 16.25}, {"velocityVariation", 16.25},
                                           {"directionVariation", 330}, {"velocityChange", -0.25}, {"alphaStart", 0},
                                           {"alphaVariation", 0.25}, {"fadeInSpeed", 2}, {"fadeOutDelay", 500},
                                           {"fadeOutSpeed", -0.85}, {"scaleStart", 0.01}, {"scaleVariation", 0.2},
                                           {"scaleInSpeed", 0.5}, {"lifeTime", 4000}, {"autoOrientation", true},
                                           {"additive", true}, {"colorChange", {-100, -100, -100}}});
    launcher = pp::create_emitter("E_FW_LAUNCHER");
    // One rocket per start, while the explosions below throw 3 smoke puffs and 25 sparks at once,
    // with a duration of 0.
    launcher->attach("P_FW_ROCKET", 1, 1000);
    for (int i = 1; i <= 3; ++i) {
      auto ex = pp::create_emitter("E_FW_EXPLOSION_" + std::to_string(i));
      ex->attach("P_FW_SMOKE", 3, 0);
      ex->attach("P_FW_EXPLOSION", 25, 0);
    }
    // A new launcher has no rockets yet, so counts left from an earlier one must not use up its
    // limit of three.
    launched() = last_explosion() = 0;
    // Set once, when the launcher is made. It is the only place that lowers the count again, so a
    // launcher without it would fall silent after three rockets.
    launcher->set_death_listener([](const pp::DeathEvent& d) { burst_at(d.x, d.y); });
  }
  place(launcher, o);
  // The launcher is placed even when nothing is launched. With three rockets up, a further play
  // makes no sound, starts nothing and still returns the launcher.
  if (o.play && launched() < 3) {
    play(random_int(0, 1) ? "fire_whistle_1" : "fire_whistle_2");
    // The colour belongs to the type, so it has to be set before the start for the new rocket to
    // take it.
    if (auto t = pp::find_type("P_FW_ROCKET")) t->set_property("colorStart", random_light_colour());
    launcher->start(true);
    ++launched();
  }
  return launcher;
}

pp::EmitterPtr volcano_particles(const EffectOptions& o) {
  if (o.destroy) {
    drop("E_VOLCANO", {"P_VOLCANO"});
    return nullptr;
  }
  auto e = pp::find_emitter("E_VOLCANO");
  if (!e) {
    pp::create_type("P_VOLCANO", Json{{"images", {kDir + "objects/volcano_particle.png"}}, {"imageWidth", 35},
                                      {"imageHeight", 13}, {"velocityStart", 10}, {"alphaStart", 0},
                                      {"fadeInSpeed", 2}, {"fadeOutDelay", 4000}, {"fadeOutSpeed", -0.5},
                                      {"scaleStart", 0.01}, {"scaleInSpeed", 0.3}, {"lifeTime", 7000},
                                      {"colorStart", {173, 173, 173, 255}}});
    // The last argument makes the emitter loop, so the smoke goes on until `stop` or `destroy`.
    e = pp::create_emitter("E_VOLCANO", 0, 0, 0, false, true);
    e->attach("P_VOLCANO", 1, 1000, 1500);
  }
  place(e, o);
  // Asking again while it smokes changes nothing. With both `play` and `stop` set, the stop comes
  // last and wins.
  if (o.play && !e->is_active()) e->start();
  if (o.stop && e->is_active()) e->stop();
  return e;
}

pp::EmitterPtr plant_leaves_particles(const EffectOptions& o) {
  if (o.destroy) {
    drop("E_PLANT_LEAVES", {"P_PLANT_LEAVES"});
    return nullptr;
  }
  auto e = pp::find_emitter("E_PLANT_LEAVES");
  if (!e) {
    pp::create_type("P_PLANT_LEAVES", Json{{"images", {kDir + "pot_plants/pot_plant_particle.png"}}, {"imageWidth", 8},
                                           {"imageHeight", 8}, {"velocityStart", 75}, {"velocityVariation", 50},
                                           {"directionVariation", 90}, {"weight", 0.28}, {"fadeOutDelay", 300},
                                           {"fadeOutSpeed", -0.7}, {"scaleStart", 0.5}, {"scaleVariation", 0.5},
                                           {"scaleInSpeed", 0.5}, {"scaleMax", 1}, {"lifeTime", 1000},
                                           {"emissionShape", "disc"}, {"emissionRadius", 20},
                                           {"rotationVariation", 360}, {"rotationChange", 360}});
    e = pp::create_emitter("E_PLANT_LEAVES");
    e->attach("P_PLANT_LEAVES", 10, 1000);
  }
  place(e, o);
  // Fewer than three channels, or no array at all, leaves the type as it is, so the leaves keep
  // the colour of the last plant that set one.
  if (o.rgb.is_array() && o.rgb.size() >= 3)
    if (auto t = pp::find_type("P_PLANT_LEAVES"))
      t->set_property("colorStart", Json::array({o.rgb[0], o.rgb[1], o.rgb[2], 255}));
  // A burst still running is not started again, so quick touches do not pile up leaves.
  if (o.play && !e->is_active()) e->start(true);
  if (o.stop && e->is_active()) e->stop();
  return e;
}

void fountain_particles(const EffectOptions& o) {
  if (o.destroy) {
    // All three jets go before the splat type they share.
    for (const char* n : {"E_FOUNTAIN_1", "E_FOUNTAIN_2", "E_FOUNTAIN_3"}) drop(n, {});
    pp::delete_type("P_FOUNTAIN_SPLAT");
    return;
  }
  // The jets are made and removed together, so the first one stands for all three.
  if (!pp::find_emitter("E_FOUNTAIN_1")) {
    pp::create_type("P_FOUNTAIN_SPLAT", Json{{"images", {kDir + "splat.png"}}, {"imageWidth", 16}, {"imageHeight", 16},
                                             {"velocityStart", 100}, {"velocityVariation", 10},
                                             {"directionVariation", 10}, {"velocityChange", -0.75}, {"weight", 0.2},
                                             {"alphaStart", 0}, {"fadeInSpeed", 1.5}, {"fadeOutDelay", 900},
                                             {"fadeOutSpeed", -3}, {"scaleStart", 0.01}, {"scaleVariation", 0.75},
                                             {"scaleInSpeed", 2.25}, {"scaleMax", 4}, {"lifeTime", 1200},
                                             {"autoOrientation", true}, {"killOutsideScreen", false}});
    for (int i = 1; i <= 3; ++i) {
      auto e = pp::create_emitter("E_FOUNTAIN_" + std::to_string(i), 0, 0, 0, false, true);
      e->attach("P_FOUNTAIN_SPLAT", 10, 9999);
    }
  }
  // The values land on the shared type and therefore on all three jets. They also stay for later
  // calls: a mode that sends no properties runs with those of the mode before.
  if (o.properties.is_object())
    if (auto t = pp::find_type("P_FOUNTAIN_SPLAT"))
      for (auto it = o.properties.begin(); it != o.properties.end(); ++it) t->set_property(it.key(), it.value());
  for (int i = 0; i < 3; ++i) {
    auto e = pp::find_emitter("E_FOUNTAIN_" + std::to_string(i + 1));
    if (!e) continue;
    const auto& j = o.jets[static_cast<std::size_t>(i)];
    // Stopping comes before moving and starting. One call with `stop` and some jets set to play
    // thus ends the old pattern and starts the new one, and jets not asked for stay off.
    if (o.stop && e->is_active()) e->stop();
    // A jet's own position wins, then the one common to the effect, then 0. A call that only stops
    // therefore also moves the jets to 0, 0 and turns them to 0.
    e->x = j.x.value_or(o.x.value_or(0));
    e->y = j.y.value_or(o.y.value_or(0));
    e->rotation = j.r;
    if (o.group && e->parent() != o.group) o.group->insert(e);
    if (j.play && !e->is_active()) e->start();
  }
}

namespace {

// A burst effect of one type, made on first use.
pp::EmitterPtr burst_effect(const EffectOptions& o, const char* emitter, const char* type, const Json& settings,
                            float count) {
  if (o.destroy) {
    drop(emitter, {type});
    return nullptr;
  }
  auto e = pp::find_emitter(emitter);
  if (!e) {
    // `settings` and `count` matter only here; once the emitter exists, later calls with other
    // values change nothing.
    pp::create_type(type, settings);
    e = pp::create_emitter(emitter);
    e->attach(type, count, 1000);
  }
  place(e, o);
  // Started without asking whether it is active, so each play gives a burst, even right after
  // another.
  if (o.play) e->start(true);
  return e;
}

}  // namespace

pp::EmitterPtr garden_leaves_particles(const EffectOptions& o) {
  // Built once on the first call and then reused, though burst_effect reads it only when the
  // emitter is missing.
  static const Json leaves = {{"images", {kDir + "garden/home_tree_particle1.png", kDir + "garden/home_tree_particle2.png"}},
                              {"imageWidth", 10}, {"imageHeight", 10}, {"velocityStart", 75}, {"velocityVariation", 50},
                              {"directionVariation", 90}, {"weight", 0.3}, {"fadeOutDelay", 300},
                              {"fadeOutSpeed", -0.7}, {"scaleStart", 0.5}, {"scaleVariation", 0.5},
                              {"scaleInSpeed", 0.5}, {"scaleMax", 1}, {"lifeTime", 1000}, {"emissionShape", "disc"},
                              {"emissionRadius", 20}, {"rotationVariation", 360}, {"rotationChange", 360}};
  return burst_effect(o, "E_GARDEN_LEAVES", "P_GARDEN_LEAVES", leaves, 10);
}

pp::EmitterPtr garden_hay_particles(const EffectOptions& o) {
  static const Json hay = {{"images", {kDir + "garden/particle_hay.png"}}, {"imageWidth", 5}, {"imageHeight", 20},
                           {"velocityStart", 100}, {"velocityVariation", 50}, {"directionVariation", 90},
                           {"weight", 0.2}, {"fadeOutDelay", 100}, {"fadeOutSpeed", -0.75}, {"scaleStart", 0.5},
                           {"scaleVariation", 0.5}, {"scaleInSpeed", 0.5}, {"scaleMax", 1}, {"lifeTime", 1000},
                           {"rotationVariation", 360}, {"rotationChange", 360}};
  return burst_effect(o, "E_GARDEN_HAY", "P_GARDEN_HAY", hay, 20);
}

namespace {

// The standing emitters with their one type each, and the feather types.
const char* const kStanding[][2] = {{"E_WATER_RING", "P_WATER_RING"},
                                    {"E_WATER_RING_SUB", "P_WATER_RING_SUB"},
                                    {"E_WATER_WAVES", "P_WATER_WAVES"},
                                    {"E_ROCKET_SMOKE", "P_ROCKET_SMOKE"}};
// Feather types have no emitter of their own; they take turns on E_FEATHERS.
const char* const kFeathers[] = {"P_FEATHERS_1", "P_FEATHERS_2", "P_FEATHERS_3"};

// A ring stands still and only grows and fades. `fade` is given as a positive number and negated
// here, so 0.25 becomes a fade-out speed of -0.25.
Json ring(double alpha, double delay, double fade, double scale, double grow, double max) {
  return {{"images", {kDir + "objects/boat_water_circle.png"}}, {"imageWidth", 158}, {"imageHeight", 20},
          {"velocityStart", 0}, {"alphaStart", alpha}, {"fadeInSpeed", 0.5}, {"fadeOutDelay", delay},
          {"fadeOutSpeed", -fade}, {"scaleStart", scale}, {"scaleInSpeed", grow}, {"scaleMax", max},
          {"lifeTime", 3500}};
}

}  // namespace

void init_town_particles() {
  const Json types[] = {
      ring(0.2, 1000, 0.25, 0.65, 0.2, 1.4),
      ring(0.4, 750, 0.45, 0.4, 0.15, 1),
      {{"images", {kDir + "splat.png"}}, {"imageWidth", 32}, {"imageHeight", 32}, {"velocityStart", 250},
       {"velocityVariation", 10}, {"directionVariation", 5}, {"velocityChange", -1}, {"weight", 0.04},
       {"alphaStart", 0.1}, {"fadeInSpeed", 1.5}, {"fadeOutDelay", 500}, {"fadeOutSpeed", -3}, {"scaleStart", 0.5},
       {"scaleVariation", 0.75}, {"scaleInSpeed", 2.25}, {"scaleMax", 2}, {"lifeTime", 2000},
       {"autoOrientation", true}, {"killOutsideScreen", false}},
      {{"images", {"images/home/home_recycle/cloud1.png", "images/home/home_recycle/cloud2.png"}}, {"imageWidth", 37},
       {"imageHeight", 28}, {"velocityStart", 50}, {"velocityVariation", 25}, {"directionVariation", 360},
       {"velocityChange", -3}, {"alphaStart", 0.75}, {"fadeOutDelay", 100}, {"fadeOutSpeed", -0.2},
       {"scaleStart", 0.25}, {"scaleVariation", 0.5}, {"scaleInSpeed", 1}, {"lifeTime", 1000},
       {"rotationVariation", 360}, {"colorStart", {255, 255, 255, 255}}},
  };
  // These arrays, `types` and kStanding are matched by index, so a new emitter needs an entry in
  // each at the same place. The submarine's ring, second in the list, does not loop: one start
  // gives one ring.
  const bool loops[] = {true, false, true, true};
  const float rotations[] = {0, 0, -85, 180};
  const float rates[] = {1, 1, 10, 10};
  for (std::size_t i = 0; i < 4; ++i) {
    // Emitter and type are checked separately, so a second call fills only the gaps and reuses a
    // type that outlived its emitter.
    if (pp::find_emitter(kStanding[i][0])) continue;
    if (!pp::find_type(kStanding[i][1])) pp::create_type(kStanding[i][1], types[i]);
    auto e = pp::create_emitter(kStanding[i][0], 0, 0, rotations[i], false, loops[i]);
    e->attach(kStanding[i][1], rates[i], 1000);
  }
  // Leaving early is fine only because the feathers come last; anything added below would be
  // skipped on a repeated call.
  if (pp::find_emitter("E_FEATHERS")) return;
  for (int i = 0; i < 3; ++i)
    if (!pp::find_type(kFeathers[i]))
      pp::create_type(kFeathers[i], Json{{"images", {kDir + "birds/feather_" + std::to_string(i + 1) + ".png"}},
                                         {"imageWidth", 7}, {"imageHeight", 20}, {"velocityStart", 75},
                                         {"velocityVariation", 50}, {"directionVariation", 90}, {"weight", 0.3},
                                         {"fadeOutDelay", 300}, {"fadeOutSpeed", -0.7}, {"scaleStart", 0.5},
                                         {"scaleVariation", 0.5}, {"scaleMax", 1}, {"lifeTime", 1000},
                                         {"emissionShape", "disc"}, {"emissionRadius", 20},
                                         {"rotationVariation", 360}, {"rotationChange", 360}});
  // Made without a type; feathers_burst attaches the one it needs each time.
  pp::create_emitter("E_FEATHERS");
}

void feathers_burst(const std::string& type, float x, float y, platform::display::Node* group) {
  auto e = pp::find_emitter("E_FEATHERS");
  // A bird with no feather type named, or an unknown one, sheds nothing.
  if (!e || type.empty() || !pp::find_type(type)) return;
  // The feathers of the last bird come off first, otherwise this burst would mix its colours with
  // theirs.
  for (const char* t : kFeathers) e->detach(t);
  e->attach(type, static_cast<float>(random_int(3, 4)), 1000);
  if (group && e->parent() != group) group->insert(e);
  e->x = x;
  e->y = y;
  e->start(true);
}

void destroy_town_particles() {
  // Each call copes with an effect that was never made, so this can run whichever places were
  // touched. The fish splash is included because touching the lake makes it.
  for (const auto& s : kStanding) drop(s[0], {s[1]});
  drop("E_FEATHERS", {kFeathers[0], kFeathers[1], kFeathers[2]});
  home_lib_inventory::init_fishsplash_particles({.destroy = true});
  garden_leaves_particles({.destroy = true});
  garden_hay_particles({.destroy = true});
  fireworks_particles({.destroy = true});
  volcano_particles({.destroy = true});
  plant_leaves_particles({.destroy = true});
  fountain_particles({.destroy = true});
}

}  // namespace home_zorarerar
