#include "game/services/lib_post_install_events.hpp"

#include <string>
#include <utility>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "game/services/lib_singular.hpp"
#include "platform/input/event_bus.hpp"

namespace lib_post_install_events {
namespace {

struct State {
  Json data;
  platform::input::ListenerId listener = 0;
};
State g;

// Lifetime milestones of the openings, in threshold order.
const std::pair<int, const char*> kOpened[] = {{2, "early_retained"}, {3, "early_very_retained"}};

void save() { utils::saveTable(g.data, kFile); }

}  // namespace

void load() {
  if (g.listener) return;
  auto loaded = utils::loadTable(kFile);
  g.data = loaded && loaded->is_object() ? std::move(*loaded) : Json::object();
  for (const char* k : {"events_logged", "id_counted"})
    if (!g.data[k].is_object()) g.data[k] = Json::object();
  g.listener = platform::input::bus().add("post_install_event", [](const Json& e) {
    post_install_event(e);
    return false;
  });
}

void log_event(const std::string& name) {
  Json& logged = g.data["events_logged"];
  if (record::is_true(logged, name)) return;
  if (settings::flag("singular_enabled")) lib_singular::log_event(name);
  logged[name] = true;
}

void post_install_event(const Json& event) {
  if (record::text(event, "kind") != "game_opened") return;
  int count = static_cast<int>(record::number(g.data, "game_opened", 0)) + 1;
  g.data["game_opened"] = count;
  for (const auto& [at, name] : kOpened)
    if (at == count) log_event(name);
  save();
}

const Json& data() { return g.data; }

void reset() {
  if (g.listener) platform::input::bus().remove(g.listener);
  g = State{};
}

}  // namespace lib_post_install_events
