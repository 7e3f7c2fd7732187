#pragma once
// The entry a name stands for in its folder, looked at as itself: for moving
// aside whatever stands in a file's place, a link included, without following
// it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/fs.hpp"

namespace platform::fs {

// The place of `name` itself: as path_for, except that a link in the last
// place is not followed (wherever it leads, only the link is touched).
std::optional<std::filesystem::path> entry_path(std::string_view name, Folder folder);
// What stands at `name` where a plain file belongs: "" for nothing, a plain
// file, or a link inside the folder to one; else "a folder", "a link to
// nothing", "a link leading outside its folder", "a link to something other
// than a file" or "not a plain file".
std::string not_a_plain_file(std::string_view name, Folder folder);

}  // namespace platform::fs
