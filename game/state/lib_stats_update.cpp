// The update timer and its modes, the need gate, the game-action handler and
// the catch-up for time spent away.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/state/lib_database.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/saved_time.hpp"
#include "game/state/lib_stats_internal.hpp"
#include "game/state/state_defs.hpp"
#include "game/state/state_env.hpp"
#include "game/state/stats_callbacks.hpp"
#include "platform/anim/timers.hpp"
#include "platform/anim/transitions.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_stats {

using namespace detail;

namespace {

using platform::input::bus;
using platform::input::ListenerId;

// One instance, held by upd(), carries everything the timer, the listeners and the decay share.
// Event callbacks fetch it again through upd() instead of capturing a reference.
struct Update {
  std::vector<ListenerId> listeners;
  ListenerId system_listener = 0;
  platform::anim::TimerHandle timer;
  platform::anim::TimerHandle mood_timer;
  bool mood_active = false;
  // A negative value means no tick has been measured yet; timer_tick then counts one nominal delay
  // instead of a difference.
  double last_tick_ms = -1;
  int ticks = 0;
  // No mode until the store chooses one: the first choice, "default" too,
  // must read its rates.
  std::string mode;
  Json rates = Json::object();  // per second, before time_multiplier
  // Needs named here are skipped by apply_decay, in live ticks and in the catch-up alike.
  std::set<std::string> disabled;
  // True only while catch_up_since runs apply_decay, so code reached from there can ask
  // in_catchup().
  bool catchup = false;
};

Update& upd() {
  static Update u;
  return u;
}

const Json& mode_rates(std::string_view mode) { return member(tuning("modes"), mode); }

// An unknown name leaves both mode and rates as they were, so the two stay a matching pair.
bool select_mode(const std::string& mode) {
  const Json& r = mode_rates(mode);
  if (!r.is_object()) {
    debug("WARNING: unknown update mode " + mode);
    return false;
  }
  upd().mode = mode;
  upd().rates = r;
  return true;
}

}  // namespace

// Decay follows the measured time and not the nominal delay, so a late tick charges for the whole
// gap.
void detail::timer_tick() {
  Update& u = upd();
  double now = platform::anim::timers().now();
  // With a last tick at 5000 ms and now at 6250 ms this gives 1.25 seconds.
  double seconds = u.last_tick_ms < 0 ? constant("timer_update_delay", 1000) / 1000.0 : (now - u.last_tick_ms) / 1000.0;
  u.last_tick_ms = now;
  apply_decay(std::max(0.0, seconds));
  // After failed saves the database says when the next try is due.
  if (++u.ticks % 3 == 0 && !store().save_disabled && lib_database::save_due()) save();
}

namespace {

const Json& update_events_def() { return state_defs::table("lib_stats_events_def"); }

// The developers' view of the overrides: with the settings `debug` and
// `debug_mood_override`, each one rises and fades at the screen's centre.
void show_mood_override_info(const std::string& action, const std::string& note) {
  if (!state_env::setting_flag("debug") || !state_env::setting_flag("debug_mood_override")) return;
  namespace pd = platform::display;
  const auto& m = pd::stage().metrics();
  std::string line = "mood_override: " + (action.empty() ? std::string("on") : action);
  if (!note.empty()) line += " (" + note + ")";
  auto t = pd::new_text(nullptr, line, m.screenOriginX + m.actualContentWidth / 2,
                        m.screenOriginY + m.actualContentHeight / 2, "DejaVuSans-Bold", 12);
  t->name = "lib_stats_mood_override_info";
  t->tint = note.empty() ? pd::Color{1, 1, 0, 1} : pd::Color{1, 0.3f, 0.3f, 1};
  platform::anim::TransitionParams p;
  p.time = 2000;
  p.props = {{"y", t->y - 40}, {"alpha", 0}};
  // The transition hands back its target as the general Animatable, so the cast is needed to reach
  // remove_self. Without this step the faded label would stay on the stage.
  p.on_complete = [](const std::shared_ptr<platform::anim::Animatable>& target) {
    if (auto n = std::dynamic_pointer_cast<pd::Node>(target)) n->remove_self();
  };
  platform::anim::transitions().to(t, p);
}

}  // namespace

