// The room particle presets: names, pictures and settings of each look.
#include "game/home/inventory/room_particles.hpp"

#include "game/audio/sounds.hpp"
#include "game/character/lib_character.hpp"
#include "game/home/inventory/home_lib_inventory.hpp"
#include "game/kit/kit.hpp"
#include "game/state/state_env.hpp"
#include "platform/display/stage.hpp"
#include "platform/particles/particles.hpp"

namespace home_lib_inventory {

namespace {

namespace pp = platform::particles;
using pp::Shape;
using pp::TypeSettings;

// Builds and tears down named particle emitters for the home rooms. A preset function gathers a
// look in TypeSettings and a placement in Emit, then passes both to preset, or calls make and
// destroy_pair itself, for instance to add a listener or return the names. The state they share is
// the particle library's registry of emitter and type names: an emitter found there is left as it
// is, so new look options take effect only after a destroy. Emitters are made here but not
// started, except the bubble spark, which the bubbles' death listener starts.
const std::string kHome = "images/home/";
// The order of these constants matters: strings at namespace scope are initialised from top to
// bottom within a source file, so kHome has to stand above the paths built from it.
const std::string kBathroom = kHome + "bathroom/";
const std::string kKitchen = kHome + "kitchen/";
const std::string kLivingroom = kHome + "livingroom/";
const std::string kBedroom = kHome + "bedroom/";
const std::string kRecycle = kHome + "home_recycle/";
const std::string kWater = "images/minigames/minigame_fish_ninja/";
const std::string kVideos = "images/interface/videos/";
const std::string kSpeech = "images/interface/speech/";
const std::string kNotes = "images/minigames/minigame_simon_says/";
const std::string kPotion = "images/minigames/minigame_runner/";

// Starts from the TypeSettings defaults and sets only the pictures and one size shared by the
// whole list, so a field that a preset does not assign afterwards keeps its default.
TypeSettings pictures(std::vector<std::string> files, float w, float h) {
  TypeSettings s;
  s.images = std::move(files);
  s.imageWidth = w;
  s.imageHeight = h;
  return s;
}

// The screen is measured at the moment of the call, so the returned box does not follow a later
// change. With n = 20, each edge moves 20 units outwards.
platform::display::Bounds visible_screen_plus(float n) {
  const RoomScreen sc = screen_measures();
  return {sc.left - n, sc.top - n, sc.right + n, sc.bottom + n};
}

// The presets fill this by position, so the order of the fields is part of the contract: names, x,
// y, direction, loop, marker, rate, duration, delay. {"KIT_E_STEAM", "KIT_P_STEAM", 0, 0, -45,
// false, false, 10, 750} means direction -45, no loop, no marker, rate 10, duration 750, and the
// default delay of 0.
struct Emit {
  std::string emitter, type;
  float x = 0, y = 0, direction = 0;
  bool loop = false, marker = false;
  float rate = 1;
  double duration = 1000, delay = 0;
};

using kit::play;

// Deletes the emitter and its type; false when the emitter is absent.
bool destroy_pair(const std::string& emitter, const std::string& type) {
  auto e = pp::find_emitter(emitter);
  // With no emitter the type is left alone too, even if it is still registered; the notes preset
  // has to allow for this.
  if (!e) return false;
  // The emitter is halted and emptied before its name goes, and the type goes last because the
  // emitter was attached to it.
  e->stop();
  e->clear();
  pp::delete_emitter(emitter);
  pp::delete_type(type);
  return true;
}

// Makes the type and its emitter unless the emitter exists already.
pp::EmitterPtr make(const Emit& e, TypeSettings settings, const PresetOptions& o) {
  // A null result tells the caller that nothing new was made. Callers that add a death listener
  // return on null, so an emitter that exists already does not get a second one.
  if (pp::find_emitter(e.emitter)) return nullptr;
  if (o.parent) settings.drawParent = o.parent;
  // A type that is already registered is reused and the settings passed in are dropped, drawParent
  // included. A new type has to be registered before attach below can refer to it by name.
  if (!pp::find_type(e.type) && !pp::create_type(e.type, std::move(settings))) return nullptr;
  // create_emitter takes marker before loop, the reverse of their order in Emit. Both are bool, so
  // the compiler would not notice a swap.
  auto em = pp::create_emitter(e.emitter, e.x, e.y, e.direction, e.marker, e.loop);
  if (!em) return nullptr;
  em->attach(e.type, e.rate, e.duration, e.delay);
  return em;
}

// The look is built by the caller even for a destroy, where it goes unused. The result of make is
// dropped, so a preset that needs the emitter itself has to call make directly.
void preset(const Emit& e, const TypeSettings& s, const PresetOptions& o) {
  if (o.destroy) {
    destroy_pair(e.emitter, e.type);
    return;
  }
  make(e, s, o);
}

// One look for two presets, init_steam_particles_2 and init_smoke_particles. They register it
// under different names, so both can exist at once, but a change here alters both.
TypeSettings steam_2_look(const PresetOptions& o) {
  TypeSettings s = pictures({kKitchen + "kit_teapot_puff.png"}, 15, 15);
  s.velocityStart = 5;
  s.velocityVariation = 5;
  s.directionVariation = 90;
  s.weight = -0.015f;
  s.alphaStart = 0.7f;
  s.alphaVariation = 0.3f;
  s.fadeInSpeed = 1;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 250;
  s.scaleStart = 0.1f;
  s.scaleVariation = 0.3f;
  s.scaleInSpeed = 1;
  s.emissionShape = Shape::Line;
  s.emissionRadius = o.radius.value_or(5);
  s.lifeTime = 1000;
  s.rotationVariation = 15;
  s.rotationWithEmitter = false;
  s.rotationChange = 90;
  return s;
}

}  // namespace

void init_smell_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kBathroom + "bth_toilet_smell1.png", kBathroom + "bth_toilet_smell2.png"}, 10, 43);
  s.velocityStart = 10;
  s.velocityVariation = 5;
  s.weight = -0.005f;
  s.alphaStart = 0;
  s.alphaVariation = 0.5f;
  s.fadeInSpeed = 1.5f;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 700;
  s.scaleStart = 0.6f;
  s.scaleVariation = 0.4f;
  s.scaleInSpeed = 0.05f;
  s.emissionShape = Shape::Line;
  // A radius in the options replaces the default of 15, and does so only when the type is created;
  // a type already registered keeps the radius it has.
  s.emissionRadius = o.radius.value_or(15);
  s.lifeTime = 2000;
  s.autoOrientation = true;
  preset({"BTH_E_SMELL", "BTH_P_SMELL", 0, 0, 0, true, false, 3, 1000}, s, o);
}

