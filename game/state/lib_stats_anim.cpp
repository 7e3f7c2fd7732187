// Game actions: effects on the needs, and the pet's next animation.
#include <algorithm>
#include <map>

#include "game/state/lib_stats.hpp"
#include "game/state/lib_stats_internal.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/timers.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_stats {

using namespace detail;

namespace {

using platform::input::bus;

// State behind choosing the pet's next animation, kept in one instance. An action arrives in
// on_stats_update, which applies its effects and hands its animation to play_animation; that may
// swap an idle for something more pressing, then asks find_animation for a variant and sends the
// result out as "update_character". When the animation ends, its held callback starts the next
// one, so the chain keeps itself going. The loading flags, keyed by event id, stop an ending
// animation from starting a follow-up while another choice is under way.
struct Anim {
  Json def_sequences = Json::object();
  Json def_animations = Json::object();
  std::map<std::string, bool> loading;
  std::map<std::string, std::map<int, int>> plays;  // sequence -> variant id -> plays
  std::map<std::string, int> failed_retries;         // event id -> idle retries in a row
  int idle_count = 0;
};

Anim& an() {
  static Anim a;
  return a;
}

const Json& events_def() { return state_defs::table("lib_stats_events_def"); }

// A variant without a numeric id goes by its 1-based place in the list, so the third one is 3.
// Callers must pass the index in the full list, not in a filtered one, or the play counts land on
// the wrong variant.
int variant_id(const Json& v, std::size_t index) {
  return static_cast<int>(number_or(member(v, "id"), static_cast<double>(index + 1)));
}

// Limits are inclusive. A need absent from params is not checked, but a variant lacking either
// limit for a need that is present is refused. Levels are clamped first, so food at 104 still fits
// a food_max of 100.
bool within_bounds(const Json& v, const Json& params) {
  for (const char* need : {"health", "food", "fun", "sleep"}) {
    const Json& val = member(params, need);
    if (!val.is_number()) continue;
    const Json& lo = member(v, std::string(need) + "_min");
    const Json& hi = member(v, std::string(need) + "_max");
    if (!lo.is_number() || !hi.is_number()) return false;
    double x = std::clamp(val.get<double>(), 0.0, 100.0);
    if (x < lo.get<double>() || x > hi.get<double>()) return false;
  }
  return true;
}

// Need changes are summed first and applied in one call, so food +10 together with all +5 reaches
// apply_need_deltas as food 15 and 5 for the other three. The result is the experience listed in
// the effects plus that earned by the rise in needs.
double apply_effects(const Json& effects) {
  Json deltas = Json::object();
  double xp = 0;
  auto add = [&](const char* need, double v) { deltas[need] = number_or(deltas[need], 0) + v; };
  for (auto& e : effects) {
    std::string name = text_or(member(e, "name"));
    double value = number_or(member(e, "value"), 0);
    if (is_need(name)) {
      add(name.c_str(), value);
    } else if (name == "all") {
      for (const char* n : {"health", "food", "fun", "sleep"}) add(n, value);
    } else if (name == "random") {
      int low = static_cast<int>(constant("status_critical_limit", 25));
      // The roll is a target level, turned into a change: with 40 stored and 70 rolled, the change
      // is +30. Changes from other effects in the same list still add to it.
      for (const char* n : {"health", "food", "fun", "sleep"})
        add(n, state_env::random_int(low, 100) - number_or(get_stats_data(n, true), 100));
    } else if (name == "xp") {
      xp += value;
    } else if (diseases_def().contains(name)) {
      set_disease(name);
    } else if (!name.empty()) {
      debug("WARNING: unknown effect " + name);
    }
  }
  xp += xp_of_gain(apply_need_deltas(deltas));
  add_experience(xp);
  return xp;
}

void retry_idle(const std::string& event_id) {
  int limit = static_cast<int>(number_or(tuning("idle_retry_limit"), 3));
  int& n = an().failed_retries[event_id];
  // With a limit of 3, the first three failures in a row each schedule another try and the fourth
  // gives up. The count returns to 0 there, so a later idle gets its full number of tries.
  if (++n > limit) {
    debug("WARNING: no usable idle variant for " + event_id + " after " + std::to_string(limit) + " tries");
    n = 0;
    return;
  }
  // The retry is delayed and sent over the bus instead of calling back directly, so failures don't
  // recurse. Its "check" of false lifts the need limits in play_animation, which widens the choice
  // of variants.
  platform::anim::timers().perform_with_delay(250, [event_id](auto&) {
    bus().dispatch("stats_update",
                   {{"action", "idle"}, {"to_setup", true}, {"check", false}, {"event_id", event_id}});
  });
}

// The idle of the player's pet may give way to a need, an illness or a random act.
std::string idle_replacement(bool& random, bool& to_setup) {
  Anim& a = an();
  // The order of these tests is the priority: illness, then toilet, food and sleep. Each of them
  // restarts the idle count, so a random act has to wait again after an interruption.
  Json disease = health_priority();
  if (disease.is_object()) {
    a.idle_count = 0;
    return text_or(member(disease, "animation"), "idle");
  }
  if (wc_priority()) return a.idle_count = 0, "start_wc_need";
  if (food_priority()) return a.idle_count = 0, "hungry_start";
  if (sleep_priority()) return a.idle_count = 0, "tired_start";
  // In the hospital the needs above still come through, but random acts don't, and the idle count
  // stands still.
  if (store().hospital_mode) return "idle";
  int before = static_cast<int>(constant("anim_idle_cnt_before_random", 2));
  int force = static_cast<int>(constant("anim_idle_cnt_force_random", 2));
  if (++a.idle_count < before) return "idle";
  // With both counts at 2 and a probability of 50, the first idle stays, the second and third each
  // have an even chance of becoming a random act, and the fourth must become one because 4 < 4
  // fails. At the default probability of 100 the second idle already turns.
  if (state_env::random_int(1, 100) > constant("anim_random_probability", 100) && a.idle_count < before + force)
    return "idle";
  a.idle_count = 0;
  random = true;
  to_setup = true;
  const Json& ra = store().random_animations;
  if (ra.is_object() && member(ra, "name").is_string() &&
      state_env::random_int(1, 100) <= number_or(member(ra, "probability"), 50))
    return ra["name"].get<std::string>();
  return "random";
}

// Turns an event and its animation entry into a payload for "update_character". Only a plain
// "idle" of the default event id outside friend mode may be replaced; other names and other pets
// play what was asked.
void play_animation(const Json& event, const Json& anim) {
  const std::string action = text_or(member(event, "action"));
  const std::string event_id = text_or(member(event, "event_id"), default_event_id());
  std::string name = text_or(member(anim, "anim_name"));
  if (name.empty()) return;
  bool to_setup = truthy(member(event, "to_setup")) || truthy(member(anim, "to_setup"));
  bool random = false;
  if (name == "idle" && event_id == default_event_id() && !store().friend_mode)
    name = idle_replacement(random, to_setup);
  // A need, an illness or a random act plays as it is, without matching the needs.
  const bool replaced = name != text_or(member(anim, "anim_name"));

  Json params = {{"name", name}, {"event_id", event_id}};
  for (const char* k : {"id", "next_sequence", "next_id", "is_loop"})
    if (anim.contains(k)) params[k] = anim[k];
  // "speech_next" travels as "speech" in params, where the callback made by find_animation hands
  // it to the following animation. The event's own "speech" belongs to the present one and goes
  // straight into the payload below.
  for (const char* k : {"speech_next", "speech_prob"})
    if (event.contains(k)) params[k == std::string("speech_next") ? "speech" : k] = event[k];
  if (event.contains("add_anim_callback")) params["add_callback"] = event["add_anim_callback"];
  // A missing "check" compares unequal to false, so needs are matched unless the event switches
  // that off explicitly.
  if (!replaced && truthy(member(anim, "check_stats")) && member(event, "check") != false) {
    params["check"] = true;
    for (const char* n : {"health", "food", "fun", "sleep"}) params[n] = number_or(get_stats_data(n, true), 100);
    // Spa scenes and the hospital choose idles as if the pet had all the fun it wants.
    if (spa_mode() || store().hospital_mode) params["fun"] = 100;
  }
  // Must come before find_animation, which clears the flag again on failure. Set afterwards, it
  // would stay on after a failed search and hold back later follow-ups for this event id.
  set_loading(event_id, true);
  Json payload = find_animation(params);
  if (payload.is_null()) {
    retry_idle(event_id);
    return;
  }
  an().failed_retries[event_id] = 0;
  payload["anim_name"] = name;
  payload["to_setup"] = to_setup;
  payload["no_clothes"] = truthy(member(anim, "no_clothes"));
  payload["action"] = action;
  payload["is_loop"] = truthy(member(anim, "is_loop"));
  if (event.contains("speech")) payload["speech"] = event["speech"];
  if (event.contains("random_walk")) payload["random_walk"] = event["random_walk"];
  if (event.contains("anim_callback")) {
    // The event's callback takes the place of the automatic follow-up, so the one find_animation
    // held is released first; its handle is overwritten on the next line and could not be reached
    // afterwards.
    if (payload.contains("anim_callback")) stats_callbacks::release(payload["anim_callback"]);
    payload["anim_callback"] = event["anim_callback"];
  }
  bus().dispatch("update_character", payload);
}

}  // namespace