namespace detail {

bool in_catchup() { return upd().catchup; }

// The listener id and the mood timer are used before the assignment, which wipes the only copies
// kept here.
void reset_update_state() {
  Update& u = upd();
  if (u.system_listener) bus().remove(u.system_listener);
  if (u.mood_timer) u.mood_timer.cancel();
  u = Update{};
}

void install_system_listener() {
  Update& u = upd();
  // Id 0 stands for not installed. Without this check a second call would handle each suspend and
  // resume twice.
  if (u.system_listener) return;
  // The store hears suspend and resume itself, whether or not a HUD exists.
  u.system_listener = bus().add("system", [](const Json& e) {
    fix_offline_stats_onSystemEvent(e);
    return false;
  });
}

void install_listeners() {
  Update& u = upd();
  // A filled list means the handlers are already on the bus; adding them again would run each one
  // twice per event.
  if (!u.listeners.empty()) return;
  u.listeners.push_back(bus().add("stats_update", [](const Json& e) {
    on_stats_update(e);
    return false;
  }));
  u.listeners.push_back(bus().add("minigame", [](const Json& e) {
    // A start event picks the rates by game: "minigame_runner" gets "nightmare", others
    // "minigame". An event without a true `start` counts as the end and returns to "sleep" or
    // "default", depending on whether the cat sleeps.
    if (truthy(member(e, "start"))) {
      set_update_timer_data(text_or(member(e, "which")) == "minigame_runner" ? "nightmare" : "minigame");
    } else {
      set_update_timer_data(get_game_data("cat_sleeping", true) == 1 ? "sleep" : "default");
    }
    return false;
  }));
  u.listeners.push_back(bus().add("mood_override", [](const Json& e) {
    Update& u = upd();
    const Json* allow = state_env::constant("allow_mood_override");
    // Only an explicit boolean false switches overrides off; a missing constant or one of another
    // type leaves them on.
    if (allow && allow->is_boolean() && !allow->get<bool>()) return false;
    const std::string action = text_or(member(e, "action"));
    // Clearing is handled before the sick and toilet checks, so a running override can be ended
    // even while a new one would be refused.
    if (action == "clear") {
      show_mood_override_info(action, "");
      if (u.mood_timer) u.mood_timer.cancel();
      u.mood_active = false;
      return false;
    }
    if (truthy(get_game_data("sick", true)) || wc_priority()) {
      show_mood_override_info(action, "refused: sick or toilet need");
      return false;
    }
    show_mood_override_info(action, "");
    double secs = number_or(member(e, "override_time"), 10);
    // The old timer must go first, or it would end the new override early: with 10 seconds each, a
    // second event at second 8 should last until 18, not stop at 10.
    if (u.mood_timer) u.mood_timer.cancel();
    u.mood_active = true;
    u.mood_timer = platform::anim::timers().perform_with_delay(secs * 1000.0, [](auto&) {
      upd().mood_active = false;
      upd().mood_timer = {};
    });
    return false;
  }));
}

void remove_listeners() {
  for (auto id : upd().listeners) bus().remove(id);
  upd().listeners.clear();
}

}  // namespace detail

// --- Timer and modes -------------------------------------------------------------------

void start_updating(bool on) {
  Update& u = upd();
  if (on) {
    install_listeners();
    if (!u.timer || u.timer.is_expired()) {
      // Measuring restarts here. Otherwise the first tick after a pause in updating would charge
      // the whole pause as decay.
      u.last_tick_ms = platform::anim::timers().now();
      // The tick travels as a "stats_update" event, so it reaches on_stats_update through the
      // listener added by install_listeners, the same way as other actions.
      u.timer = platform::anim::timers().perform_with_delay(
          constant("timer_update_delay", 1000),
          [](auto&) { bus().dispatch("stats_update", {{"action", "timer_update"}}); }, 0);
    }
  } else {
    remove_listeners();
    if (u.timer) u.timer.cancel();
    u.timer = {};
  }
}

bool is_updating() { return upd().timer && !upd().timer.is_expired(); }