void init_waterdrops_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kWater + "fn_water_particle1.png", kWater + "fn_water_particle2.png"}, 10, 28);
  s.velocityStart = 50;
  s.velocityVariation = 50;
  s.directionVariation = 90;
  s.weight = 0.2f;
  s.scaleStart = 0.25f;
  s.scaleVariation = 0.25f;
  s.scaleInSpeed = 0.5f;
  s.emissionShape = Shape::Line;
  s.emissionRadius = o.radius.value_or(15);
  s.lifeTime = 1000;
  s.autoOrientation = true;
  // Direction 180 and loop true: this emitter is set to go on by itself, whereas the toilet paper
  // preset below uses the same direction without a loop.
  preset({"BTH_E_WATERDROPS", "BTH_P_WATERDROPS", 0, 0, 180, true, false, 30, 1000}, s, o);
}

void init_toiletpaper_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kBathroom + "bth_toiletpaper_particle.png"}, 23, 20);
  s.velocityStart = 25;
  s.velocityVariation = 50;
  s.directionVariation = 90;
  s.weight = 0.1f;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 250;
  s.lifeTime = 750;
  s.rotationVariation = 15;
  s.rotationWithEmitter = false;
  s.rotationChange = 90;
  preset({"BTH_E_TOILETPAPER", "BTH_P_TOILETPAPER", 0, 0, 180, false, false, 1, 1000}, s, o);
}

