/*
 * Creates named particle emitters from preset descriptions and steers them on later calls. A
 * preset hands engine::run a callback that fills a Build; run looks the emitter up by name, has
 * build create its types, emitter and optional spark emitter if need be, then applies the call's
 * options. What must outlast the call, such as rates, tints and loop flags, sits in one static map
 * of State records keyed by emitter name. A frame listener tints new particles through that map,
 * and a death listener fires sparks, sounds and the caller's listener.
 */
#include "game/effects/lib_particles.hpp"

#include <limits>
#include <map>
#include <random>

#include "game/effects/preset_engine.hpp"
#include "platform/audio/audio.hpp"
#include "platform/display/shapes.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/log/log.hpp"
#include "platform/math/random.hpp"

namespace lib_particles {

namespace pp = platform::particles;

namespace {

std::function<std::string(const std::string&)>& sound_resolver() {
  static std::function<std::string(const std::string&)> fn;
  return fn;
}

std::string sound_file(const std::string& id) {
  auto& fn = sound_resolver();
  return fn ? fn(id) : id;
}

std::mt19937& rng() { return platform::math::random_engine(); }

struct Rate {
  float rate;
  double duration, delay;
};

// What a built preset keeps beside its platform emitter.
struct State {
  std::weak_ptr<pp::Emitter> emitter;
  std::string main_type;
  std::vector<std::string> types;  // every type it made, the spark type included
  // Keyed by full type name, id suffix included, because set_emission_duration detaches a type and
  // must attach it again with the same rate and delay.
  std::map<std::string, Rate> rates;
  std::string spark_emitter;
  bool loop = false, burst = false, stop_ends_tint = false;
  std::map<std::string, Json> named_colors;
  HairTint tint;
  int color_id = 0;
  FurTint fur;
  double seen = 0;       // clock of the last tint pass
  int done_at_seen = 0;  // particles born at that clock which the pass saw
  platform::input::ListenerId frame_listener = 0;
};

std::map<std::string, State>& states() {
  static std::map<std::string, State> m;
  return m;
}

// Forgets a preset and removes what is left of it.
void drop(const std::string& emitter_name) {
  auto& m = states();
  auto it = m.find(emitter_name);
  // The emitter is deleted even without a record, so that its name is free again. The spark
  // emitter, types and frame listener are known only through the record, so they go before it is
  // erased.
  if (pp::find_emitter(emitter_name)) pp::delete_emitter(emitter_name);
  if (it == m.end()) return;
  State& st = it->second;
  if (!st.spark_emitter.empty()) pp::delete_emitter(st.spark_emitter);
  for (const auto& t : st.types) pp::delete_type(t);
  platform::input::bus().remove(st.frame_listener);
  m.erase(it);
}

// Tints what the emitter made since the last pass. The clock can stand still
// between passes (an immediate step, a frame without time), so the particles
// born at the clock of the last pass are told apart by how many of them that
// pass already saw: new ones come after them in the list.
void tint_new(State& st) {
  const double now = pp::clock_ms();
  if (!st.tint && !st.fur) {
    // Nothing to do; what lives now is not new to a tint given later.
    st.seen = now;
    // The maximum count makes a tint given at this same clock value skip the particles already
    // born at it.
    st.done_at_seen = std::numeric_limits<int>::max();
    return;
  }
  // Example: the last pass ran at clock 500 and saw 3 particles born then. If the clock still
  // reads 500 and 5 are listed, the first 3 are skipped, the other 2 tinted, and 5 is stored for
  // the next pass.
  int skip = st.done_at_seen, at_now = 0;
  pp::for_each_particle([&](Particle& q) {
    if (q.born < st.seen || q.type_name() != st.main_type) return;
    if (q.born == st.seen && skip > 0) {
      --skip;
    } else {
      if (st.tint) st.tint(q, "image", st.color_id);
      if (st.fur) st.fur(q);
    }
    if (q.born == now) ++at_now;
  });
  st.seen = now;
  st.done_at_seen = at_now;
}

void play_one_of(const std::vector<std::string>& sounds) {
  if (sounds.empty()) return;
  // Both bounds are inclusive, hence size - 1; an empty list has to return first because 0 - 1
  // would wrap round to a huge index.
  std::uniform_int_distribution<std::size_t> pick(0, sounds.size() - 1);
  const std::string file = sound_file(sounds[pick(rng())]);
  if (file.empty()) return;
  if (auto snd = platform::audio::load(file); snd) platform::audio::play(snd);
}

// Creates the types of a build and notes each in st.types as it succeeds. On false the list holds
// those made so far, and the caller must delete them.
bool make_types(const engine::Build& b, const particle_params& p, const std::string& suffix, State& st) {
  auto make = [&](const engine::TypeDef& def) -> pp::TypePtr {
    std::string full = def.name + suffix;
    if (pp::find_type(full)) pp::delete_type(full);  // a leftover of an emitter deleted elsewhere
    pp::TypeSettings s = pp::settings_from_json(def.settings);
    if (!def.sheet.empty())
      s.sheet = platform::display::new_image_sheet_grid(def.sheet, def.frame_w, def.frame_h, def.frame_count);
    const NodePtr& draw = def.second_group ? p.particles_group_1 : p.particles_group;
    if (draw) s.drawParent = draw;
    if (def.pops)
      s.onTouch = [](Particle& q, const platform::display::TouchEvent& ev) {
        if (ev.phase != "began") return false;
        q.kill();
        return true;
      };
    auto t = pp::create_type(full, std::move(s));
    if (t) st.types.push_back(full);
    return t;
  };
  for (const auto& def : b.types)
    if (!make(def)) return false;
  // A spark with rate 0 gets no type and no emitter, but its sounds still play from the death
  // listener.
  if (b.spark && b.spark->type.rate > 0 && !make(b.spark->type)) return false;
  return true;
}

EmitterPtr build(const particle_params& p, const char* preset, const engine::Names& names, const std::string& suffix,
                 const std::function<bool(engine::Build&)>& make) {
  const std::string name = names.emitter + suffix;
  drop(name);  // a stale record whose emitter was cleaned up by the library
  engine::Build b;
  if (!make(b) || b.types.empty()) {
    platform::log::debug("lib_particles",
                         std::string("WARNING: ") + preset + " needs its picture data on the first call, nothing built");
    return nullptr;
  }
  // The record is filled locally and stored as the last step, so a failed build leaves no record
  // behind.
  State st;
  if (!make_types(b, p, suffix, st)) {
    for (const auto& t : st.types) pp::delete_type(t);
    return nullptr;
  }
  auto e = pp::create_emitter(name, 0, 0, b.rotation, false, b.loop);
  if (!e) {
    for (const auto& t : st.types) pp::delete_type(t);
    return nullptr;
  }
  for (const auto& def : b.types) {
    e->attach(def.name + suffix, def.rate, def.duration, def.delay);
    st.rates[def.name + suffix] = {def.rate, def.duration, def.delay};
  }
  if (!p.sound.empty()) e->sound = sound_file(p.sound);
  st.emitter = e;
  st.main_type = b.types.front().name + suffix;
  st.loop = b.loop;
  st.burst = b.burst;
  st.stop_ends_tint = b.stop_ends_tint;
  st.named_colors = b.named_colors;
  st.seen = pp::clock_ms();

  std::shared_ptr<pp::Emitter> spark;
  std::string spark_type;
  if (b.spark && b.spark->type.rate > 0) {
    st.spark_emitter = name + "_SPARKS";
    spark = pp::create_emitter(st.spark_emitter);
    spark_type = b.spark->type.name + suffix;
    if (spark) spark->attach(spark_type, b.spark->type.rate, 0);
  }
  if (b.spark || p.particles_listener) {
    std::weak_ptr<pp::Emitter> weak_spark = spark;
    auto sounds = b.spark ? b.spark->sounds : std::vector<std::string>{};
    bool killed_only = b.spark && b.spark->killed_only;
    // The listener overwrites the spark type's scaleStart, so the original is kept here. With 0.5,
    // a particle ending at scale 2 gives sparks of 1, and the next at scale 1 gives 0.5 again.
    float base_scale = b.spark ? pp::settings_from_json(b.spark->type.settings).scaleStart : 1;
    auto listener = p.particles_listener;
    std::string main = st.main_type;
    e->set_death_listener([=](const pp::DeathEvent& ev) {
      if (ev.typeName != main) return;
      if (listener) listener(Json{{"typeName", ev.typeName}, {"x", ev.screenX}, {"y", ev.screenY}});
      // An "outside" end is still reported to the caller's listener above but makes no spark or
      // sound; with killed_only the same goes for every end other than a kill.
      if (ev.reason == "outside" || (killed_only && ev.reason != "killed")) return;
      if (auto s = weak_spark.lock()) {
        // The spark emitter hangs from nothing, so its position is the
        // content point where the particle ended.
        s->x = ev.screenX;
        s->y = ev.screenY;
        if (auto t = pp::find_type(spark_type)) t->settings.scaleStart = base_scale * ev.scale;
        // One spark emitter serves each death, so the step follows the start directly, while
        // position and scale still hold this particle's values.
        s->start(true);
        pp::step();
      }
      play_one_of(sounds);
    });
  }
  // Captures the name and not the record, because the local record is moved into the map
  // afterwards and drop may erase it.
  st.frame_listener = platform::input::bus().add("lateEnterFrame", [name](const Json&) {
    auto it = states().find(name);
    if (it != states().end() && !it->second.emitter.expired()) tint_new(it->second);
    return false;
  });
  states()[name] = std::move(st);
  return e;
}

}  // namespace

std::string key_of(const particle_params& p) { return p.particle_id.empty() ? p.id : p.particle_id; }

void set_sound_resolver(std::function<std::string(const std::string& id)> resolver) {
  sound_resolver() = std::move(resolver);
}

bool set_emission_duration(const EmitterPtr& emitter, const std::string& type, double duration_ms) {
  if (!emitter) return false;
  auto it = states().find(emitter->emitter_name());
  if (it == states().end()) return false;
  auto r = it->second.rates.find(type);
  if (r == it->second.rates.end()) return false;
  r->second.duration = duration_ms;
  emitter->detach(type);
  return emitter->attach(type, r->second.rate, duration_ms, r->second.delay);
}

namespace engine {

std::string image(const std::string& file) { return "images/particles/" + file; }

const std::vector<std::string>& bubble_sounds() {
  static const std::vector<std::string> s = {"bubble_1", "bubble_2", "bubble_3", "bubble_4", "bubble_5", "bubble_6"};
  return s;
}

Json pictures(const image_data& d) {
  return {{"images", d.image}, {"imageWidth", d.width}, {"imageHeight", d.height}};
}

bool has_pictures(const std::optional<image_data>& d) { return d && !d->image.empty(); }

// A given folder is joined as it stands, so it must end in a slash.
Json images(std::initializer_list<const char*> files, const std::string& folder) {
  Json out = Json::array();
  for (const char* f : files) out.push_back(folder.empty() ? image(f) : folder + f);
  return out;
}

EmitterPtr run(const particle_params& p, const char* preset, const Names& names,
               const std::function<bool(Build&)>& make) {
  const std::string key = key_of(p);
  // Example: with emitter name "E_X", separator "_" and id "7" the emitter is "E_X_7"; without an
  // id it is plain "E_X".
  const std::string suffix = key.empty() ? "" : names.sep + key;
  const std::string name = names.emitter + suffix;
  if (p.destroy) {
    drop(name);
    return nullptr;
  }
  EmitterPtr e = pp::find_emitter(name);
  // An emitter without a record cannot be steered, so it is rebuilt as well; build first drops
  // whatever holds the name.
  if (!e || !states().count(name)) {
    e = build(p, preset, names, suffix, make);
    if (!e) return nullptr;
  }
  State& st = states()[name];
  if (p.stop && e->is_active()) e->stop();
  if (p.stop && st.stop_ends_tint) st.tint = nullptr;
  if (p.clear) e->clear();
  if (p.x) e->x = *p.x;
  if (p.y) e->y = *p.y;
  if (p.r) e->rotation = *p.r;
  else if (p.rotation) e->rotation = *p.rotation;
  if (p.group && e->parent() != p.group.get()) p.group->insert(e);
  if (p.target) e->follow(p.target, p.target_x, p.target_y);
  if (p.emission_rate) {
    e->set_rate(st.main_type, *p.emission_rate);
    // Noted so that a later set_emission_duration attaches the type with this rate and not the
    // preset's.
    st.rates[st.main_type].rate = *p.emission_rate;
  }
  auto main = pp::find_type(st.main_type);
  if (main && p.color.is_array()) main->set_property("colorStart", p.color);
  if (main && p.color.is_string()) {
    auto c = st.named_colors.find(p.color.get<std::string>());
    if (c != st.named_colors.end()) main->set_property("colorStart", c->second);
  }
  // Applied after the colour, so a colorStart among the properties wins over p.color.
  if (main && p.properties.is_object())
    for (auto it = p.properties.begin(); it != p.properties.end(); ++it) main->set_property(it.key(), it.value());
  // Only stored here; it reaches the emitter with the next play that starts it without a burst.
  if (p.loop) st.loop = *p.loop;
  if (p.tint_hair) {
    st.tint = p.tint_hair;
    st.color_id = p.color_id;
  }
  if (p.tint_fur) st.fur = p.tint_fur;
  if (p.play && !e->is_active()) {
    bool burst = st.burst || p.one_shot.value_or(false);
    // A looping emitter would burst every frame.
    e->loop = burst ? false : st.loop;
    e->start(burst);
  }
  return e;
}

}  // namespace engine
}  // namespace lib_particles
