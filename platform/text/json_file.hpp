#pragma once
// The one rule for JSON files in the player's folders (documents, caches),
// which anyone may have edited or damaged: a file that is too large, does not
// parse or holds the wrong kind of value is moved aside under a name of its
// own ("NAME.unreadable-SECONDS"), one line says so, and the caller goes on
// with its defaults. The size is checked before a byte is read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/fs/fs.hpp"
#include "platform/text/json.hpp"

namespace platform::text {

enum class JsonShape { Any, Object, Array };

inline constexpr std::uint64_t kMaxJsonFileBytes = kMaxJsonBytes;

struct JsonFile {
  std::optional<nlohmann::json> value;  // the file's value: read whole and of the shape asked
  bool present = false;                 // a file (not a folder) of that name was there
  std::string aside;                    // the name it was kept aside under, when it was refused
  std::string message;                  // the line written about it
};

// Reads `name` of `folder`. A missing file is no fault (nothing logged). `now`
// names the kept-aside copy; `module` tags the line.
JsonFile read_json_file(std::string_view name, fs::Folder folder, JsonShape shape, std::string_view module,
                        std::int64_t now);
// The same, named by the wall clock.
JsonFile read_json_file(std::string_view name, fs::Folder folder, JsonShape shape, std::string_view module);

// "NAME.unreadable-SECONDS".
std::string kept_aside_name(std::string_view name, std::int64_t now);

// Why a text is refused as a file of that shape ("" when it is not).
std::string refusal(std::string_view text, JsonShape shape);

}  // namespace platform::text