void init_steam_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kKitchen + "kit_teapot_puff.png"}, 15, 15);
  s.velocityStart = 20;
  s.velocityVariation = 10;
  s.directionVariation = 30;
  s.weight = -0.025f;
  s.alphaStart = 0.7f;
  s.alphaVariation = 0.3f;
  s.fadeInSpeed = 1;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 250;
  s.scaleStart = 0.1f;
  s.scaleVariation = 0.3f;
  s.scaleInSpeed = 1;
  s.lifeTime = 1000;
  s.rotationVariation = 15;
  s.rotationWithEmitter = false;
  s.rotationChange = 90;
  preset({"KIT_E_STEAM", "KIT_P_STEAM", 0, 0, -45, false, false, 10, 750}, s, o);
}

void init_steam_particles_2(const PresetOptions& o) {
  preset({"KIT_E_STEAM_2", "KIT_P_STEAM_2", 0, 0, 0, false, false, 5, 750}, steam_2_look(o), o);
}

void init_smoke_particles(const PresetOptions& o) {
  // Differs from the second steam preset in its names alone; direction, rate and duration are
  // equal.
  preset({"KIT_E_SMOKE", "KIT_P_SMOKE", 0, 0, 0, false, false, 5, 750}, steam_2_look(o), o);
}

void init_fishsplash_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kWater + "fn_water_particle1.png", kWater + "fn_water_particle2.png"}, 10, 28);
  s.velocityStart = 120;
  s.velocityVariation = 200;
  s.directionVariation = 30;
  s.weight = 1;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 100;
  s.scaleStart = 0.3f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 0.75f;
  s.scaleInSpeed = 0.4f;
  s.lifeTime = 450;
  s.autoOrientation = true;
  preset({"FISH_E_WATERDROPS", "FISH_P_WATERDROPS", 0, 0, 0, false, false, 100, 100}, s, o);
}

void init_waterdrip_particles(const PresetOptions& o) {
  // The suffix goes on both names, so drips with different names are independent pairs. A destroy
  // has to pass the same name as the call that created the pair, or it looks up another emitter.
  const std::string emitter = "KIT_E_WATERDRIP" + o.name, type = "KIT_P_WATERDRIP" + o.name;
  if (o.destroy) {
    destroy_pair(emitter, type);
    return;
  }
  TypeSettings s = pictures({kWater + "fn_water_particle2.png"}, 10, 28);
  s.velocityStart = o.velocityStart.value_or(0);
  s.directionVariation = o.directionVariation.value_or(0);
  s.weight = 0.2f;
  s.scaleStart = 0.3f;
  s.scaleInSpeed = 0.5f;
  s.lifeTime = 500;
  auto e = make({emitter, type, 0, 0, 180, true, false, o.emission_rate.value_or(2), 1000}, s, o);
  if (!e) return;
  // The sound belongs to the drip created with the name "_kitchen"; drips with another suffix die
  // silently. The listener captures nothing, so it does not depend on the options, which may be
  // gone by the time a drop dies.
  e->set_death_listener([](const pp::DeathEvent& d) {
    if (d.typeName == "KIT_P_WATERDRIP_kitchen") play("water_drop");
  });
}

void init_dust_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kRecycle + "cloud1.png", kRecycle + "cloud2.png"}, 37, 28);
  s.velocityStart = 50;
  s.velocityVariation = 25;
  s.velocityChange = -3;
  s.directionVariation = 360;
  s.rotationVariation = 360;
  s.alphaStart = 0.2f;
  s.fadeOutSpeed = -0.2f;
  s.fadeOutDelay = 100;
  s.scaleStart = 0.5f;
  s.scaleVariation = 0.5f;
  s.scaleInSpeed = 0.5f;
  s.lifeTime = 1000;
  // The draw area is worked out when the settings are built and stored in the type, so it stays as
  // it was until the type is destroyed and made again.
  s.drawArea = visible_screen_plus(20);
  preset({"E_DUST", "P_DUST", 0, 0, 0, false, false, 10, 1000}, s, o);
}

void init_feather_particles(const PresetOptions& o) {
  // As with the water drip, the suffix separates pairs. That lets two feather emitters carry
  // different speed, spread, weight, fade delay and life time, since those options are stored in
  // the type.
  const std::string emitter = "LVR_E_FEATHERS" + o.name, type = "LVR_P_FEATHERS" + o.name;
  TypeSettings s = pictures({kLivingroom + "lvr_feather_particle.png"}, 13, 36);
  s.velocityStart = o.velocityStart.value_or(50);
  s.velocityVariation = 90;
  s.directionVariation = o.directionVariation.value_or(30);
  s.weight = o.weight.value_or(0.2f);
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = o.fadeOutDelay.value_or(500);
  s.scaleStart = 0.3f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 0.75f;
  s.emissionShape = Shape::Ring;
  // Fixed at 10: the radius option is not read for feathers.
  s.emissionRadius = 10;
  s.lifeTime = o.lifeTime.value_or(1000);
  s.rotationVariation = 360;
  s.rotationChange = 100;
  preset({emitter, type, 0, 0, 0, false, false, 7, 100}, s, o);
}

