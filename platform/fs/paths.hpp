#pragma once
// Where the folders are and where a path leads, found without creating or
// changing anything on the disk: for checks that must leave no trace (a run
// refused at its command line).
#include <filesystem>
#include <optional>

#include "platform/fs/fs.hpp"

namespace platform::fs {

// Where root() is, without creating it.
std::filesystem::path root_path(Folder folder);
// `path` made absolute with every link on the way followed, like realpath(),
// except that a missing tail (or a dangling link's target) is kept as written;
// nullopt when the links loop.
std::optional<std::filesystem::path> resolved(const std::filesystem::path& path);

}  // namespace platform::fs