// An object is taken as a ready set of rates under the mode name "custom"; a string names a mode
// in the tuning table. The result is true only when the rates were replaced. During a friend visit
// nothing but "visit" is accepted.
bool set_update_timer_data(const Json& arg) {
  Update& u = upd();
  if (arg.is_object()) {
    if (store().friend_mode) return false;
    u.mode = "custom";
    u.rates = arg;
    return true;
  }
  if (!arg.is_string()) return false;
  std::string mode = arg.get<std::string>();
  // Asking for the current mode does not read its rates again. After an object was given the mode
  // is "custom", so asking for "default" does take effect.
  if (mode == u.mode) return false;
  if (store().friend_mode && mode != "visit") return false;
  return select_mode(mode);
}

std::string current_mode() { return upd().mode; }

void set_hospital_mode(bool on) {
  store().hospital_mode = on;
  set_update_timer_data(on ? "hospital" : "default");
}

void disable_timed_stat(std::string_view stat, bool flag) {
  if (flag) upd().disabled.insert(std::string(stat));
  else upd().disabled.erase(std::string(stat));
}

// Used for a single tick and for a whole absence. Each need changes by rate * seconds *
// multiplier: a rate of -2 over 60 seconds with a multiplier of 0.01 gives -1.2.
void apply_decay(double seconds) {
  Update& u = upd();
  // Written as a negation so that NaN is turned away along with zero and negative spans.
  if (!(seconds > 0)) return;
  double mult = constant("time_multiplier", 0.01);
  Json deltas = Json::object();
  for (const char* need : {"health", "food", "fun", "sleep", "wc"}) {
    if (u.disabled.count(need)) continue;
    double rate = number_or(member(u.rates, need), 0);
    if (rate != 0) deltas[need] = rate * seconds * mult;
  }
  if (deltas.empty()) return;
  // All changes go in as one set; the gain that comes back is what experience is paid for.
  double gain = apply_need_deltas(deltas);
  add_experience(xp_of_gain(gain));
  update_interface();
}

// --- Offline -----------------------------------------------------------------------------

namespace detail {

// Charges the time since `since` (epoch seconds) as one decay step. Mode and rates are set aside
// first because a long absence is charged at other rates than the scene's own.
void catch_up_since(double since) {
  // A clock set back counts as no time away.
  double away = std::max(0.0, static_cast<double>(state_env::now()) - since);
  Update& u = upd();
  std::string mode = u.mode;
  Json rates = u.rates;
  // Shorter absences are charged at the rates already in force. Without the constant the limit is
  // 0, so every absence switches to the offline mode.
  if (away >= constant("offline_stats_mode_suspend_delay", 0)) {
    const Json* m = state_env::constant("offline_stats_mode");
    select_mode(m && m->is_string() ? m->get<std::string>() : "sleep");
  }
  u.catchup = true;
  apply_decay(away);
  u.catchup = false;
  // The scene being shown chose the mode; it stays.
  u.mode = mode;
  // Put back directly and not through select_mode, since "custom" rates came from a caller and
  // cannot be looked up by name.
  u.rates = rates;
  // The absence is now paid for; without this the next tick would measure it a second time.
  u.last_tick_ms = platform::anim::timers().now();
}

}  // namespace detail

void fix_offline_stats_onSystemEvent(const Json& event) {
  std::string type = text_or(member(event, "type"));
  if (type == "applicationSuspend" || type == "suspend") {
    // The time is stored before the save so that the save can include it. An exit, by contrast,
    // saves without setting one.
    set_game_data("suspend_time", state_env::now(), true);
    detail::save_with_copy(true);
  } else if (type == "applicationExit" || type == "exit") {
    detail::save_with_copy(true);
  } else if (type == "applicationResume" || type == "resume") {
    Json t = get_game_data("suspend_time", true);
    if (!t.is_number()) return;  // already caught up (the HUD and the store both forward resume)
    // Cleared before the catch-up, so a second resume event finds no number and stops above.
    set_game_data("suspend_time", nullptr, true);
    catch_up_since(t.get<double>());
    check_welcome_back();
    set_rented_event();
  }
}

