#pragma once
// Byte-to-text codings: Base64 (standard alphabet) and URL percent-coding.
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// Standard alphabet with '=' padding.
std::string base64_encode(std::string_view bytes);
// Accepts missing padding and white space anywhere; refuses (nullopt + debug
// line) any other byte outside the alphabet, data after padding, and lengths
// that cannot come from an encoder.
std::optional<std::string> base64_decode(std::string_view text);

// '+' becomes a space and %XX its byte; a '%' not followed by two hex digits
// is kept as it is.
std::string url_decode(std::string_view text);
// Everything but A-Z a-z 0-9 - _ . ~ as %XX (upper-case hex).
std::string url_encode(std::string_view text);

}  // namespace platform::text
