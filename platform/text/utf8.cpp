/*
 * Walks a text one character at a time: decode() gives the code and byte size at a position, and
 * measuring, cutting, case change and validation advance by that size. A malformed byte reports
 * size 1, so the loops still move on and end. Case change decodes, maps the code point by range
 * rules and encodes it again, while malformed bytes are copied raw. Positions count characters, so
 * finding one means walking the text.
 */
#include "platform/text/utf8.hpp"

namespace platform::text::utf8 {
namespace {

bool in(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

}  // namespace

// Well-formed sequences as the Unicode standard's table of them lists them.
Decoded decode(std::string_view s, std::size_t pos) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  // `pos` must be below s.size(), or b(0) reads out of range. Later bytes are read only once
  // `left` shows they exist.
  const std::size_t left = s.size() - pos;
  const unsigned char lead = b(0);
  if (lead < 0x80) return {lead, 1};
  // C0 and C1 are left out: they could only spell codes below 0x80, which fit in one byte. C3 A9
  // gives 3 << 6 | 0x29 = 0xE9.
  if (in(lead, 0xC2, 0xDF)) {
    if (left >= 2 && in(b(1), 0x80, 0xBF)) return {char32_t(lead & 0x1F) << 6 | (b(1) & 0x3F), 2};
    return {};
  }
  if (in(lead, 0xE0, 0xEF)) {
    // After E0 a second byte below A0 would spell a code that fits in two bytes; after ED one
    // above 9F would spell a surrogate (ED A0 80 is U+D800).
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    if (left >= 3 && in(b(1), low, high) && in(b(2), 0x80, 0xBF)) {
      return {char32_t(lead & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | (b(2) & 0x3F), 3};
    }
    return {};
  }
  if (in(lead, 0xF0, 0xF4)) {
    // After F0 a second byte below 90 would fit in three bytes; after F4 one above 8F would pass
    // U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    if (left >= 4 && in(b(1), low, high) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF)) {
      return {char32_t(lead & 0x07) << 18 | char32_t(b(1) & 0x3F) << 12 | char32_t(b(2) & 0x3F) << 6 |
                  (b(3) & 0x3F),
              4};
    }
  }
  return {};
}

namespace {

void encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Blocks where capitals and small letters alternate, capital first.
bool alternating(char32_t c) {
  return (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
         (c >= 0x048A && c <= 0x04BF);
}
// The same, small letter first.
bool alternating_shifted(char32_t c) {
  return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

char32_t to_upper(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xF7 is the division sign, no letter. 0xFF has its own rule, as its capital lies outside this
  // block.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c == 0x131) return 'I';
  if (c == 0x17F) return 'S';
  // Capitals are even here, so clearing the low bit gives the capital: 0x101 becomes 0x100.
  if (alternating(c)) return c & ~char32_t(1);
  if (alternating_shifted(c)) return (c & 1) ? c : c - 1;
  if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return c - 0x20;
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

char32_t to_lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if (c == 0x130) return 'i';
  if (alternating(c)) return c | 1;
  if (alternating_shifted(c)) return (c & 1) ? c + 1 : c;
  // 0x3A2 is unassigned; shifting it would give the final sigma.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 0x25;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 0x3F;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

template <typename Map>
std::string map_case(std::string_view s, Map map) {
  std::string out;
  // Enough room: no mapping needs more bytes than its source, and a few, such as 0x131 to 'I',
  // need fewer.
  out.reserve(s.size());
  for (std::size_t pos = 0; pos < s.size();) {
    const Decoded d = decode(s, pos);
    if (d.code == kInvalid) {
      out += s[pos];
    } else {
      encode(map(d.code), out);
    }
    pos += d.size;
  }
  return out;
}

// Byte offset of character `index` (0-based), or s.size() past the end.
std::size_t offset_of(std::string_view s, std::size_t index) {
  std::size_t pos = 0;
  for (; index > 0 && pos < s.size(); --index) pos += decode(s, pos).size;
  return pos;
}

}  // namespace

std::size_t length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < s.size(); ++count) pos += decode(s, pos).size;
  return count;
}

std::string sub(std::string_view s, long i, long j) {
  const long len = static_cast<long>(length(s));
  // With 5 characters, i = -3 and j = -1 become 3 and 5. Before the start, i is raised to 1 but j
  // stays below 1, so the range is empty.
  if (i < 0) i = len + i + 1;
  if (i < 1) i = 1;
  if (j < 0) j = len + j + 1;
  if (j > len) j = len;
  if (i > j) return {};
  const std::size_t from = offset_of(s, static_cast<std::size_t>(i - 1));
  const std::size_t to = from + offset_of(s.substr(from), static_cast<std::size_t>(j - i + 1));
  return std::string(s.substr(from, to - from));
}

std::string upper(std::string_view s) { return map_case(s, to_upper); }
std::string lower(std::string_view s) { return map_case(s, to_lower); }

bool valid(std::string_view s) {
  for (std::size_t pos = 0; pos < s.size();) {
    const Decoded d = decode(s, pos);
    if (d.code == kInvalid) return false;
    pos += d.size;
  }
  return true;
}

}  // namespace platform::text::utf8
