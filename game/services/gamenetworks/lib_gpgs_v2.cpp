/*
 * Translates backend operations into binding calls, and the binding's replies into raised answers.
 * Achievement, score and event calls made while disconnected raise a failed answer at once, in the
 * form the facade buffers; otherwise the answers that follow a reply repeat the game's id and
 * amount. init comes first, then login, because is_connected stays false until a login has been
 * tried. Saved games are handled in two steps: a snapshot is opened by name, then written or
 * deleted by the id found in the reply.
 */
#include "game/services/gamenetworks/lib_gpgs_v2.hpp"

#include "game/core/settings.hpp"
#include "platform/plugins/game_services.hpp"

namespace lib_gpgs_v2 {
namespace {

namespace gs = game_services;
using Json = nlohmann::json;

constexpr const char* kModule = "LIB_GPGS_V2";
void debug(const std::string& m) { gs::debug(kModule, m); }
platform::plugins::GpgsBinding& binding() { return platform::plugins::gpgs_binding(); }
// A reply has to state isError false to count as success; one without the field, or one that is
// not an object, is an error.
bool is_error(const Json& e) { return !e.is_object() || e.value("isError", true) != false; }
std::string error_message(const Json& e) {
  auto it = e.find("errorMessage");
  return it != e.end() && it->is_string() ? it->get<std::string>() : "";
}
// The pointer leads into the reply and is valid only as long as the reply is, so the callbacks
// copy the texts they need out of it.
const Json* snapshot_of(const Json& e) {
  auto it = e.find("snapshot");
  return it != e.end() && it->is_object() ? &*it : nullptr;
}
std::string text_of(const Json& s, const char* key) {
  auto it = s.find(key);
  return it != s.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

bool Module::init() {
  if (settings::text("targetPlatform") != "play") return false;
  if (settings::flag("debug")) binding().set_debug(true);
  // Set before the answer is raised: a listener may react to "initialized" by signing in at once,
  // and login refuses while this is false.
  initialized = true;
  gs::raise({.action = "initialized", .status = true});
  return true;
}

void Module::login(bool user_prompt, gs::Callback callback) {
  if (!initialized || is_connected()) {
    if (callback) callback(false);
    return;
  }
  login_attempt_was_already_made = true;
  // The callback is stored and only its number travels in the answer, where the facade takes it
  // up. Each outcome below carries the number, so the caller hears of failure too.
  const std::uint64_t cb = gs::keep(std::move(callback));
  const std::string action = user_prompt ? "user_signin" : "signin";
  binding().login(user_prompt, [action, cb](const Json& e) {
    if (is_error(e)) {
      gs::Answer a{.action = action, .status = false, .callback = cb};
      // A cancelled sign-in is still a failure; real_name only tells it apart from other errors.
      if (e.value("errorCode", 0) == platform::plugins::GpgsBinding::kCancelled) a.real_name = "user_canceled_signin";
      gs::raise(a);
    } else if (e.value("phase", "") == "logged_out") {
      gs::raise({.action = "user_logout", .status = true, .callback = cb});
    } else {
      gs::raise({.action = action, .status = true, .callback = cb});
    }
  });
}

void Module::logout(bool, gs::Callback) {
  if (!is_connected()) return;
  binding().logout();
  gs::raise({.action = "signout", .status = true});
}

bool Module::is_connected(bool report) {
  // The attempt flag is tested first, so a connection the binding already has does not count
  // before login was called.
  const bool connected = login_attempt_was_already_made && binding().is_connected();
  if (report) gs::raise({.action = "check_signin", .status = connected});
  return connected;
}

void Module::show_leaderboard(const std::string& service_id) { show_leaderboard(service_id, false, ""); }

void Module::show_leaderboard(const std::string& service_id, bool friends_only, const std::string& time_span) {
  if (!is_connected()) return;
  Json p = Json::object();
  // Without an id the parameters stay empty, and the friends and time filters are left out with
  // it.
  if (!service_id.empty()) {
    p["leaderboardId"] = service_id;
    p["friendsOnly"] = friends_only;
    if (!time_span.empty()) p["timeSpan"] = time_span;
  }
  binding().show_leaderboard(p);
}

bool Module::submit_leaderboard_score(const std::string& service_id, const Json& score, const std::string& game_id) {
  // The connection is tested before the arguments, so a disconnected call is answered as failed,
  // with its score, even when the id is empty. False is returned only while connected, for an
  // empty id or a score that is not a number.
  if (!is_connected()) {
    gs::raise({.action = "set_high_score", .status = false, .real_name = game_id, .value = score});
    return true;
  }
  if (service_id.empty() || !score.is_number()) return false;
  binding().submit_score({{"leaderboardId", service_id}, {"score", score}}, [game_id, score](const Json& e) {
    gs::raise({.action = "set_high_score", .status = !is_error(e), .real_name = game_id, .value = score});
  });
  return true;
}

void Module::show_achievements() {
  if (is_connected()) binding().show_achievements();
}

void Module::increment_achievement(const std::string& service_id, const Json& steps, const std::string& game_id) {
  const double n = gs::steps_or_one(steps);
  if (!is_connected()) {
    gs::raise({.action = "increment_achievement", .status = false, .real_name = game_id, .value = n});
    return;
  }
  if (service_id.empty() || n <= 0) return;
  // n is captured so that the answer repeats the steps sent; the facade counts them on success and
  // buffers them on failure.
  binding().increment_achievement({{"achievementId", service_id}, {"numSteps", n}}, [game_id, n](const Json& e) {
    gs::raise({.action = "increment_achievement", .status = !is_error(e), .real_name = game_id, .value = n});
  });
}

void Module::unlock_achievement(const std::string& service_id, const std::string& game_id) {
  if (!is_connected()) {
    gs::raise({.action = "unlock_achievement", .status = false, .real_name = game_id});
    return;
  }
  if (service_id.empty()) return;
  binding().unlock_achievement({{"achievementId", service_id}}, [game_id](const Json& e) {
    if (!is_error(e)) gs::raise({.action = "unlock_achievement", .status = true, .real_name = game_id});
  });
}

void Module::load_achievements(bool reload) {
  if (!is_connected()) {
    gs::raise({.action = "get_achievements", .status = false});
    return;
  }
  binding().load_achievements(reload, [](const Json& e) {
    auto list = e.find("achievements");
    // An error and a reply without a list both pass null. The two names are the fields that hold
    // an achievement's id and its steps.
    gs::answer_achievements(is_error(e) || list == e.end() ? nullptr : &*list, "identifier", "currentStepCount");
  });
}

void Module::submit_event(const std::string& service_id, const Json& count, const std::string& game_id) {
  const double n = gs::steps_or_one(count);
  if (!is_connected()) {
    gs::raise({.action = "submit_event", .status = false, .real_name = game_id, .value = n});
    return;
  }
  if (n <= 0 || service_id.empty()) return;
  // Sent without a reply handler, so an event that goes out gets no answer; only the disconnected
  // case above raises one.
  binding().increment_event({{"eventId", service_id}, {"steps", n}});
}

void Module::show_snapshots_dialog(const std::string& title) {
  if (!is_connected()) return;
  binding().show_snapshots(
      {{"title", title.empty() ? "My Savegames" : title}, {"allowAdd", false}, {"allowDelete", false}, {"maxSnapshots", 5}});
}

bool Module::save_snapshot(const std::string& name, const std::string& content, const std::string& description,
                           bool silent) {
  if (auto refused = gs::save_refused(is_connected(), silent, !name.empty() && !content.empty())) return *refused;
  // Asks for the snapshot to be created, so that a first save has something to write to.
  // open_snapshot and delete_snapshot pass false, as they need one that exists.
  binding().open_snapshot({{"filename", name}, {"create", true}}, [=](const Json& e) {
    const Json* s = snapshot_of(e);
    const bool read = !is_error(e) && s;
    // The write below dereferences s, so it depends on save_may_write refusing whenever `read` is
    // false.
    if (!gs::save_may_write(kModule, silent, read, read ? text_of(*s, "contents") : "",
                            is_error(e) ? error_message(e) : "no snapshot"))
      return;
    binding().save_snapshot({{"snapshotId", text_of(*s, "snapshotId")}, {"contents", content}, {"description", description}},
                            [silent](const Json& r) { gs::answer_save(silent, !is_error(r), error_message(r)); });
  });
  return true;
}

void Module::open_snapshot(const std::string& name, bool check, gs::Callback callback, bool silent) {
  const gs::OpenAnswer answer(check, std::move(callback), silent);
  if (!is_connected()) return answer.fail();
  if (name.empty()) return answer.drop();
  binding().open_snapshot({{"filename", name}, {"create", false}}, [answer](const Json& e) {
    if (is_error(e)) return answer.fail(error_message(e));
    const Json* s = snapshot_of(e);
    if (!s) return answer.fail();
    answer.found(text_of(*s, "contents"), text_of(*s, "description"));
  });
}

void Module::load_snapshots(bool reload) {
  if (!is_connected()) return;
  binding().load_snapshots(reload, [](const Json& e) { debug("saved games: " + e.dump()); });
}

bool Module::delete_snapshot(const std::string& name) {
  if (!is_connected()) {
    gs::raise({.action = "delete_game", .status = false});
    return true;
  }
  if (name.empty()) return false;
  // Deleting takes a snapshot id, which only the reply to an open by name supplies. A failure in
  // either step is raised as the same failed delete_game answer.
  binding().open_snapshot({{"filename", name}, {"create", false}}, [](const Json& e) {
    const Json* s = snapshot_of(e);
    if (is_error(e) || !s) {
      gs::raise({.action = "delete_game", .status = false});
      return;
    }
    binding().delete_snapshot(text_of(*s, "snapshotId"),
                              [](const Json& r) { gs::raise({.action = "delete_game", .status = !is_error(r)}); });
  });
  return true;
}

void Module::reset_state() {
  Backend::reset_state();
  // Cleared so that is_connected is false again until the next login, even if the binding itself
  // is still signed in.
  login_attempt_was_already_made = false;
}

void Module::load_plugin() {
  binding().load_config();
}

}  // namespace lib_gpgs_v2