void init_notes_particles(const PresetOptions& o) {
  if (o.destroy) {
    // Both note emitters share one type, so the helper for a single pair covers just the first;
    // the second is stopped, cleared and deleted by hand below.
    destroy_pair("NotesEmmiter1", "NotesParticles");
    if (auto e = pp::find_emitter("NotesEmmiter2")) {
      e->stop();
      e->clear();
      pp::delete_emitter("NotesEmmiter2");
    }
    // When the first emitter was absent, destroy_pair returned before it reached the type, and
    // this call is what removes it.
    pp::delete_type("NotesParticles");
    return;
  }
  TypeSettings s =
      pictures({kNotes + "ss_note1.png", kNotes + "ss_note2.png", kNotes + "ss_note3.png", kNotes + "ss_note4.png"},
               12.75f, 12.75f);
  s.velocityStart = 25;
  s.velocityVariation = 15;
  s.directionVariation = 100;
  s.alphaStart = 0.8f;
  s.fadeInSpeed = 1;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 2250;
  s.scaleStart = 0.7f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 1;
  s.scaleInSpeed = 0.1f;
  s.wander = true;
  s.emissionShape = Shape::Disc;
  s.emissionRadius = 20;
  s.lifeTime = 5000;
  s.killOutsideScreen = false;
  s.additive = true;
  // This has to run before the second emitter is attached, because make is what registers the
  // shared type. The two sit at x -25 and 25, and the delay of 75 here against 0 below sets them
  // apart in time.
  make({"NotesEmmiter1", "NotesParticles", -25, -25, 0, false, false, 2, 5000, 75}, s, o);
  // The second emitter has its own check, so either one can be restored while the other still
  // exists.
  if (!pp::find_emitter("NotesEmmiter2")) {
    auto e2 = pp::create_emitter("NotesEmmiter2", 25, -25, 0, false, false);
    if (e2) e2->attach("NotesParticles", 2, 5000, 0);
  }
}

// An empty result covers three cases: a destroy, an emitter that existed already, and a failed
// creation. The id is appended to both names, so id "7" gives "BoxEmmiter7" and "BoxParticles7".
std::optional<std::pair<std::string, std::string>> init_box_diamond_particles(const PresetOptions& o) {
  const std::string emitter = "BoxEmmiter" + o.id, type = "BoxParticles" + o.id;
  if (o.destroy) {
    if (destroy_pair(emitter, type)) debug("Destroy emitter: " + emitter);
    return std::nullopt;
  }
  TypeSettings s = pictures({kVideos + "giftbox_diamond_sparkle_1.png"}, 19, 22);
  s.scaleStart = 0.1f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 1;
  s.scaleInSpeed = 4;
  s.scaleOutSpeed = -2.5f;
  s.scaleOutDelay = 285;
  s.emissionShape = Shape::Disc;
  s.emissionRadius = 10;
  s.lifeTime = 3000;
  s.killOutsideScreen = false;
  s.additive = true;
  if (!make({emitter, type, 0, -2, 0, false, false, 2, 500}, s, o)) return std::nullopt;
  return std::make_pair(emitter, type);
}

TypeSettings zzz_settings() { return lib_character::zzz_look(); }

void init_zzz_particles(const PresetOptions& o) {
  // The look comes from lib_character, while the names, the direction of 60 and the loop are set
  // here; a change to the shared look shows in this emitter once its type is made anew.
  preset({"E_ZZZ", "P_ZZZ", 0, 0, 60, true, false, 1, 1000}, zzz_settings(), o);
}

