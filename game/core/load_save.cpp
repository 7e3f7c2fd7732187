#include "game/core/load_save.hpp"

#include <cmath>

#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/text/utf8.hpp"

namespace fs = platform::fs;

std::vector<std::string> split(std::string_view text, std::string_view sep) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  if (sep.empty()) return {std::string(text)};
  std::size_t start = 0;
  bool first = true;
  for (std::size_t pos; (pos = text.find(sep, start)) != std::string_view::npos; start = pos + sep.size()) {
    std::string_view piece = text.substr(start, pos - start);
    if (!(first && piece.empty())) out.emplace_back(piece);
    first = false;
  }
  if (start < text.size()) out.emplace_back(text.substr(start));
  return out;
}

namespace load_save {

namespace {

std::string key_text(const std::string& key) { return key; }

std::string value_text(const Json& v) { return record::to_text(v); }

Json read_value(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  if (auto n = record::parse_number(s)) return *n == std::floor(*n) && std::abs(*n) < 9.0e15 ? Json(static_cast<long long>(*n)) : Json(*n);
  return s;
}

// JSON keys are text; a key that reads as a number is kept in its plain
// decimal form, so "007" and "7" name the same entry.
std::string read_key(const std::string& s) {
  if (auto n = record::parse_number(s)) return record::number_text(*n);
  return s;
}

// The first key or value text that would break the record form: it would read
// back as other keys or split into other records.
std::optional<std::string> unwritable(const Json& map) {
  auto bad = [](const std::string& t) {
    return t.find('~') != std::string::npos || t.find(':') != std::string::npos ||
           t.find("<=>") != std::string::npos;
  };
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (bad(it.key())) return it.key();
    const Json& v = it.value();
    if (v.is_object()) {
      for (auto in = v.begin(); in != v.end(); ++in) {
        if (bad(in.key())) return in.key();
        if (bad(value_text(in.value()))) return value_text(in.value());
      }
    } else if (bad(value_text(v))) {
      return value_text(v);
    }
  }
  return std::nullopt;
}

}  // namespace

std::string encode(const Json& map) {
  std::string out;
  if (!map.is_object()) return out;
  for (auto it = map.begin(); it != map.end(); ++it) {
    const Json& v = it.value();
    // An absent value is no entry: written as text it would read back as the word "nil".
    if (v.is_null()) continue;
    if (v.is_object()) {
      for (auto in = v.begin(); in != v.end(); ++in)
        if (!in.value().is_null())
          out += key_text(it.key()) + ":" + key_text(in.key()) + "<=>" + value_text(in.value()) + "~";
    } else {
      out += key_text(it.key()) + "<=>" + value_text(v) + "~";
    }
  }
  return out;
}

Json decode(std::string_view text, const std::vector<std::string>& text_keys) {
  auto as_text = [&text_keys](const std::string& key) {
    for (const auto& k : text_keys)
      if (k == key) return true;
    return false;
  };
  Json out = Json::object();
  for (const std::string& rec : split(text, "~")) {
    std::size_t arrow = rec.find("<=>");
    std::string key_part = rec.substr(0, arrow);
    // A key without a value, or with the empty text, leaves no entry.
    std::string value = arrow == std::string::npos ? std::string() : rec.substr(arrow + 3);
    // Only the key part decides nesting, so a value such as an address that
    // holds ":" is read back whole.
    std::size_t colon = key_part.find(':');
    if (colon == std::string::npos) {
      if (!value.empty()) out[read_key(key_part)] = as_text(key_part) ? Json(value) : read_value(value);
      continue;
    }
    // A nested record makes the map under its outer key even when its own
    // entry is missing.
    std::string outer = read_key(key_part.substr(0, colon));
    std::string inner = read_key(key_part.substr(colon + 1));
    Json& slot = out[outer];
    if (!slot.is_object()) slot = Json::object();
    if (!value.empty()) slot[inner] = as_text(key_part.substr(colon + 1)) ? Json(value) : read_value(value);
  }
  return out;
}

bool Save(const Json& map, std::string_view name) {
  if (map.is_object()) {
    // Mended: such a text would corrupt the file's records, so the file stays as it was.
    if (auto bad = unwritable(map)) {
      platform::log::debug("LOAD_SAVE", "ERROR: " + std::string(name) + " not written: \"" + *bad +
                                            "\" holds \"~\", \":\" or \"<=>\"");
      return false;
    }
  }
  if (fs::write_file(name, fs::Folder::Documents, encode(map))) return true;
  platform::log::debug("LOAD_SAVE", "ERROR: could not write " + std::string(name));
  return false;
}

std::optional<Json> Load(std::string_view name, fs::Folder folder, const std::vector<std::string>& text_keys) {
  auto bytes = fs::read_file(name, folder);
  if (!bytes) {
    platform::log::notice("LOAD_SAVE", "No data to load yet.");
    return std::nullopt;
  }
  // Save writes only text; NUL bytes or broken UTF-8 mean the file is not
  // one of ours any more. It is kept aside so that nothing overwrites it.
  bool text = bytes->find('\0') == std::string::npos && platform::text::utf8::valid(*bytes);
  if (!text && (folder == fs::Folder::Documents || folder == fs::Folder::Caches)) {
    utils::keep_unreadable_aside(name, folder, *bytes);
    return std::nullopt;
  }
  return decode(*bytes, text_keys);
}

}  // namespace load_save
