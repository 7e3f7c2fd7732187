#pragma once
#include <string_view>

namespace platform::log {

// A debug line printed as it is, with no tag or time before it.
void debug_untagged(std::string_view message);

}  // namespace platform::log