void init_ice_smoke_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kKitchen + "tool_spray_particle.png"}, 18, 18);
  s.velocityStart = 10;
  s.velocityVariation = 20;
  s.velocityChange = -0.5f;
  s.directionVariation = 60;
  s.alphaStart = 0;
  // Caps the opacity at a quarter, so the fade-in from 0 stops there however long it runs.
  s.alphaMax = 0.25f;
  s.fadeInSpeed = 0.5f;
  s.fadeOutSpeed = -0.5f;
  s.fadeOutDelay = 500;
  s.scaleStart = 0.25f;
  s.scaleVariation = 0.25f;
  s.scaleInSpeed = 0.5f;
  s.scaleOutSpeed = -0.01f;
  s.scaleOutDelay = 3000;
  s.rotationVariation = 360;
  s.rotationWithEmitter = false;
  s.rotationChange = 20;
  s.emissionShape = Shape::Disc;
  s.emissionRadius = 15;
  s.lifeTime = 5000;
  s.killOutsideScreen = false;
  s.additive = true;
  // The KIT_FE_ and KIT_FP_ prefixes keep this pair apart from KIT_E_SMOKE and KIT_P_SMOKE, so the
  // two smokes do not block or delete each other.
  preset({"KIT_FE_SMOKE", "KIT_FP_SMOKE", 0, 0, 0, false, false, 50, 150}, s, o);
}

void init_ice_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kKitchen + "tool_ice_particle.png"}, 3.75f, 3.75f);
  s.weight = 0.005f;
  s.alphaStart = 0.25f;
  s.fadeInSpeed = 2;
  s.fadeOutSpeed = -5;
  s.fadeOutDelay = 500;
  s.scaleStart = 0.3f;
  s.scaleVariation = 0.2f;
  s.scaleInSpeed = 0.25f;
  s.rotationVariation = 360;
  s.rotationChange = 300;
  s.emissionShape = Shape::Disc;
  s.emissionRadius = 15;
  s.lifeTime = 2500;
  s.killOutsideScreen = false;
  preset({"KIT_FE_ICE", "KIT_FP_ICE", 0, 0, 180, false, false, 20, 500}, s, o);
}

void init_potions_eat_particles(const PresetOptions& o) {
  TypeSettings s = pictures({kPotion + "r_particle.png"}, 15.3f, 18);
  s.alphaStart = 0.9f;
  s.fadeInSpeed = 2.25f;
  s.fadeOutSpeed = -2.25f;
  s.fadeOutDelay = 325;
  s.scaleStart = 0.7f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 1;
  s.scaleInSpeed = 0.1f;
  s.rotationVariation = 360;
  s.rotationChange = 40;
  s.emissionShape = Shape::Disc;
  s.emissionRadius = 60;
  s.lifeTime = 800;
  s.killOutsideScreen = false;
  preset({"POTION_EAT_E", "POTION_EAT_P", 0, 0, 0, false, false, 18, 850}, s, o);
}

