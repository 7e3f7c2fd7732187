#pragma once
// A reader of the data-module text the development tools write: "return "
// and a literal table, or lines "local NAME = " and a literal table. Only
// that fixed form is read — tables of named, bracketed and positional
// fields holding numbers, double-quoted texts, true, false and nil, with
// "--" comments, and "return NAME" of a table assigned before — and nothing
// in the text is ever run.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::text::data_module {

using Json = nlohmann::json;

struct Read {
  // Each assigned name with its table; the returned table under "return".
  Json values = Json::object();
  std::string error;  // "" when the whole text was read
  bool ok() const { return error.empty(); }
};
Read read(std::string_view text);

// A table text: an object for named fields, a list when the fields are
// positional or numbered from 1 with few holes (a hole reads as null, so a
// list written without its empty positions reads back as it was).
std::optional<Json> read_table(std::string_view text, std::string* error = nullptr);

}  // namespace platform::text::data_module