namespace detail {

// Drops the definition tables along with the counters, so find_animation fails until
// set_animation_tables has run again.
void reset_anim_state() { an() = Anim{}; }

// Handles one action from start to end. Fields in the event take precedence over the table entry
// for effects, mood and animation. Effects go first so that the animation is chosen from the
// changed needs.
void on_stats_update(const Json& event) {
  const Json* demo = state_env::setting("animations_demo");
  if (demo && truthy(*demo)) return;
  const std::string action = text_or(member(event, "action"));
  // The timer step needs no entry in the events table and is taken before the lookup.
  if (action == "timer_update") {
    timer_tick();
    return;
  }
  const Json& entry = member(events_def(), action);
  if (!entry.is_object()) {
    debug("WARNING: no entry for action " + action);
    return;
  }
  const Json& prob = member(entry, "probability");
  // With a probability of 30, rolls from 31 to 100 drop the whole action: effects, animation and
  // callback alike.
  if (prob.is_number() && state_env::random_int(1, 100) > prob.get<double>()) return;
  const bool main_pet = text_or(member(event, "event_id"), default_event_id()) == default_event_id();
  const Json& effects = member(event, "effects").is_array() ? event["effects"] : member(entry, "effects");
  double xp = 0;
  // Events for another pet may still animate it, but they don't touch the needs; xp then stays 0
  // and no experience text appears.
  if (main_pet && effects.is_array()) xp = apply_effects(effects);
  if (truthy(member(entry, "mood_override")) || truthy(member(event, "mood_override"))) {
    // A number sets how long the override lasts; another truthy value sends an empty object, with
    // no time given.
    const Json& mo = truthy(member(event, "mood_override")) ? event["mood_override"] : entry["mood_override"];
    bus().dispatch("mood_override", mo.is_number() ? Json{{"override_time", mo}} : Json::object());
  }
  update_interface();
  const Json& anim = member(event, "animation").is_object() ? event["animation"] : member(entry, "animation");
  if (anim.is_object()) play_animation(event, anim);
  if ((truthy(member(event, "osd_show")) || truthy(member(entry, "osd_show"))) && xp > 0) {
    auto& ui = state_env::interface();
    if (ui.show_xp_text) ui.show_xp_text({{"xp", xp}});
  }
  if (event.contains("callback")) stats_callbacks::run(event["callback"], event);
}

}  // namespace detail

