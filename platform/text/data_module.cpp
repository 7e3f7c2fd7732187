/*
 * Reads table literals, alone or inside a module of local and return statements, into JSON values.
 * Parser is a recursive descent over one string: value picks the form from the next character, and
 * table calls back into value for its keys and fields. The methods share the position i and the
 * first error, and a false result travels up to read or read_table, which hand the error out.
 * Blanks and comments are skipped before a token, so the methods may be called at any gap.
 */
#include "platform/text/data_module.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace platform::text::data_module {
namespace {

// Nesting beyond this is refused, so that a hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 64;

struct Parser {
  std::string_view s;
  std::size_t i = 0;
  std::string error;

  bool fail(const std::string& what) {
    // Only the first message is kept, since callers further out may fail again with a vaguer one
    // on the way up.
    if (error.empty()) error = what + " at offset " + std::to_string(i);
    return false;
  }
  void skip() {
    while (i < s.size()) {
      if (std::isspace(static_cast<unsigned char>(s[i]))) {
        ++i;
      } else if (s.compare(i, 2, "--") == 0) {
        while (i < s.size() && s[i] != '\n') ++i;
      } else {
        break;
      }
    }
  }
  // On a mismatch only blanks and comments are passed, so callers can try one character after
  // another.
  bool eat(char c) {
    skip();
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  bool name(std::string& out) {
    skip();
    const std::size_t start = i;
    if (i >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '_')) return false;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    out = std::string(s.substr(start, i - start));
    return true;
  }
  bool text(std::string& out) {
    if (!eat('"')) return fail("a text expected");
    out.clear();
    while (i < s.size() && s[i] != '"') {
      if (s[i] == '\n') return fail("a line break inside a text");
      if (s[i] == '\\' && i + 1 < s.size()) {
        const char c = s[++i];
        // An escaped character other than n, t and r stands for itself, which covers the quote and
        // the backslash. It is consumed here, so an escaped quote does not end the text.
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
      } else {
        out += s[i];
      }
      ++i;
    }
    if (i >= s.size()) return fail("an unclosed text");
    ++i;
    return true;
  }
  bool number(Json& out) {
    skip();
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // A sign inside the number is taken only right after an exponent letter. Looking back at s[i -
    // 1] stays in range, because a leading sign was consumed above.
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' ||
                            s[i] == 'E' || ((s[i] == '-' || s[i] == '+') && (s[i - 1] == 'e' || s[i - 1] == 'E'))))
      ++i;
    const std::string t(s.substr(start, i - start));
    if (t.empty() || t == "-" || t == "+") return fail("a value expected");
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod must use up the whole token, so "1.2.3" is refused, as is a value too large for a
    // double.
    if (!end || *end || !std::isfinite(v)) return fail("a bad number '" + t + "'");
    // Only plain digits become integers: 5 does, 5.0 and 1e3 stay floating. The limit lies below
    // 2^53, where a double still holds each whole number exactly.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15 && t.find_first_of(".eE") == std::string::npos)
      out = static_cast<std::int64_t>(v);
    else out = v;
    return true;
  }
  bool value(Json& out, int depth) {
    skip();
    if (i >= s.size()) return fail("a value expected");
    const char c = s[i];
    if (c == '{') return table(out, depth + 1);
    if (c == '"') {
      std::string t;
      if (!text(t)) return false;
      out = t;
      return true;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') return number(out);
    std::string word;
    if (!name(word)) return fail("a value expected");
    if (word == "true") out = true;
    else if (word == "false") out = false;
    else if (word == "nil") out = nullptr;
    else return fail("'" + word + "' is not a value");
    return true;
  }
  bool table(Json& out, int depth) {
    if (depth > kMaxDepth) return fail("tables nested too deeply");
    if (!eat('{')) return fail("'{' expected");
    Json named = Json::object();
    std::vector<std::pair<std::int64_t, Json>> numbered;
    std::int64_t next = 1;
    bool has_named = false;
    while (true) {
      skip();
      if (eat('}')) break;
      Json key, v;
      const std::size_t mark = i;
      std::string word;
      if (eat('[')) {
        if (!value(key, depth)) return false;
        if (!eat(']') || !eat('=')) return fail("'] =' expected");
        // An explicit key leaves the next counter alone; only fields without a key advance it.
        if (!value(v, depth)) return false;
      } else if (name(word) && (skip(), i < s.size() && s[i] == '=' && (i + 1 >= s.size() || s[i + 1] != '='))) {
        ++i;
        key = word;
        if (!value(v, depth)) return false;
      } else {
        // The word was no key, so reading starts over at its first character; this is how true,
        // false and nil become list items.
        i = mark;
        if (!value(v, depth)) return false;
        key = next++;
      }
      if (key.is_number_integer()) {
        numbered.emplace_back(key.get<std::int64_t>(), std::move(v));
      } else if (key.is_string()) {
        named[key.get<std::string>()] = std::move(v);
        has_named = true;
      } else {
        return fail("a key must be a text or a whole number");
      }
      // Going round after a separator lets the closing brace follow it, so a trailing comma is
      // accepted.
      if (!eat(',') && !eat(';')) {
        if (!eat('}')) return fail("',' or '}' expected");
        break;
      }
    }
    // A list when nothing is named and the numbers run from 1 with at most as
    // many holes as fields: the writers leave a list's empty positions out.
    const auto count = static_cast<std::int64_t>(numbered.size());
    std::int64_t top = 0;
    bool list = !has_named;
    for (const auto& f : numbered) {
      // Fields 1 and 3 make count 2 and pass, as 3 <= 4, giving an item, null, an item. Fields 1
      // and 5 fail and become an object with the keys "1" and "5". The bound also keeps slots in
      // proportion to the input. An empty table becomes an empty array.
      if (f.first < 1 || f.first > 2 * count) list = false;
      top = std::max(top, f.first);
    }
    if (list) {
      std::vector<Json*> slots(static_cast<std::size_t>(top), nullptr);
      for (auto& f : numbered) {
        // A number used twice cannot be a list. Slots hold only pointers so far, so nothing has
        // been moved and the object path below still finds each value; there the later one wins.
        if (slots[f.first - 1]) {
          list = false;
          break;
        }
        slots[f.first - 1] = &f.second;
      }
      if (list) {
        out = Json::array();
        for (auto* v : slots) out.push_back(v ? std::move(*v) : Json());
        return true;
      }
    }
    for (auto& [k, v] : numbered) named[std::to_string(k)] = std::move(v);
    out = std::move(named);
    return true;
  }
};

}  // namespace

