#pragma once
// The animation table converter: the spreadsheets "_import/def_animations.csv"
// and "_import/def_sequences.csv" of the resource folder become the pet's
// tables `def_animations` and `def_sequences`. A developer runs it by loading
// it (--load csv_parse in a developer run).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/csv.hpp"

namespace csv_parse {

using Json = nlohmann::json;

inline constexpr const char* kAnimationsCsv = "_import/def_animations.csv";
inline constexpr const char* kSequencesCsv = "_import/def_sequences.csv";
inline constexpr const char* kAnimationsModule = "images.cats.def_animations";
inline constexpr const char* kSequencesModule = "images.cats.def_sequences";

// Every data row as read, all cells text, in file order.
Json animations_table(const platform::text::CsvTable& csv);
// Sequence name -> its variants in file order: empty cells left out, the id
// lists and next_animations split at "-", numeric cells as numbers, `id` the
// variant's number.
Json sequences_table(const platform::text::CsvTable& csv);
// "return " and the table's literal text.
std::string module_text(const Json& table);

// Converts the clip table, then the sequence table; a table that cannot be
// read or written stops the run there (with a line saying why) and leaves its
// old module in place. False when anything was not converted.
bool run();

}  // namespace csv_parse
