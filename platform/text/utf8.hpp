#pragma once
// UTF-8 texts measured and cut by characters.
//
// Malformed input never fails: every byte that does not start a well-formed
// sequence (stray continuation bytes, truncated or overlong sequences,
// surrogates, values past U+10FFFF) counts as one character of its own and is
// copied through unchanged by sub(), upper() and lower(). So sub() of a whole
// text gives back the same bytes, and cutting never invents characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text::utf8 {

std::size_t length(std::string_view s);

// Characters i to j, counted from 1; negative positions count from the end
// (-1 is the last character). Out-of-range positions are clipped; an empty
// range gives "".
std::string sub(std::string_view s, long i, long j = -1);

// Case of ASCII, Latin-1 Supplement, Latin Extended-A, basic Greek and
// Cyrillic letters; every other character is left as it is.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// True when the whole text is well-formed UTF-8.
bool valid(std::string_view s);

// The character that starts at byte `pos` (< s.size()): its code point and
// its size in bytes. A byte that starts nothing well-formed is a character of
// one byte whose code is kInvalid.
inline constexpr char32_t kInvalid = 0xFFFFFFFF;
struct Decoded {
  char32_t code = kInvalid;
  std::size_t size = 1;
};
Decoded decode(std::string_view s, std::size_t pos);

}  // namespace platform::text::utf8
