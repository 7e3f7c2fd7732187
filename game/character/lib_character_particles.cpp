// The pet's own particles: hearts, fishing drops, loose hairs, bubbles and
// drips, and the overhead effects of special foods.
#include <algorithm>
#include <cmath>

#include "game/character/lib_character.hpp"
#include "game/state/lib_stats.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/log/log.hpp"
#include "platform/particles/particles.hpp"

namespace lib_character {

namespace {

namespace pd = platform::display;
namespace pp = platform::particles;

void particles_debug(const std::string& m) { platform::log::debug("character", m); }

constexpr float kHeartsAboveMouth = 50;
// Used for foods whose record has no "time": hearts run for 4000, fire for its own 3000.
constexpr double kFoodEffectTime = 4000;
constexpr float kFoodEffectAboveHead = 70;
constexpr float kFoodEffectSway = 25;

// Bundles what own_emitter needs: the particle type itself, and how the emitter runs it.
struct Look {
  pp::TypeSettings type;
  float rate = 10;
  double duration = 0;  // 0: until stopped
  bool loop = false;
  float direction = 0;
};

// A common base that callers then adjust field by field. Fading starts at 60% of the life, so
// drops that live 800 begin to fade at 480.
Look rising(std::vector<std::string> images, float w, float h, float rate, double duration, double life) {
  Look l;
  l.type.images = std::move(images);
  l.type.imageWidth = w;
  l.type.imageHeight = h;
  l.type.velocityStart = 40;
  l.type.velocityVariation = 20;
  l.type.directionVariation = 50;
  l.type.fadeOutSpeed = -1.5f;
  l.type.fadeOutDelay = static_cast<float>(life * 0.6);
  l.type.scaleStart = 0.6f;
  l.type.scaleVariation = 0.3f;
  l.type.lifeTime = life;
  l.rate = rate;
  l.duration = duration;
  return l;
}

// The pet's emitters by base name.
std::optional<Look> look_of(const std::string& base) {
  if (base == "E_HEARTS") {
    Look l;
    l.type = heart_look();
    l.rate = 3;
    l.duration = 1000;
    return l;
  }
  if (base == "E_FISHING_DROPS") {
    Look l = rising({"images/home/water_drop.png"}, 8, 12, 20, 400, 800);
    l.type.velocityStart = 60;
    l.type.directionVariation = 90;
    l.type.weight = 0.2f;
    return l;
  }
  if (base == "fur_emitter") {
    Look l = rising({"images/cats/other/bth_hair_particle_1.png"}, 10, 10, 10, 500, 2000);
    l.type.weight = 0.05f;
    l.type.directionVariation = 360;
    l.type.rotationVariation = 360;
    return l;
  }
  // Both bubble emitters share one look and differ only in picture size, 30 against 14.
  if (base == "BubbleEmitter" || base == "TeethBubbleEmitter") {
    Look l = rising({"images/home/bathroom/bth_bubble_1.png", "images/home/bathroom/bth_bubble_2.png"},
                    base == "BubbleEmitter" ? 30.0f : 14.0f, base == "BubbleEmitter" ? 30.0f : 14.0f, 5, 1000, 2500);
    l.type.velocityStart = 20;
    l.type.alphaStart = 0.7f;
    return l;
  }
  if (base == "DropsEmitter") {
    // Runs of a second, repeated until the drips are stopped.
    Look l = rising({"images/home/water_drop.png"}, 6, 10, 4, 1000, 900);
    l.type.velocityStart = 5;
    l.type.weight = 0.25f;
    l.direction = 180;
    l.loop = true;
    return l;
  }
  // An empty result is how play_any_particles recognises a name it can't play.
  return std::nullopt;
}

}  // namespace

// Overhead effects of special foods: {images, width, height, rate, time}.
const Json& food_effects_def() {
  // Built once, on the first call. Keys left out of a record take the defaults in
  // play_food_effect.
  static const Json def = {
      {"hearts", {{"images", {"images/home/heart.png"}}, {"width", 22}, {"height", 20}, {"rate", 5}}},
      {"stars", {{"images", {"images/interface/ui_particle_blink.png"}}, {"width", 20}, {"height", 20}, {"rate", 8}}},
      {"notes", {{"images", {"images/home/note1.png", "images/home/note2.png"}}, {"width", 18}, {"height", 22}, {"rate", 3}}},
      {"bubbles", {{"images", {"images/home/bathroom/bth_bubble_1.png"}}, {"width", 24}, {"height", 24}, {"rate", 4}}},
      {"fire", {{"images", {"images/home/fire_particle.png"}}, {"width", 20}, {"height", 24}, {"rate", 12}, {"time", 3000}}},
      {"ice", {{"images", {"images/home/ice_particle.png"}}, {"width", 16}, {"height", 16}, {"rate", 8}, {"time", 3000}}},
  };
  return def;
}

// The looks the room presets share with the pet: sleep letters and hearts.
namespace {
pp::TypeSettings look_pictures(std::vector<std::string> files, float w, float h) {
  pp::TypeSettings s;
  s.images = std::move(files);
  s.imageWidth = w;
  s.imageHeight = h;
  return s;
}
// The visible area in content coordinates, widened by n on each side. With an origin of -20, a
// content width of 320 and n of 30, x runs from -50 to 320 + 20 + 30 = 370.
pd::Bounds screen_plus(float n) {
  const auto& m = pd::stage().metrics();
  return {m.screenOriginX - n, m.screenOriginY - n, m.contentWidth - m.screenOriginX + n,
          m.contentHeight - m.screenOriginY + n};
}
}  // namespace

pp::TypeSettings zzz_look() {
  pp::TypeSettings s = look_pictures({"images/home/bedroom/bdr_sleeping_particle.png"}, 17.5f, 25.2f);
  s.velocityStart = 15;
  s.velocityChange = 0.1f;
  s.directionVariation = 10;
  s.alphaStart = 0.1f;
  s.fadeInSpeed = 0.1f;
  s.fadeOutSpeed = -0.1f;
  s.fadeOutDelay = 7000;
  s.scaleStart = 0.1f;
  s.scaleVariation = 0.1f;
  s.scaleMax = 1;
  s.scaleInSpeed = 0.1f;
  s.rotationStart = -5;
  s.rotationVariation = 10;
  s.rotationWithEmitter = false;
  s.emissionShape = pp::Shape::Disc;
  s.emissionRadius = 10;
  s.lifeTime = 30000;
  // Measured from the stage at the time of the call, so settings made earlier keep the older area.
  s.drawArea = screen_plus(30);
  s.additive = true;
  return s;
}

pp::TypeSettings heart_look() {
  pp::TypeSettings s = look_pictures({"images/interface/speech/heart.png"}, 27, 24);
  s.velocityStart = 15;
  s.velocityVariation = 15;
  s.velocityChange = 0.1f;
  s.directionVariation = 30;
  s.fadeOutSpeed = -1;
  s.fadeOutDelay = 4000;
  s.scaleStart = 0.1f;
  s.scaleVariation = 0.3f;
  s.scaleMax = 1;
  s.scaleInSpeed = 0.2f;
  s.rotationStart = -10;
  s.rotationVariation = 20;
  s.rotationWithEmitter = false;
  s.lifeTime = 6000;
  s.drawArea = screen_plus(30);
  return s;
}

// Emitters are found by name across all pets, so every pet but the main one adds its event_id to
// keep its emitters apart.
std::string Character::emitter_name(const std::string& base) const {
  return is_main ? base : base + "_" + event_id;
}

// Finds or creates. An emitter that already exists comes back as it is, and the type, rate,
// duration and direction passed in are ignored. Null means that the type or the emitter could not
// be created, so callers must check.
pp::EmitterPtr Character::own_emitter(const std::string& base, const pp::TypeSettings& type, float rate,
                                      double duration, bool loop, float direction) {
  const std::string name = emitter_name(base);
  if (auto e = pp::find_emitter(name)) return e;
  const std::string tname = type_name(name);
  if (!pp::find_type(tname) && !pp::create_type(tname, type)) return nullptr;
  auto e = pp::create_emitter(name, 0, 0, direction, false, loop);
  if (!e) return nullptr;
  e->attach(tname, rate, duration);
  // Only emitters created here are noted, and drop_emitters later deletes just those.
  emitters_.push_back(name);
  return e;
}

// "E_HEARTS_7" gives "P_HEARTS_7" and "fur_emitter" gives "P_fur_emitter". drop_emitters derives
// the type from the emitter's name in the same way, so both must go through here.
std::string Character::type_name(const std::string& emitter) {
  return emitter.rfind("E_", 0) == 0 ? "P_" + emitter.substr(2) : "P_" + emitter;
}

namespace {

pp::EmitterPtr pet_emitter(Character& pet, const std::string& base, const Look& look) {
  return pet.own_emitter(base, look.type, look.rate, look.duration, look.loop, look.direction);
}

}  // namespace

void Character::play_any_particles(const std::string& name, std::optional<float> px, std::optional<float> py,
                                   const NodePtr& parent_group) {
  auto look = look_of(name);
  // Hearts and fishing drops have a look but are refused here, because on_start_particles works
  // out their place from the mouth or the rod.
  if (!look || name == "E_HEARTS" || name == "E_FISHING_DROPS") {
    particles_debug("WARNING: play_any_particles: no emitter " + name);
    return;
  }
  auto e = pet_emitter(*this, name, *look);
  // An emitter that is still running is left where it is; a second call neither moves nor restarts
  // it.
  if (!e || e->is_active()) return;
  Node* into = parent_group ? parent_group.get() : parent();
  if (name == "DropsEmitter") {
    // Drips hang from the pet and go where it goes.
    if (into) into->insert(e);
    // For drips px and py are offsets from the pet, 0 by default; for the other emitters they are
    // a position in the parent. The weak pointer keeps the emitter from holding the pet alive.
    e->follow(weak_from_this(), px.value_or(0), py.value_or(0));
  } else if (into) {
    into->insert(e);
    e->x = px.value_or(x);
    e->y = py.value_or(y);
  }
  e->start();
}

void Character::clear_particles(const std::string& emitter) {
  // Callers name the emitter by its plain name; a pet's own copy carries its id.
  auto e = pp::find_emitter(emitter_name(emitter));
  if (!e) e = pp::find_emitter(emitter);
  if (!e) return;
  // Stopping ends new particles, clearing removes those already out. The emitter stays registered,
  // so the next play finds it again.
  e->stop();
  e->clear();
}

void Character::on_start_particles(const Json& event) {
  // An event without an id is meant for the default pet; the other pets ignore it.
  if (event.value("event_id", lib_stats::default_event_id()) != event_id) return;
  const std::string which = event.value("which", "");
  Node* into = parent();
  if (!into || !skeleton) return;
  if (which == "hearts") {
    auto e = pet_emitter(*this, "E_HEARTS", *look_of("E_HEARTS"));
    if (!e) return;
    // The mouth goes from the skeleton's space to content and then to the parent's. The lift of 50
    // is taken in content units, so it does not grow or shrink with the pet.
    auto c = skeleton->group()->local_to_content(coords_mouth.value("x", 0.0f), coords_mouth.value("y", 0.0f));
    auto l = into->content_to_local(c.x, c.y - kHeartsAboveMouth);
    into->insert(e);
    e->x = l.x;
    e->y = l.y;
    e->start();
  } else if (which == "fishing") {
    auto* root = skeleton->findBone("root");
    auto* rod = skeleton->findBone("instrumenst");
    if (!root || !rod) return;
    auto e = pet_emitter(*this, "E_FISHING_DROPS", *look_of("E_FISHING_DROPS"));
    if (!e) return;
    auto c = local_to_content(root->x + rod->x - 12, root->y + rod->y + 25);
    auto l = into->content_to_local(c.x, c.y);
    into->insert(e);
    e->x = l.x;
    e->y = l.y;
    e->start();
  }
}

// Returns true once the marker is up, even if no emitter could be made; the eyes then still follow
// the marker. An unknown kind, no parent or no skeleton gives false and leaves a running effect
// untouched.
bool Character::play_food_effect(const std::string& kind) {
  const Json& defs = food_effects_def();
  if (!defs.contains(kind)) {
    particles_debug("WARNING: play_food_effect: no effect " + kind);
    return false;
  }
  const Json& d = defs[kind];
  Node* into = parent();
  if (!into || !skeleton) return false;
  // Marker, timers and transition are shared by all kinds, so the old effect must end before the
  // new one takes their names.
  stop_food_effect();
  // A marker above the head that the effect and the eyes follow while it sways.
  auto* head = skeleton->findBone("head");
  // Bone y grows upwards and display y downwards, hence the minus. Without a head bone a
  // spine_scale of 1 gives a height of -25.
  float hx = head ? head->worldX : 0, hy = head ? -head->worldY : -100 * 0.25f * options.spine_scale;
  auto c = skeleton->group()->local_to_content(hx, hy);
  auto l = into->content_to_local(c.x, c.y - kFoodEffectAboveHead);
  auto marker = pd::new_rect(nullptr, l.x, l.y, 1, 1);
  marker->name = "food_effect";
  marker->alpha = 0;
  marker->fields["kind"] = kind;
  into->insert(marker);
  food_marker_ = marker;
  Look look = rising(d["images"].get<std::vector<std::string>>(), d.value("width", 20.0f), d.value("height", 20.0f),
                     d.value("rate", 6.0f), 0, 1500);
  look.type.velocityStart = 25;
  // The duration passed to rising is 0, so the emitter runs until stop_food_effect ends it.
  look.loop = true;
  const std::string base = "E_FOOD_" + kind;
  auto e = pet_emitter(*this, base, look);
  if (e) {
    into->insert(e);
    e->follow(marker);
    e->start();
  }
  set_eyes_target(marker);
  // Each swing is measured from this fixed x, not from where the marker stands, so the sway can't
  // drift.
  const float home = l.x;
  auto weak = weak_pet();
  add_timer("food_effect_sway", 500, [weak, home](platform::anim::TimerEvent& te) {
    auto s = weak.lock();
    auto m = s ? s->food_marker_.lock() : nullptr;
    if (!m) return;
    platform::anim::TransitionParams t;
    t.time = 500;
    t.easing = "inOutSine";
    // With home at 100, odd counts head for 125 and even ones for 75. A move takes 500, the same
    // as the timer's interval, so one swing leads into the next.
    t.props = {{"x", home + (te.count % 2 ? kFoodEffectSway : -kFoodEffectSway)}};
    s->add_transition("food_effect_move", m, t);
  }, 0);
  add_timer("food_effect", d.value("time", kFoodEffectTime), [weak](platform::anim::TimerEvent&) {
    if (auto s = weak.lock()) s->stop_food_effect();
  });
  // The full registered name, id included, since stop_food_effect looks it up directly.
  food_emitter_ = e ? e->emitter_name() : "";
  return true;
}

// Can be called with nothing playing. The emitter is only stopped, not cleared, so particles
// already in the air can finish, and the same food can use it again.
void Character::stop_food_effect() {
  cancel_timer("food_effect");
  cancel_timer("food_effect_sway");
  cancel_transition("food_effect_move");
  if (!food_emitter_.empty())
    if (auto e = pp::find_emitter(food_emitter_)) e->stop();
  food_emitter_.clear();
  if (auto m = food_marker_.lock()) {
    // The eyes are released only if they still follow this marker; a target set since then is
    // kept.
    if (eyes_target_.lock() == m) {
      eyes_target_.reset();
      reset_eyes();
    }
    m->remove_self();
  }
  food_marker_.reset();
}

void Character::drop_emitters() {
  // Comes first, while the food emitter can still be found by name. The loop then deletes each
  // emitter before the type it uses.
  stop_food_effect();
  for (auto& name : emitters_) {
    pp::delete_emitter(name);
    pp::delete_type(type_name(name));
  }
  emitters_.clear();
}

}  // namespace lib_character