void set_animation_tables(Json def_sequences, Json def_animations) {
  an().def_sequences = std::move(def_sequences);
  an().def_animations = std::move(def_animations);
}

// Looks up without inserting, so an event id that was never marked reads as not loading.
bool is_loading(std::string_view event_id) {
  auto it = an().loading.find(std::string(event_id));
  return it != an().loading.end() && it->second;
}

void set_loading(std::string_view event_id, bool on) { an().loading[std::string(event_id)] = on; }

// Lays out start, repeated loop and end as one flat list: start [1], loop [2], loops 3 and end [3]
// give 1, 2, 2, 2, 3. With as_names the ids become animation names, and an id that can't be
// resolved is left out without a warning.
Json get_sequence(const Json& variant, bool as_names) {
  Json out = Json::array();
  if (!variant.is_object()) return out;
  auto push = [&](const Json& list) {
    if (!list.is_array()) return;
    for (auto& id : list) {
      if (!as_names) {
        out.push_back(id);
        continue;
      }
      const Json& defs = an().def_animations;
      const Json* e = nullptr;
      // In an array, ids count from 1, so id 1 is element 0 and the range test must precede the
      // subtraction. In an object, the id written as text is the key.
      if (defs.is_array() && id.is_number_integer() && id.get<long long>() >= 1 &&
          static_cast<std::size_t>(id.get<long long>()) <= defs.size())
        e = &defs[id.get<long long>() - 1];
      else if (defs.is_object() && id.is_number_integer() && defs.contains(std::to_string(id.get<long long>())))
        e = &defs[std::to_string(id.get<long long>())];
      if (e && member(*e, "name").is_string()) out.push_back((*e)["name"]);
    }
  };
  push(member(variant, "id_animation_start"));
  // A negative count becomes 0, leaving only start and end. With random_loops the count is an
  // upper limit: 3 yields one to three rounds.
  int loops = std::max(0, static_cast<int>(number_or(member(variant, "loops"), 1)));
  if (member(variant, "random_loops") == 1 && loops >= 1) loops = state_env::random_int(1, loops);
  for (int i = 0; i < loops; ++i) push(member(variant, "id_animation_loop"));
  push(member(variant, "id_animation_end"));
  return out;
}

