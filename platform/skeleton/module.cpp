/*
 * Turns dotted names into JSON records read from the resource folder and keeps them in one
 * process-wide cache. A load checks the name, looks in the cache, then reads the file and picks a
 * parser by how the text begins. Records are shared and constant, so a holder keeps its own after
 * the cache lets go. Failures are logged but not cached, so a later request tries the disk again.
 */
#include "platform/skeleton/module.hpp"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/display/texture.hpp"
#include "platform/log/log.hpp"
#include "platform/text/data_module.hpp"

namespace platform::skeleton {

namespace {

std::unordered_map<std::string, ModulePtr>& cache() {
  static std::unordered_map<std::string, ModulePtr> c;
  return c;
}

bool name_char(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
         ch == '-';
}

}  // namespace

std::optional<std::string> module_path(std::string_view dotted) {
  // Names come from data tables and clip lists; only plain segments may
  // form a path, so no name reaches outside the resource folder.
  std::string path;
  std::size_t seg = 0;
  for (char ch : dotted) {
    if (ch == '.' || ch == '/') {
      // An empty segment refuses the name, which rules out a leading or doubled separator: "a..b"
      // fails at its second dot, where `seg` has just been reset to 0.
      if (seg == 0) return std::nullopt;
      path += '/';
      seg = 0;
    } else if (name_char(ch)) {
      path += ch;
      ++seg;
    } else {
      return std::nullopt;
    }
  }
  // Refuses an empty name and a trailing separator, as in "a.".
  if (seg == 0) return std::nullopt;
  return path + ".json";
}

ModulePtr load_module(std::string_view dotted) {
  auto rel = module_path(dotted);
  if (!rel) {
    log::debug("skeleton", "ERROR: not a module name: '" + std::string(dotted) + "'");
    return nullptr;
  }
  // Keyed by relative path, so "a.b" and "a/b" share one record.
  if (auto it = cache().find(*rel); it != cache().end()) return it->second;
  std::string file = display::base_dir(display::BaseDir::Resource) + "/" + *rel;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::debug("skeleton", "ERROR: module not found: " + std::string(dotted) + " (" + file + ")");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string error;
  auto j = read_module_text(ss.str(), &error);
  if (!j) {
    log::debug("skeleton", "ERROR: module does not read: " + std::string(dotted) + ": " + error);
    return nullptr;
  }
  auto rec = std::make_shared<const nlohmann::json>(std::move(*j));
  cache()[*rel] = rec;
  return rec;
}

void clear_module_cache() { cache().clear(); }

void forget_module(std::string_view dotted) {
  if (auto rel = module_path(dotted)) cache().erase(*rel);
}

std::optional<nlohmann::json> read_module_text(std::string_view text, std::string* error) {
  std::string_view head = text;
  // The byte order mark and blanks are dropped to recognise the form; the JSON branch gets the
  // full text, since its parser skips both itself.
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (!head.empty() && (head.front() == ' ' || head.front() == '\t' || head.front() == '\r' || head.front() == '\n'))
    head.remove_prefix(1);
  const bool fixed_form = head.substr(0, 7) == "return " || head.substr(0, 7) == "return\n" ||
                          head.substr(0, 6) == "local " || head.substr(0, 2) == "--";
  if (fixed_form) {
    auto r = platform::text::data_module::read(head);
    if (!r.ok()) {
      if (error) *error = r.error;
      return std::nullopt;
    }
    // The returned table may be a keyed record or a list; a single number or text is refused.
    if (!r.values.contains("return") || !r.values["return"].is_structured()) {
      if (error) *error = "the module returns no table";
      return std::nullopt;
    }
    return std::move(r.values["return"]);
  }
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  return j;
}

}  // namespace platform::skeleton
