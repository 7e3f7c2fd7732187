#pragma once
// The one line a file in the player's folders gets when it cannot be used as
// it is (the rule of json_file.hpp), for readers that find the fault
// themselves: a file kept aside whole, or entries of another type that take
// their defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/fs.hpp"

namespace platform::text {

// Moves `name` aside as kept_aside_name(name, now) and says so in one ERROR
// line with `reason`; the name it was kept under, or nullopt (and a line that
// says it could not be kept).
std::optional<std::string> keep_aside(std::string_view name, fs::Folder folder, std::string_view module,
                                      std::string_view reason, std::int64_t now);

// One WARNING line for a file read whole some of whose entries (`fields`,
// each with what it should have been: "total (not a number)") were of another
// type and take their defaults. Nothing when there are none.
void tell_wrong_fields(std::string_view module, std::string_view name, const std::vector<std::string>& fields);
// The same with the entries listed already ("a, b"); nothing when "".
void tell_wrong_fields(std::string_view module, std::string_view name, const std::string& fields);

}  // namespace platform::text
