/*
 * Stores each saved game as one cloud record and works on whole records: a save fetches the
 * record, replaces two of its fields and writes it back, while an open fetches it and unpacks the
 * same two fields. The service answers through callbacks, so a method's return value says whether
 * the request was taken, not how it ended. Saves, opens and deletes all depend on `connected`, a
 * cached flag that check_connected refreshes after init and on each resume of the app.
 */
#include "game/services/gamenetworks/lib_icloud.hpp"

#include "game/core/settings.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/plugins/game_services.hpp"

namespace lib_icloud {
namespace {

namespace gs = game_services;
using Json = nlohmann::json;

void debug(const std::string& m) { gs::debug("LIB_ICLOUD", m); }
platform::plugins::CloudRecords& service() { return platform::plugins::cloud_records(); }

// A text field of a record; nullopt when absent or of another type.
std::optional<std::string> text_field(const Json& record, const char* field) {
  if (!record.is_object()) return std::nullopt;
  auto fields = record.find("fields");
  if (fields == record.end() || !fields->is_object()) return std::nullopt;
  auto f = fields->find(field);
  // Fields carry their own type tag: {"type": "string", "string": "abc"} gives "abc", and any
  // other tag gives nullopt.
  if (f == fields->end() || !f->is_object() || f->value("type", "") != "string") return std::nullopt;
  auto s = f->find("string");
  if (s == f->end() || !s->is_string()) return std::nullopt;
  return s->get<std::string>();
}

// Only an explicit "isError" of false counts as success; an answer without the key is an error.
bool is_error(const Json& answer) { return !answer.is_object() || answer.value("isError", true) != false; }
// 0 stands for "no code" and equals neither of the two codes handled here. An answer that is not
// an object also gives 0.
int error_code(const Json& answer) {
  auto it = answer.find("errorCode");
  return it != answer.end() && it->is_number_integer() ? it->get<int>() : 0;
}
// The pointer leads into `answer`, so copy what must outlast the callback.
const Json* record_of(const Json& answer) {
  auto it = answer.find("record");
  return it != answer.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

bool Module::init() {
  if (settings::text("targetPlatform") != "itunes") {
    debug("not an itunes build");
    return false;
  }
  // Keeps a second init from adding a second listener.
  if (initialized) return true;
  // The player can change the iCloud account while the app is in the background, so the status is
  // asked again on resume.
  system_listener_ = platform::input::bus().add("system", [this](const Json& e) {
    if (e.value("type", "") == "applicationResume") check_connected();
    return false;
  });
  // Must be set before check_connected, which does nothing while it is false.
  initialized = true;
  check_connected();
  return true;
}

void Module::check_connected() {
  if (!initialized) return;
  service().account_status([this](const Json& a) {
    const std::string status = a.value("status", "");
    // A status other than "ok", or none at all, means not connected.
    connected = status == "ok";
    debug("account status: " + status);
  });
}

bool Module::save_snapshot(const std::string& name, const std::string& data, const std::string& description,
                           bool silent) {
  auto fail = [silent](bool network) {
    gs::answer_save(silent, false, network ? std::optional<std::string>("network_unavailable") : std::nullopt);
  };
  if (auto refused = gs::save_refused(connected, silent, !name.empty() && !data.empty())) return *refused;
  service().fetch(name, [=](const Json& answer) {
    Json record;
    if (is_error(answer)) {
      const int code = error_code(answer);
      // Only "not found" may go on to a write. After another error the cloud may hold a save that
      // could not be read, so the method stops before replacing it.
      if (code != ERROR_CODE_RECORD_NOT_FOUND) {
        debug("save: fetch failed with code " + std::to_string(code));
        fail(code == ERROR_CODE_NETWORK_UNAVAILABLE);
        return;
      }
      record = {{"recordType", "save_game"}, {"recordName", name}, {"fields", Json::object()}};
    } else if (const Json* r = record_of(answer)) {
      // The whole record is copied, so the fields that are not touched below go back with it.
      record = *r;
      // Only a silent save gives way to a higher level, and it ends without an event; a save the
      // player asked for goes on and overwrites.
      if (silent && gs::saved_level_is_higher(text_field(record, "contents").value_or(""))) {
        debug("silent save skipped: the cloud save has a higher level");
        return;
      }
    } else {
      fail(false);
      return;
    }
    // Indexing a missing "fields" creates a null, which this turns into an object before the two
    // entries are set.
    if (!record["fields"].is_object()) record["fields"] = Json::object();
    record["fields"]["contents"] = {{"type", "string"}, {"string", data}};
    record["fields"]["description"] = {{"type", "string"}, {"string", description}};
    service().save(record, [silent](const Json& saved) {
      // Success needs the written record in the answer as well as no error.
      const bool ok = !is_error(saved) && record_of(saved);
      // Mended: a write that fails for the network is marked as a failed fetch is, so the alert adds its network hint.
      gs::answer_save(silent, ok,
                      error_code(saved) == ERROR_CODE_NETWORK_UNAVAILABLE ? std::optional<std::string>("network_unavailable")
                                                                          : std::nullopt);
    });
  });
  return true;
}

void Module::open_snapshot(const std::string& name, bool check, gs::Callback callback, bool silent) {
  const gs::OpenAnswer answer(check, std::move(callback), silent);
  // Kept: the facade's save on request reads "SNAPSHOT_NOT_FOUND" to tell "no save yet" from a failure.
  auto fail = [answer](int code) {
    if (code == ERROR_CODE_NETWORK_UNAVAILABLE) answer.fail("network_unavailable");
    else if (code == ERROR_CODE_RECORD_NOT_FOUND) answer.fail("SNAPSHOT_NOT_FOUND");
    else answer.fail();
  };
  // Code 0 matches neither special case, so the answer is a failure without a reason.
  if (!connected) return fail(0);
  if (name.empty()) {
    debug("open: no snapshot name");
    return answer.drop();
  }
  service().fetch(name, [answer, fail](const Json& reply) {
    if (is_error(reply)) return fail(error_code(reply));
    const Json* r = record_of(reply);
    if (!r) return fail(0);
    const auto contents = text_field(*r, "contents"), description = text_field(*r, "description");
    // An absent or non-text field is passed on as null, which keeps it apart from a stored empty
    // text.
    answer.found(contents ? Json(*contents) : Json(), description ? Json(*description) : Json());
  });
}

bool Module::delete_snapshot(const std::string& name) {
  // Without a connection the failure is answered by an event and the result is true; false is kept
  // for an empty name and raises nothing.
  if (!connected) {
    gs::raise({.action = "delete_game", .status = false});
    return true;
  }
  if (name.empty()) return false;
  service().remove(name, [](const Json& answer) {
    // is_error would count a missing "isError" as a failure, so such an answer is dropped before
    // it can raise an event.
    if (!answer.is_object() || !answer.contains("isError")) return;
    gs::raise({.action = "delete_game", .status = !is_error(answer)});
  });
  return true;
}

void Module::reset_state() {
  Backend::reset_state();
  // Stops the resume checks, and clearing the id keeps a second reset from removing the listener
  // twice.
  if (system_listener_) platform::input::bus().remove(system_listener_);
  system_listener_ = 0;
  connected = false;
}

void Module::load_plugin() {
  service().load_config();
}
bool is_connected() { return module().connected; }

}  // namespace lib_icloud
