#pragma once
// The one rule for secrets: which names hold one, and the text of a line with
// their values blanked. Debug lines pass through redact_line(); reports and
// debug printouts of tables ask secret_name() of every key.
#include <string>
#include <string_view>

namespace platform::log {

inline constexpr const char* kRedacted = "<redacted>";

// True for names that hold a credential: any word of the name (split at
// '_', '-', '.', and where a lower-case letter meets a capital) is a secret
// word (token, password, passcode, pin, cookie, bearer, credentials,
// signature, auth, ...), the name ends in "key" (`accessKey`, `api_key`), or
// it reads "session id" in any spelling.
bool secret_name(std::string_view name);

// `line` with the value of every secret NAME=VALUE, "NAME": VALUE, header
// Name: VALUE, and of "Bearer VALUE", replaced by "<redacted>".
std::string redact_line(std::string_view line);

}  // namespace platform::log
