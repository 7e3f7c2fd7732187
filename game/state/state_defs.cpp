/*
 * Loads definition tables on first request and keeps them by name for the run.
 */
#include "game/state/state_defs.hpp"

#include <map>
#include <string>

#include "game/state/state_env.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/skeleton/module.hpp"

namespace state_defs {

namespace {
// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, Json, std::less<>>& cache() {
  static std::map<std::string, Json, std::less<>> c;
  return c;
}
}  // namespace

const Json& table(std::string_view name) {
  auto& c = cache();
  if (auto it = c.find(name); it != c.end()) return it->second;
  Json value = Json::object();
  std::string file = "data/" + std::string(name) + ".json";
  if (auto text = platform::fs::read_file(file, platform::fs::Folder::Resource)) {
    // A table the development converters wrote is in the data-module form.
    std::string error;
    if (auto j = state_env::parse(*text)) value = std::move(*j);
    else if (auto m = platform::skeleton::read_module_text(*text, &error)) value = std::move(*m);
    else platform::log::debug("STATE_DEFS", "ERROR: " + file + " does not read: " + error);
  } else {
    platform::log::debug("STATE_DEFS", "ERROR: " + file + " missing");
  }
  // A failed load is cached as an empty object too, so the file is not tried again before reset.
  // Map entries do not move, so returned references outlast later loads.
  return c.emplace(std::string(name), std::move(value)).first->second;
}

void set_table(std::string_view name, Json value) { cache()[std::string(name)] = std::move(value); }

// Ends the life of every reference that table has handed out.
void reset() { cache().clear(); }

}  // namespace state_defs