// Returns the coins granted, 0 when there is no earlier time or the absence was too short. The
// time is renewed on every call with a session, paid or not, so the absence is counted from the
// last check and not from the last grant.
int check_welcome_back() {
  Json& ses = state_env::session();
  if (!ses.is_object()) return 0;
  std::int64_t now = state_env::now();
  const Json& wb = tuning("welcome_back");
  // The saved record keeps the time too, so that the grant and its time are
  // one commit: a run killed before that commit pays once on its next start,
  // one killed after it never pays twice. The session keeps its own copy (the
  // save export restores it); the later of the two counts.
  auto last = saved_time(member(ses, "welcome_time"));
  if (auto own = saved_time(get_game_data("welcome_time", true)); own && (!last || *own > *last)) last = own;
  ses["welcome_time"] = now;
  set_game_data("welcome_time", now, true);
  double coins = 0;
  const double away = last ? static_cast<double>(now) - *last : 0;
  if (last && away >= number_or(member(wb, "min_away"), 28800)) {
    // Whole days are paid, then held within the limits. With the fallback values, 10 hours gives 0
    // and is raised to 25, 2.3 days gives 50, and 5 days gives 125 and is cut to 100.
    double per_day = number_or(member(wb, "coins_per_day"), 25);
    coins = std::clamp(std::floor(away / 86400.0) * per_day, number_or(member(wb, "min_coins"), 25),
                       number_or(member(wb, "max_coins"), 100));
    inc_stats_data("coins", coins, true, "welcome_back", true, "welcome_back");
    save();
  }
  state_env::save_session();
  if (coins > 0) state_env::log_event("welcome_back", {{"coins", coins}, {"time", static_cast<std::int64_t>(away)}});
  return static_cast<int>(coins);
}

// --- Priorities --------------------------------------------------------------------------

bool spa_mode() {
  // "spa_" may stand anywhere in the scene name. In these scenes all the priorities below are off.
  std::string scene = state_env::scene_name();
  return scene.find("spa_") != std::string::npos || scene == "scene_hairdresser";
}

namespace {
// Callers pass the contented end of the scale as fallback (0 for "wc", 100 for the others), so a
// missing value never raises a priority.
double own_need(const char* need, double fallback) { return number_or(get_stats_data(need, true), fallback); }
// The need's own constant wins, then the shared "status_critical_limit", then 25.
double priority_limit(const char* key) {
  return constant(key, constant("status_critical_limit", 25));
}
}  // namespace

// Gives the stored sickness value itself, or null for none. Unlike the need checks below, it still
// answers in hospital mode.
Json health_priority() {
  if (spa_mode()) return nullptr;
  Json sick = get_game_data("sick", true);
  return truthy(sick) ? sick : Json();
}

bool wc_priority() {
  if (store().hospital_mode || spa_mode()) return false;
  // This need grows more urgent as it rises, so the comparison runs the other way from food, sleep
  // and fun.
  return own_need("wc", 0) >= constant("priority_wc", 90);
}

bool food_priority() {
  if (store().hospital_mode || spa_mode()) return false;
  return own_need("food", 100) <= priority_limit("priority_food");
}

bool sleep_priority() {
  if (store().hospital_mode || spa_mode()) return false;
  return own_need("sleep", 100) <= priority_limit("priority_sleep");
}

bool play_priority() {
  if (store().hospital_mode || spa_mode()) return false;
  return own_need("fun", 100) <= priority_limit("priority_play");
}

// Sickness overrules a running override without ending it; the timer goes on counting.
bool mood_override(std::string_view) { return upd().mood_active && !truthy(get_game_data("sick", true)); }