// Picks a variant of the named sequence and builds its payload. On failure it returns null with
// the loading flag cleared; on success the flag is left to the payload's event_callback.
Json find_animation(const Json& params) {
  Anim& a = an();
  const std::string name = text_or(member(params, "name"));
  const std::string event_id = text_or(member(params, "event_id"), default_event_id());
  const Json& variants = member(a.def_sequences, name);
  auto fail = [&](const std::string& why) {
    debug("WARNING: find_animation " + name + ": " + why);
    set_loading(event_id, false);
    return Json();
  };
  if (!variants.is_array() || variants.empty()) return fail("no such sequence");
  const Json* chosen = nullptr;
  const Json& want = member(params, "id");
  // A requested id bypasses the need, friend and play count filters. If several variants share it,
  // the last one wins; if none has it, the choice falls through to the random pool.
  if (want.is_number()) {
    for (std::size_t i = 0; i < variants.size(); ++i)
      if (variant_id(variants[i], i) == want.get<int>()) chosen = &variants[i];
  }
  if (!chosen) {
    std::vector<std::size_t> pool;
    for (std::size_t i = 0; i < variants.size(); ++i) {
      const Json& v = variants[i];
      if (truthy(member(params, "check")) && !within_bounds(v, params)) continue;
      if (store().friend_mode && member(v, "not_friend") == 1) continue;
      pool.push_back(i);
    }
    if (pool.empty()) return fail("no variant left");
    // Each variant may play max_plays times before the pool is used up. Two variants with the
    // default of 1 both play once, in random order, before either repeats; then the counts of this
    // sequence start over.
    if (truthy(member(params, "check_statistics"))) {
      auto& counts = a.plays[name];
      std::vector<std::size_t> fresh;
      for (auto i : pool)
        if (counts[variant_id(variants[i], i)] < number_or(member(variants[i], "max_plays"), 1)) fresh.push_back(i);
      if (fresh.empty()) {
        counts.clear();
        fresh = pool;
      }
      pool = fresh;
    }
    // The pool holds indexes into variants and isn't empty here, so the upper bound is at least 0.
    std::size_t pick = pool[static_cast<std::size_t>(state_env::random_int(0, static_cast<int>(pool.size()) - 1))];
    chosen = &variants[pick];
    if (truthy(member(params, "check_statistics"))) ++a.plays[name][variant_id(*chosen, pick)];
  }
  const Json& v = *chosen;
  Json payload = {{"sequence", get_sequence(v, true)},
                  {"must_finish", member(v, "must_finish") == 1},
                  {"event_id", event_id},
                  {"event_callback", stats_callbacks::hold([event_id](const Json&) { set_loading(event_id, false); })}};
  // The caller's next sequence comes first, then a random pick from the variant's own list, then
  // "idle".
  std::string next = text_or(member(params, "next_sequence"));
  if (next.empty()) {
    const Json& na = member(v, "next_animations");
    if (na.is_array() && !na.empty())
      next = text_or(na[static_cast<std::size_t>(state_env::random_int(0, static_cast<int>(na.size()) - 1))], "idle");
    else
      next = "idle";
  }
  payload["next_sequence"] = next;
  if (!truthy(member(params, "is_loop"))) {
    // Runs after this function has returned, hence the captured copies. A looping animation gets
    // no such callback and therefore no automatic follow-up.
    payload["anim_callback"] = stats_callbacks::hold([params, next, event_id](const Json&) {
      // Something else is already being chosen for this pet, so both the follow-up and
      // add_callback are skipped.
      if (is_loading(event_id)) return;
      // Idles go back through "stats_update", so needs and random acts get their chance to step
      // in. Other sequences are looked up here directly and bypass the events table.
      if (next == "idle" || next == "idle_bed" || next == "idle_boat") {
        Json ev = {{"action", next}, {"to_setup", true}, {"event_id", event_id}};
        for (const char* k : {"speech", "speech_prob"})
          if (params.contains(k)) ev[k] = params[k];
        bus().dispatch("stats_update", ev);
      } else {
        Json p = {{"name", next}, {"event_id", event_id}};
        if (params.contains("next_id")) p["id"] = params["next_id"];
        Json follow = find_animation(p);
        if (!follow.is_null()) {
          follow["anim_name"] = next;
          if (params.contains("speech")) {
            follow["wants_to_say"] = params["speech"];
            // The text is passed as "wants_to_say" in either case, but becomes "speech" only if
            // the roll succeeds, by default half of the time.
            if (state_env::random_int(1, 100) <= number_or(member(params, "speech_prob"), 50))
              follow["speech"] = params["speech"];
          }
          bus().dispatch("update_character", follow);
        }
      }
      if (params.contains("add_callback")) stats_callbacks::run(params["add_callback"]);
    });
  }
  return payload;
}

}  // namespace lib_stats
