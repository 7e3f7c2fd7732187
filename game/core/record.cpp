/*
 * Reads JSON values without trusting their type, and turns values into text and back. The
 * accessors by key go through find, which yields nullptr for a missing key or a record that is no
 * object, and the overloads taking a pointer accept that nullptr, so calls can be chained without
 * checks. Pointers and references handed out point into the record itself and last no longer than
 * the value they point to.
 */
#include "game/core/record.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/json.hpp"

namespace record {

const Json* find(const Json& rec, std::string_view key) {
  if (!rec.is_object()) return nullptr;
  auto it = rec.find(key);
  return it == rec.end() ? nullptr : &*it;
}

bool is_true(const Json& rec, std::string_view key) {
  const Json* v = find(rec, key);
  return v && v->is_boolean() && v->get<bool>();
}

bool truthy(const Json* value) {
  if (!value || value->is_null()) return false;
  // Just null and false count as off; 0, "" and empty containers are truthy.
  return !(value->is_boolean() && !value->get<bool>());
}

bool truthy(const Json& rec, std::string_view key) { return truthy(find(rec, key)); }

std::optional<double> number(const Json* value) {
  if (!value || !value->is_number()) return std::nullopt;
  return value->get<double>();
}

double number(const Json& rec, std::string_view key, double fallback) {
  return number(find(rec, key)).value_or(fallback);
}

std::optional<double> number_or_numeric_text(const Json* value) {
  if (auto n = number(value)) return n;
  if (value && value->is_string()) return parse_number(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::string text(const Json& rec, std::string_view key, std::string_view fallback) {
  const Json* v = find(rec, key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(fallback);
}

const Json& object_or_empty(const Json& rec, std::string_view key) {
  // Static, so the returned reference stays valid after the call; all callers without an object
  // share this one.
  static const Json empty = Json::object();
  const Json* v = find(rec, key);
  return v && v->is_object() ? *v : empty;
}

const Json& list_or_empty(const Json& rec, std::string_view key) {
  static const Json empty = Json::array();
  const Json* v = find(rec, key);
  return v && v->is_array() ? *v : empty;
}

std::string number_text(double value) {
  if (value == 0) return "0";  // also -0
  char buf[64];
  // At most 14 significant digits hide rounding noise, so 0.1 + 0.2 gives "0.3". Large values
  // switch to exponent form: 1e15 gives "1e+15".
  std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

std::string to_text(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_null()) return "nil";
  // Integers skip number_text, so a long identifier keeps all its digits.
  if (value.is_number_integer()) return value.dump();
  if (value.is_number()) return number_text(value.get<double>());
  return dump(value);
}

// Checks the whole text by hand before strtod sees it, because strtod alone would accept "inf" and
// "nan" and would stop quietly at trailing characters.
std::optional<double> parse_number(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  std::string_view body = s.substr(i);
  // At least one character must follow the prefix. A bare "0x" goes on to the decimal branch,
  // which stops at the "x" and gives nullopt.
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    double v = 0;
    for (char c : body.substr(2)) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      // "0x1F" runs 1, then 1 * 16 + 15 = 31; with a leading "-" the result is -31.
      v = v * 16 + d;
    }
    return negative ? -v : v;
  }
  // Decimal: digits [. digits] [e [sign] digits], at least one digit before the exponent.
  std::size_t j = 0, digits = 0;
  while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++digits;
  if (j < body.size() && body[j] == '.') {
    ++j;
    while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++digits;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
  if (digits == 0) return std::nullopt;
  if (j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
    ++j;
    if (j < body.size() && (body[j] == '+' || body[j] == '-')) ++j;
    std::size_t exp_digits = 0;
    while (j < body.size() && body[j] >= '0' && body[j] <= '9') ++j, ++exp_digits;
    // An exponent mark needs digits of its own, so "1e" and "1e+" are refused.
    if (exp_digits == 0) return std::nullopt;
  }
  if (j != body.size()) return std::nullopt;
  // strtod needs a terminating NUL, which a string_view does not promise.
  std::string copy(s);
  errno = 0;
  double v = std::strtod(copy.c_str(), nullptr);
  // "1e999" has a valid form but overflows to infinity, so it is refused here.
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::optional<Json> parse(std::string_view text) { return platform::text::parse_json(text); }

}  // namespace record
