/*
 * Blanks the values of secret-looking names in one line of text. redact_line() scans for names,
 * finds where a value would start and asks secret_name() about the name; value_end() then bounds
 * what is replaced. Text outside those values is copied unchanged. secret_name() judges a name by
 * its split words first and then by all of them run together.
 */
#include "platform/log/redact.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace platform::log {
namespace {

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool name_char(char c) { return is_lower(c) || is_upper(c) || is_digit(c) || c == '_' || c == '-' || c == '.'; }

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string w;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool boundary = !(is_lower(c) || is_upper(c) || is_digit(c));
    // A capital after a small letter or digit starts a word: "userPinCode" gives user, pin and
    // code. A run of capitals stays whole, so "APIKey" gives apikey.
    if (boundary || (is_upper(c) && i > 0 && (is_lower(name[i - 1]) || is_digit(name[i - 1])))) {
      if (!w.empty()) out.push_back(lower(w));
      w.clear();
      if (boundary) continue;
    }
    w += c;
  }
  if (!w.empty()) out.push_back(lower(w));
  return out;
}

// Matched as whole words: "pin" and "auth" are here and not among the parts below, where they
// would hit "spinner" and "author".
constexpr std::array<std::string_view, 22> kSecretWords = {
    "secret",   "secrets",     "token",       "tokens",    "password", "passwd",    "passcode", "passphrase",
    "pin",      "cookie",      "cookies",     "bearer",    "credential", "credentials", "signature",
    "auth",     "authorization", "apikey",    "appkey",    "accesskey", "sessionid", "privatekey"};
// Found anywhere in the lower-cased name, so run-together names match too.
constexpr std::array<std::string_view, 10> kSecretParts = {"secret", "token", "password", "passwd", "passcode",
                                                           "apikey", "accesskey", "sessionid", "credential",
                                                           "signature"};

std::size_t skip_spaces(std::string_view s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// The end of a value starting at `i`: a quoted one ends at its quote, a bare
// one at a space or a separator.
std::size_t value_end(std::string_view s, std::size_t i) {
  if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
    char q = s[i];
    // A backslash takes the next character with it, so an escaped quote does not end the value.
    // With no closing quote the value runs to the end of the line, and min() covers a step past
    // it.
    std::size_t j = i + 1;
    while (j < s.size() && s[j] != q) j += s[j] == '\\' ? 2 : 1;
    return std::min(j + 1, s.size());
  }
  std::size_t j = i;
  while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) &&
         std::string_view("&,;\"'}])").find(s[j]) == std::string_view::npos)
    ++j;
  return j;
}

}  // namespace

bool secret_name(std::string_view name) {
  auto w = words(name);
  if (w.empty()) return false;
  for (const auto& x : w)
    if (std::find(kSecretWords.begin(), kSecretWords.end(), x) != kSecretWords.end()) return true;
  if (w.back() == "key") return true;
  for (std::size_t i = 0; i + 1 < w.size(); ++i)
    if (w[i] == "session" && w[i + 1] == "id") return true;
  // Joining catches names split inside a secret word: "pass_code" gives pass and code, which match
  // nothing alone, but "passcode" does.
  std::string joined;
  for (const auto& x : w) joined += x;
  for (auto part : kSecretParts)
    if (joined.find(part) != std::string::npos) return true;
  return false;
}

std::string redact_line(std::string_view line) {
  std::string out;
  std::size_t copied = 0, i = 0;
  auto blank = [&](std::size_t from, std::size_t to) {
    if (to <= from) return;
    out.append(line.substr(copied, from - copied));
    bool quoted = line[from] == '"' || line[from] == '\'';
    if (quoted) out += line[from];
    out += kRedacted;
    if (quoted && to - from >= 2 && line[to - 1] == line[from]) out += line[from];
    copied = to;
  };
  while (i < line.size()) {
    if (!name_char(line[i]) || (i > 0 && name_char(line[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < line.size() && name_char(line[i])) ++i;
    std::string_view name = line.substr(start, i - start);
    bool quoted_name = start > 0 && line[start - 1] == '"' && i < line.size() && line[i] == '"';
    std::size_t j = quoted_name ? i + 1 : i;
    std::size_t value = std::string_view::npos;
    // A bare name takes "=", and takes ":" only when it starts with a capital, as in "Cookie: x";
    // a quoted one takes ":" after its closing quote.
    if (j < line.size() && line[j] == '=' && !quoted_name) {
      value = j + 1;
    } else if (j < line.size() && line[j] == ':' && (quoted_name || is_upper(name[0]))) {
      value = skip_spaces(line, j + 1);
    }
    if (lower(name) == "bearer" && i < line.size() && line[i] == ' ') value = skip_spaces(line, i);
    // Only the name has been passed here, so the value is scanned in turn: in body=token=abc,
    // "body" is no secret, but "token" is then found.
    if (value == std::string_view::npos || value >= line.size() || !secret_name(name)) continue;
    // "Authorization: Bearer TOKEN" blanks the token, not the scheme's name.
    std::size_t e = value_end(line, value);
    if (lower(line.substr(value, e - value)) == "bearer") {
      value = skip_spaces(line, e);
      e = value_end(line, value);
    }
    blank(value, e);
    // Resuming past the value keeps `copied` from lying beyond the start of a later one, which
    // blank() relies on for its length.
    i = std::max(i, e);
  }
  if (copied == 0) return std::string(line);
  out.append(line.substr(copied));
  return out;
}

}  // namespace platform::log
