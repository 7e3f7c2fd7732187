#pragma once
// Key-value data files: records "key<=>value~", and "outer:inner<=>value~"
// for one entry of a map held under the outer key. Also the text helper
// `split`.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/fs/fs.hpp"

namespace load_save {

using Json = nlohmann::json;

// The file text for `map` (records in the map's order).
std::string encode(const Json& map);
// The map a file text stands for. Values of the fields named in `text_keys`
// (the key of a plain record, the inner key of a nested one) stay text, so
// an identifier such as "007" reads back as written.
Json decode(std::string_view text, const std::vector<std::string>& text_keys = {});

// Writes `map` to the documents folder, replacing the file whole. False when
// it could not be written, or (with a debug line, the file left as it was)
// when a key or value holds "~", ":" or "<=>".
bool Save(const Json& map, std::string_view name = "data.txt");
// The map read from the file; nullopt (and "No data to load yet.") when the
// file cannot be opened. A documents or caches file that is not text (NUL
// bytes, broken UTF-8) is kept aside and reported, and also gives nullopt.
std::optional<Json> Load(std::string_view name = "data.txt",
                         platform::fs::Folder folder = platform::fs::Folder::Documents,
                         const std::vector<std::string>& text_keys = {});

}  // namespace load_save

// The pieces between separators: a leading empty piece is dropped, inner
// empty pieces are kept, an empty remainder after the last separator is
// dropped; "" gives an empty list.
std::vector<std::string> split(std::string_view text, std::string_view separator = " ");
