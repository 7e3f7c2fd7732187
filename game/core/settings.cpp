/*
 * Answers settings lookups from the build's table in globals() first and the key catalogue's
 * fallbacks second. load or load_build has to run before build values can be seen, while the
 * catalogue is read on first use and then kept. The typed readers differ in what they do with a
 * present value of the wrong type. The catalogue's secret marks also decide what is blanked in
 * printouts.
 */
#include "game/core/settings.hpp"

#include "game/core/globals.hpp"
#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/log/redact.hpp"

namespace settings {

namespace {

// `by_key` points at elements inside `table`, so the table must not change once the map is filled,
// and a copy of the struct would still point into the original.
struct Index {
  Json table = Json::object();
  std::unordered_map<std::string, const Json*> by_key;
};

// If a key is listed twice, the later entry wins. Without a usable file both members stay empty
// and no key has a fallback.
const Index& index() {
  static const Index idx = [] {
    Index i;
    auto loaded = utils::loadTable("core/settings_keys.json", platform::fs::Folder::Resource);
    if (loaded && loaded->is_object()) i.table = std::move(*loaded);
    else platform::log::debug("SETTINGS", "ERROR: key catalogue core/settings_keys.json missing");
    for (const Json& e : record::list_or_empty(i.table, "keys"))
      if (auto* k = record::find(e, "key"); k && k->is_string()) i.by_key[k->get<std::string>()] = &e;
    return i;
  }();
  return idx;
}

}  // namespace

const Json& catalogue() { return index().table; }

const Json* entry(std::string_view key) {
  const auto& m = index().by_key;
  auto it = m.find(std::string(key));
  return it == m.end() ? nullptr : it->second;
}

std::optional<Json> fallback(std::string_view key) {
  const Json* e = entry(key);
  if (!e) return std::nullopt;
  if (const Json* f = record::find(*e, "fallback")) return *f;
  return std::nullopt;
}

// The name test comes first, so a key unknown to the catalogue can still count as secret.
bool is_secret(std::string_view key) {
  if (platform::log::secret_name(key)) return true;
  const Json* e = entry(key);
  return e && record::is_true(*e, "secret");
}

std::vector<std::string> missing_mandatory(const Json& build) {
  std::vector<std::string> missing;
  for (const Json& e : record::list_or_empty(catalogue(), "keys")) {
    std::string key = record::text(e, "key");
    bool needed = record::is_true(e, "mandatory");
    // `mandatory_when` names a switch in the same build table and overrides `mandatory` in both
    // directions: the key is needed only while that switch is true.
    if (auto* when = record::find(e, "mandatory_when"); when && when->is_string())
      needed = record::is_true(build, when->get<std::string>());
    if (needed && !record::find(build, key)) missing.push_back(key);
  }
  return missing;
}

bool load(const Json& build) {
  globals().mirtal_settings = build.is_object() ? build : Json::object();
  auto missing = missing_mandatory(globals().mirtal_settings);
  if (missing.empty()) return true;
  std::string list;
  for (auto& k : missing) list += (list.empty() ? "" : ", ") + k;
  platform::log::debug("SETTINGS", "ERROR: the build settings lack " + list);
  return false;
}

bool load_build() {
  auto build = utils::loadTable("core/settings.json", platform::fs::Folder::Resource);
  if (!build || !build->is_object()) {
    platform::log::debug("SETTINGS", "ERROR: build settings core/settings.json missing or not a map");
    // Loading an empty map replaces whatever table was set before and also prints the missing
    // mandatory keys.
    load(Json::object());
    return false;
  }
  return load(*build);
}

const Json* get(std::string_view key) { return record::find(globals().mirtal_settings, key); }

void set(std::string_view key, Json value) {
  Json& s = globals().mirtal_settings;
  if (!s.is_object()) s = Json::object();
  s[std::string(key)] = std::move(value);
}

// A present value of another type reads as false without asking the fallback: 1 or "true" gives
// false even where the fallback is true. number and text do go on to the fallback in that case.
bool flag(std::string_view key) {
  if (const Json* v = get(key)) return v->is_boolean() && v->get<bool>();
  auto f = fallback(key);
  return f && f->is_boolean() && f->get<bool>();
}

double number(std::string_view key, double otherwise) {
  if (auto n = record::number_or_numeric_text(get(key))) return *n;
  auto f = fallback(key);
  if (f && f->is_number()) return f->get<double>();
  return otherwise;
}

std::string text(std::string_view key, std::string_view otherwise) {
  const Json* v = get(key);
  if (v && v->is_string()) return v->get<std::string>();
  auto f = fallback(key);
  if (f && f->is_string()) return f->get<std::string>();
  return std::string(otherwise);
}

const Json& params(std::string_view key) { return record::object_or_empty(globals().mirtal_settings, key); }

// The key is tested before descending, so a map or list under a secret key is replaced whole. Null
// stays null, which still shows that no value was set. List elements have no key of their own and
// are hidden only through a key above or inside them.
Json redacted(const Json& table) {
  if (table.is_array()) {
    Json out = Json::array();
    for (const auto& v : table) out.push_back(redacted(v));
    return out;
  }
  if (!table.is_object()) return table;
  Json out = Json::object();
  for (auto it = table.begin(); it != table.end(); ++it)
    out[it.key()] = is_secret(it.key()) && !it.value().is_null() ? Json(platform::log::kRedacted) : redacted(it.value());
  return out;
}

}  // namespace settings
