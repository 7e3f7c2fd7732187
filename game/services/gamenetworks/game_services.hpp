#pragma once
// What the game-services backends, the iCloud store and the facade share:
// the answer event "gameServicesEvent", the callbacks it carries, the
// operations every backend offers, and what they reach of the screens above
// them (filled by the start-up).
//
// gameServicesEvent: {action, status "true"|"false", real_name, value, callback}.
// A callback cannot travel in a JSON event, so the event carries a number
// under which the callback is kept until its answer takes it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/timers.hpp"

namespace game_services {

using Json = nlohmann::json;
using Callback = std::function<void(bool result)>;

inline constexpr const char* kEvent = "gameServicesEvent";
inline constexpr double kAutoInitMs = 100;

// Keeps a callback for an answer: its number, 0 for an empty callback.
std::uint64_t keep(Callback callback);
// The callback an event carries, taken out of keeping (empty when none or
// already taken).
Callback take(const Json& event);
// Forgets every kept callback (tests).
void forget_callbacks();

struct Answer {
  std::string action;
  std::optional<bool> status;
  std::optional<Json> real_name;  // numbers and texts travel as text
  std::optional<Json> value;
  std::uint64_t callback = 0;
};
// Raises gameServicesEvent; `real_name` and `value` are turned into text.
void raise(const Answer& answer);
// A value as the event's text: a number without trailing zeros.
std::string as_text(const Json& value);
// The event's number text read back; nullopt when it is not a number.
std::optional<double> as_number(const Json& value);

// Steps or counts as a backend sends them: 1 when not a number.
double steps_or_one(const Json& steps);

// The answer an open of a snapshot owes its caller: "check_load_game" or
// "load_game", a failure of a silent open as "load_silent", each with the
// caller's callback.
class OpenAnswer {
 public:
  OpenAnswer(bool check, Callback callback, bool silent);
  void fail(std::optional<std::string> why = std::nullopt) const;
  void found(const Json& contents, const Json& description) const;
  // No answer at all (no name): the callback is forgotten.
  void drop() const;

 private:
  std::string action_;
  bool silent_;
  std::uint64_t callback_;
};
// The answer of a save: none when silent.
void answer_save(bool silent, bool ok, std::optional<std::string> why = std::nullopt);
// A save's checks before it asks its service: nullopt when it may go on,
// else what save_snapshot returns: true once a backend that is not
// connected has answered a failed save, false for missing arguments.
std::optional<bool> save_refused(bool connected, bool silent, bool has_arguments);
// What a save does with its read of the saved game before it writes: a
// failed read answers a failed save (with `why`); a silent save over a saved
// game of a higher level stops, with a line under `module`. True when the
// write may go on.
bool save_may_write(const char* module, bool silent, bool read_ok, const std::string& saved_contents,
                    std::optional<std::string> why = std::nullopt);

// The operations of a game-services backend. A backend without a service
// answers as not connected.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  bool initialized = false;
  bool initializing = false;
  platform::anim::TimerHandle autoinit_timer;

  // Loads the backend once: what it reads of its plugin, then its start
  // 100 ms later. After reset_state() it loads again.
  void load();
  bool loaded() const { return loaded_; }
  // Starts the backend 100 ms from now (once).
  void start_autoinit();
  virtual bool init() = 0;
  virtual void login(bool user_prompt, Callback callback) {}
  virtual void logout(bool full, Callback callback) {}
  virtual bool is_connected(bool report = false) { return false; }
  // An empty id: every leaderboard.
  virtual void show_leaderboard(const std::string& service_id) {}
  virtual bool submit_leaderboard_score(const std::string& service_id, const Json& score, const std::string& game_id) {
    return false;
  }
  virtual void show_achievements() {}
  virtual void increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) {}
  virtual void unlock_achievement(const std::string& service_id, const std::string& game_id) {}
  virtual void load_achievements(bool reload) {}
  virtual void submit_event(const std::string& service_id, const Json& count, const std::string& game_id) {}
  virtual void show_snapshots_dialog(const std::string& title) {}
  virtual bool save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                             bool silent) {
    return false;
  }
  virtual void open_snapshot(const std::string& name, bool check, Callback callback, bool silent) {}
  virtual void load_snapshots(bool reload) {}
  virtual bool delete_snapshot(const std::string& name) { return false; }
  virtual void reset_state();

 protected:
  // What the backend reads of its plugin when it is loaded.
  virtual void load_plugin() {}

 private:
  bool loaded_ = false;
};

// The one backend of type M; load_backend<M>() loads it first. Each
// backend's module(), load() and reset() are these.
template <class M>
M& the_backend() {
  static M m;
  return m;
}
template <class M>
M& load_backend() {
  M& m = the_backend<M>();
  m.load();
  return m;
}

// The answer of an achievements load: the steps {id: steps} of the records
// of `list` with a text `id_key` and a number `steps_key` (others left out);
// a failure when there is no list.
void answer_achievements(const Json* list, const char* id_key, const char* steps_key);

// A silent save's level guard: true when `content` is a readable export of
// a higher level than the player's own, so the save must not replace it.
bool saved_level_is_higher(const std::string& content);

// The screens and services above the backends.
struct Hooks {
  // The game's own achievements screen (show_achievements(true) of the HUD).
  std::function<void()> show_achievements;
  // The HUD asks whether to show a pending achievement reward popup.
  std::function<void()> check_show_achievement;
  // Leaves the game for a web page through the parental gate.
  std::function<bool(const std::string& url)> leave_app;
};
Hooks& hooks();
// The names of the hooks still empty.
std::vector<std::string> empty_hooks();

// The maker's web site, where the backup information page lives.
std::string web_site();

void debug(const char* module, const std::string& message);
// A problem with outside input or a setting: kept whatever the setting `debug`.
void warn(const char* module, const std::string& message);
// The current language's text of `key`, or `fallback` when it has none.
std::string text(const std::string& key, const std::string& fallback = "");

}  // namespace game_services