Read read(std::string_view text) {
  Read r;
  Parser p{text};
  while (true) {
    p.skip();
    if (p.i >= text.size()) break;
    std::string word, target;
    if (!p.name(word)) {
      p.fail("'local' or 'return' expected");
      break;
    }
    if (word == "return") {
      target = "return";
      // "return NAME" hands back a table assigned before.
      const std::size_t mark = p.i;
      std::string ref;
      if (p.name(ref) && r.values.contains(ref)) {
        r.values["return"] = r.values[ref];
        p.eat(';');
        continue;
      }
      // An unknown name may still be a word such as true, so it is read again as a value.
      p.i = mark;
    } else if (word == "local") {
      if (!p.name(target) || !p.eat('=')) {
        p.fail("'local NAME =' expected");
        break;
      }
    } else {
      p.fail("'" + word + "' is not part of a data module");
      break;
    }
    Json v;
    if (!p.value(v, 0)) break;
    // Assigning a name again replaces its earlier value.
    r.values[target] = std::move(v);
    p.eat(';');
  }
  // After an error, the values read before it stay in the result, so a caller has to look at error
  // to know whether the text was read whole.
  r.error = p.error;
  return r;
}

std::optional<Json> read_table(std::string_view text, std::string* error) {
  Parser p{text};
  Json v;
  // Only blanks and comments may follow the table. An empty p.error below means that the table
  // itself was read and something else came after it.
  if (!p.table(v, 0) || (p.skip(), p.i != text.size())) {
    if (error) *error = p.error.empty() ? "text after the table" : p.error;
    return std::nullopt;
  }
  return v;
}

}  // namespace platform::text::data_module