void init_bubbles_particles(const PresetOptions& o) {
  const char* be = "BTH_E_BUBBLES";
  const char* bt = "BTH_P_BUBBLES";
  const char* se = "BTH_E_BUBBLES_SPARK";
  const char* st = "BTH_P_BUBBLES_SPARK";
  // Tested before destroy, so with both flags set the particles are cleared and nothing is
  // deleted. The emitters and types stay registered and can be started again.
  if (o.clear) {
    for (const char* n : {be, se})
      if (auto e = pp::find_emitter(n)) {
        e->stop();
        e->clear();
      }
    return;
  }
  if (o.destroy) {
    destroy_pair(be, bt);
    destroy_pair(se, st);
    return;
  }
  TypeSettings b = pictures({kBathroom + "bth_bubble_1.png", kBathroom + "bth_bubble_2.png",
                             kBathroom + "bth_bubble_3.png", kBathroom + "bth_bubble_4.png",
                             kBathroom + "bth_bubble_5.png"},
                            61, 61);
  b.velocityStart = 30;
  b.velocityVariation = 50;
  b.directionVariation = 60;
  b.weight = 0.005f;
  b.alphaStart = 0.5f;
  b.alphaVariation = 0.5f;
  b.fadeInSpeed = 0.1f;
  b.scaleStart = 0.1f;
  b.scaleMax = 1;
  b.scaleInSpeed = 0.2f;
  b.lifeTime = 5000;
  b.rotationWithEmitter = false;
  // Only the start of a touch pops a bubble; for later phases the handler returns false and leaves
  // the particle alone.
  b.onTouch = [](pp::Particle& p, const TouchEvent& e) {
    if (e.phase != "began") return false;
    p.kill();
    return true;
  };
  TypeSettings s = pictures({kHome + "white_pixel.png"}, 1, 10);
  s.velocityStart = 50;
  s.velocityChange = -1;
  s.radial = true;
  s.autoOrientation = true;
  s.alphaStart = 0.75f;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 1;
  s.scaleStart = 0.5f;
  s.scaleVariation = 0.5f;
  s.scaleOutSpeed = -3;
  s.scaleOutDelay = 1;
  s.weight = 0.1f;
  s.emissionShape = Shape::Disc;
  s.lifeTime = 1000;
  // The spark emitter is prepared first and left idle with a duration of 0. It is moved and
  // started anew for each bubble that dies.
  make({se, st, 0, 0, 0, false, false, 10, 0}, s, o);
  auto e = make({be, bt, 0, 0, 120, false, false, 1, 1000}, b, o);
  if (!e) return;
  // Reached only when the bubble emitter is new, so the listener is set once. It captures nothing
  // and therefore repeats the names as literals instead of using the local variables above.
  e->set_death_listener([](const pp::DeathEvent& d) {
    if (d.typeName != "BTH_P_BUBBLES") return;
    // Looked up at each death rather than kept, because the spark may have been destroyed since.
    // Without it the bubble still makes its sound.
    if (auto spark = pp::find_emitter("BTH_E_BUBBLES_SPARK")) {
      // The death event gives screen coordinates, while an emitter's x and y are relative to its
      // parent, so they are converted when there is a parent.
      if (auto* parent = spark->parent()) {
        auto l = parent->content_to_local(d.screenX, d.screenY);
        spark->x = l.x;
        spark->y = l.y;
      } else {
        spark->x = d.screenX;
        spark->y = d.screenY;
      }
      // The spark ring follows the size of the bubble: 61 is the bubble picture's width, so a
      // bubble at scale 0.5 gives 0.5 * 61 * 0.3 = 9.15. This writes to the shared type, so it has
      // to be set before each start.
      if (auto t = pp::find_type("BTH_P_BUBBLES_SPARK")) t->settings.emissionRadius = d.scale * 61 * 0.3f;
      spark->start(true);
    }
    play("bubble_" + std::to_string(state_env::random_int(1, 6)));
  });
}

TypeSettings heart_settings() { return lib_character::heart_look(); }

void init_heart_particles(const PresetOptions& o) {
  preset({"E_HEARTS", "P_HEARTS", 0, 0, 0, false, false, 3, 1000}, heart_settings(), o);
}

void init_window_snow_particles(const PresetOptions& o) {
  // The kind is a prefix here, not a suffix: the default "room" gives "roomWINDOW_SNOW_E". Each
  // kind has its own emitter and its own rate.
  const std::string emitter = o.kind + "WINDOW_SNOW_E", type = o.kind + "WINDOW_SNOW_P";
  if (o.destroy) {
    destroy_pair(emitter, type);
    return;
  }
  // make would refuse an existing emitter as well, but returning here also avoids building the
  // look and drawing a random number for nothing.
  if (pp::find_emitter(emitter)) return;
  TypeSettings s = pictures({kRecycle + "snow_particle.png"}, 5, 5);
  s.velocityStart = 3;
  s.velocityVariation = 7;
  s.directionVariation = 45;
  s.weight = 0.005f;
  s.alphaStart = 0;
  s.fadeInSpeed = 2;
  s.scaleStart = 0.2f;
  s.scaleVariation = 0.9f;
  s.rotationChange = 30;
  s.rotationWithEmitter = false;
  s.emissionShape = Shape::Line;
  s.emissionRadius = 50;
  s.lifeTime = 7000;
  // Drawn once, when the emitter is made, so the density of the snow stays the same until it is
  // destroyed and created again.
  const float rate = static_cast<float>(state_env::random_int(5, 20));
  // The two true values are loop and marker; this is the one preset here that sets marker.
  make({emitter, type, 0, -25, 0, true, true, rate, 850}, s, o);
}

}  // namespace home_lib_inventory
