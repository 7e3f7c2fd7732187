// Serialisers shared by the whole game: deep copy, the developer printout,
// the literal writer of the development converters and Base64.
#include <cstdio>

#include "game/core/record.hpp"
#include "game/core/settings.hpp"
#include "game/core/utils.hpp"
#include "platform/log/log.hpp"
#include "platform/text/codec.hpp"

namespace utils {

Json copy_table(const Json& value) { return value; }

namespace {

std::string identity(const Json& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "table: %p", static_cast<const void*>(&t));
  return buf;
}

// A platform stand-in: a JSON value is a tree that holds no shared or self-holding table, so no entry prints
// "ALREADY PRINTED" and no list of printed tables is kept.
void print_into(std::vector<std::string>& out, const Json& t, const std::string& head, int depth, int limit) {
  // Made safe: values under secret setting keys never reach the device log.
  auto entry = [&](const std::string& key, const Json& v) {
    std::string line = head + "[" + key + "] => ";
    if (!v.is_structured()) {
      out.push_back(line + (settings::is_secret(key) ? std::string("<redacted>") : record::to_text(v)));
    } else if (settings::is_secret(key)) {
      out.push_back(line + "<redacted>");
    } else if (limit == 0 || depth < limit) {
      out.push_back(line + identity(v) + " {");
      print_into(out, v, head + "    ", depth + 1, limit);
      out.push_back(head + "}");
    } else {
      out.push_back(line + identity(v));
    }
  };
  if (t.is_array()) {
    for (std::size_t i = 0; i < t.size(); ++i) entry(std::to_string(i + 1), t[i]);
  } else {
    for (auto it = t.begin(); it != t.end(); ++it) entry(it.key(), it.value());
  }
}

void literal_into(std::string& out, const Json& t, const std::string& indent, bool compact, bool top) {
  const char* nl = compact ? "" : "\n";
  const char* sep = compact ? "=" : " = ";
  std::string inner = compact ? std::string() : indent + "    ";
  out += "{";
  out += nl;
  auto entry = [&](const std::string& key_text, const Json& v) {
    if (v.is_null()) return;  // nothing to write for it
    out += inner + key_text + sep;
    if (v.is_structured()) {
      literal_into(out, v, inner, compact, false);
      return;
    }
    if (v.is_boolean()) out += v.get<bool>() ? "true" : "false";
    // Mended: whole numbers keep every digit; an id above 14 digits would come back rounded.
    else if (v.is_number()) out += record::to_text(v);
    else out += literal_text(v.get_ref<const std::string&>());
    out += ",";
    out += nl;
  };
  if (t.is_array()) {
    for (std::size_t i = 0; i < t.size(); ++i) entry("[" + std::to_string(i + 1) + "]", t[i]);
  } else {
    for (auto it = t.begin(); it != t.end(); ++it)
      if (!it.key().empty()) entry("[" + literal_text(it.key()) + "]", it.value());
  }
  out += (compact ? std::string() : indent) + "}";
  out += top ? nl : (std::string(",") + nl);
}

}  // namespace

// Mended: backslash and line breaks are escaped too, in keys and values alike; the quote alone wrote broken literals.
std::string literal_text(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

std::vector<std::string> print_r_lines(const Json& value, std::string_view prefix, int depth_limit) {
  std::vector<std::string> out;
  std::string head = prefix.empty() ? std::string() : std::string(prefix) + "    ";
  if (!value.is_structured()) out.push_back(head + record::to_text(value));
  else print_into(out, value, head, 1, depth_limit);
  return out;
}

void print_r(const Json& value, std::string_view prefix, int depth_limit) {
  if (!settings::flag("debug")) return;
  // A platform stand-in: the device log is the debug log here, whose lines open with their module tag.
  for (const auto& line : print_r_lines(value, prefix, depth_limit)) platform::log::debug("UTILS", line);
}

std::string table_2_literal(const Json& table, std::string_view indent, bool compact) {
  if (!table.is_structured()) {
    platform::log::notice("UTILS", "ERROR: not a table " + record::to_text(table));
    return "";
  }
  std::string out;
  literal_into(out, table, std::string(indent), compact, true);
  return out;
}

// Slices of 384 bytes (and 384 characters back): a multiple of both 3 and 4,
// so only the last slice can carry padding and the joined text equals the
// coding of the whole input.
std::string base64_encode(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 384) out += platform::text::base64_encode(bytes.substr(i, 384));
  return out;
}

std::string base64_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 384) {
    auto part = platform::text::base64_decode(text.substr(i, 384));
    if (!part) {
      platform::log::debug("UTILS", "ERROR: base64_decode: not Base64");
      return "";
    }
    out += *part;
  }
  return out;
}

}  // namespace utils