// An allowed event is sent on under its own name; a refused one is replaced by a denial event that
// carries the reason. The returned gate tells the caller which it was.
Gate dispatchEvent(const Json& event, bool force) {
  const std::string name = text_or(member(event, "name"), "stats_update");
  const std::string event_id = text_or(member(event, "event_id"), default_event_id());
  const bool check_only = truthy(member(event, "check_only"));
  Gate gate;
  // Only events for the default id are held back; forced events, friend visits and other ids pass
  // straight through.
  if (!force && !store().friend_mode && event_id == default_event_id()) {
    const Json& entry = member(update_events_def(), text_or(member(event, "action")));
    // A value in the event, even false, beats the action's entry in the table; the table counts
    // only when the event has none.
    auto asked = [&](const char* key) {
      const Json& v = member(event, key);
      return v.is_null() ? truthy(member(entry, key)) : truthy(v);
    };
    // The first match gives the reason, so sickness hides a toilet need. These two block whatever
    // the event asks; food and sleep block only when asked for.
    if (!health_priority().is_null()) gate = {false, "hospital"};
    else if (wc_priority()) gate = {false, "toilet"};
    else if (asked("food_priority") && food_priority()) gate = {false, "eat"};
    else if (asked("sleep_priority") && sleep_priority()) gate = {false, "sleep"};
  }
  if (gate.allowed) {
    if (!check_only) bus().dispatch(name, event);
    return gate;
  }
  // A check_only event that is refused still sends its denial unless `dont_deny` is set.
  if (!truthy(member(event, "dont_deny"))) {
    Json deny = {{"action", text_or(member(event, "deny_action"), "deny_action")}, {"event_id", event_id}};
    // A missing `speak` is null, which differs from false, so speech is the default.
    if (member(event, "speak") != false) deny["speech"] = gate.reason;
    if (event.contains("callback")) deny["callback"] = event["callback"];
    if (event.contains("deny_callback")) deny["anim_callback"] = event["deny_callback"];
    bus().dispatch("stats_update", deny);
  }
  return gate;
}

// --- Friend visit, dirt, experience -----------------------------------------------------------

void visit_friend(bool on) {
  Store& s = store();
  if (on) {
    set_game_data("cat_sleeping", 0, true);
    set_game_data("in_bed", 0, true);
    s.friend_mode = true;
    set_update_timer_data("visit");
  } else {
    s.friend_data = nullptr;
    // The flag must drop before the mode is changed, since set_update_timer_data refuses "default"
    // while it is set.
    s.friend_mode = false;
    set_update_timer_data("default");
  }
}

void set_character_dirty(bool dirty, const Json& options) {
  if (!dirty) {
    set_game_data("is_dirty", false, true);
    return;
  }
  set_game_data("is_dirty", true, true);
  const Json* messy = state_env::constant("messy_hair_when_dirty");
  // Messy hair is on unless the constant is a boolean false.
  bool messy_on = !messy || !messy->is_boolean() || messy->get<bool>();
  Json hair = get_character_data("hair", true);
  if (messy_on && !truthy(member(options, "skip_messy_hair")) && truthy(hair) && hair != 0)
    set_character_data("messy_hair", number_or(member(options, "messy_hair_level"), 1));
}

// The first band whose upper end is not below the amount decides: 500 coins give 2, 501 give 3.
// Amounts above the last band, negative ones, NaN and unknown currencies give 0.
double currency_xp_value(double amount, std::string_view currency) {
  struct Band {
    double upto, xp;
  };
  static const Band coins[] = {{250, 1}, {500, 2}, {1000, 3}, {5000, 4}, {10000, 5}, {1000000, 6}};
  static const Band diamonds[] = {{25, 2}, {50, 3}, {100, 4}, {500, 5}, {1000, 6}, {1000000, 7}};
  if (!(amount >= 0)) return 0;
  const Band* bands = currency == "coins" ? coins : currency == "diamonds" ? diamonds : nullptr;
  if (!bands) return 0;
  // The bound of 6 must match the length of both tables, as the pointer carries no size.
  for (int i = 0; i < 6; ++i)
    if (amount <= bands[i].upto) return bands[i].xp;
  return 0;
}

void currency_to_xp(double amount, std::string_view currency) {
  double xp = currency_xp_value(amount, currency);
  if (xp <= 0) return;
  const Json* f = state_env::setting("level_xp_factor");
  // Only a positive number scales the experience; otherwise the band's value is used unchanged.
  if (f && f->is_number() && f->get<double>() > 0) xp *= f->get<double>();
  bus().dispatch("stats_update",
                 {{"action", "currency_to_xp"}, {"effects", Json::array({{{"name", "xp"}, {"value", xp}}})},
                  {"osd_show", true}});
}

}  // namespace lib_stats
