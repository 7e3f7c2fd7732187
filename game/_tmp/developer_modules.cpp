/*
 * Runs a developer tool chosen by its exact name from one fixed table. The listing and the lookup
 * read the same table, so an entry added there is at once runnable and named in the error line.
 */
#include "game/_tmp/developer_modules.hpp"

#include <functional>
#include <map>

#include "game/_tmp/csv_parse.hpp"
#include "game/_tmp/lib_developer_functions.hpp"
#include "game/_tmp/midi_to_array.hpp"
#include "platform/log/log.hpp"

namespace developer_modules {

namespace {

const std::map<std::string, std::function<void()>>& modules() {
  // The map sorts its keys, so names() lists csv_parse first and midi_to_array last, whatever the
  // order written here.
  static const std::map<std::string, std::function<void()>> m = {
      {"csv_parse", [] { csv_parse::run(); }},
      {"midi_to_array", [] { midi_to_array::run(); }},
      {"lib_developer_functions.export_previews", [] { lib_developer_functions::export_previews(); }},
      {"lib_developer_functions.export_world_previews", [] { lib_developer_functions::export_world_previews(); }},
  };
  return m;
}

}  // namespace

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& m : modules()) out.push_back(m.first);
  return out;
}

bool load(const std::string& name) {
  auto it = modules().find(name);
  if (it == modules().end()) {
    std::string list;
    for (const auto& n : names()) list += " " + n;
    platform::log::notice("MAIN", "ERROR: no development module '" + name + "'; the modules are:" + list);
    return false;
  }
  // True means the module was called: the two exports have only set their first timer by then.
  it->second();
  return true;
}

}  // namespace developer_modules
