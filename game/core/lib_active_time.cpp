#include "game/core/lib_active_time.hpp"

#include <cmath>

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "platform/input/event_bus.hpp"
#include "platform/text/file_faults.hpp"

namespace lib_active_time {

using utils::Folder;

namespace {

void mark(const std::string& reason) {
  Json& data = globals().active_time.data;
  double now = std::floor(globals().run_time_ms());
  double total = record::number(data, "total", 0);
  double session = record::number(data, "session", 0);
  data["total"] = static_cast<long long>(total + now - session);
  data["session"] = static_cast<long long>(now);
  utils::saveTable(data, kFile);
  utils::print_r(data, "INFO: active_time (" + reason + ")");
}

}  // namespace

void start(bool on) {
  auto& state = globals().active_time;
  globals().utils.get_active_time = [](std::string_view unit) { return get_active_time(unit); };
  auto& bus = platform::input::bus();
  if (state.listener) {
    bus.remove(state.listener);
    state.listener = 0;
  }
  if (!on) return;
  if (!state.data.is_object()) {
    // Mended: a damaged file is kept aside and told by the shared reader, not overwritten unseen by the next mark.
    auto loaded = utils::loadTable(kFile, Folder::Documents, utils::Shape::Object);
    state.data = loaded ? *loaded : Json::object();
    const Json* total = record::find(state.data, "total");
    const auto ms = record::number(total);
    std::vector<std::string> wrong;
    // Mended: a negative count is no time, and past 9e15 ms (some 285,000 years) it would no longer fit its whole number.
    if (!ms || !(*ms >= 0 && *ms < 9.0e15)) {
      if (total) wrong.push_back("total (not a time)");
      state.data["total"] = 0;
    }
    // The session's start is taken afresh at every launch; one of another type is still told.
    if (const Json* session = record::find(state.data, "session"); session && !record::number(session))
      wrong.push_back("session (not a number)");
    platform::text::tell_wrong_fields("LIB_ACTIVE_TIME", kFile, wrong);
    state.data["session"] = 0;
  }
  state.listener = bus.add("system", [](const Json& ev) {
    std::string type = record::text(ev, "type");
    if (type == "applicationStart" || type == "applicationSuspend" || type == "applicationExit") {
      mark(type);
    } else if (type == "applicationResume") {
      // A platform stand-in: this frame clock runs on while suspended, where a phone's stops; counting starts again here.
      globals().active_time.data["session"] = static_cast<long long>(std::floor(globals().run_time_ms()));
    }
    return false;
  });
}

double get_active_time(std::string_view unit) {
  if (!globals().active_time.data.is_object()) return 0;
  mark("get");
  double total = record::number(globals().active_time.data, "total", 0);
  if (unit == "seconds") return std::floor(total * 0.001);
  if (unit == "minutes") return std::floor(total * 0.001 / 60);
  return total;
}

const Json* get_data() {
  const Json& d = globals().active_time.data;
  return d.is_object() ? &d : nullptr;
}

}  // namespace lib_active_time
