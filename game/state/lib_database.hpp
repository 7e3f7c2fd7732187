#pragma once
// The saved game "pomsi.db" in the documents folder: table `settings`
// (`id` integer primary key autoincrement, `value` text); the last row holds
// Base64 of the game-state record's compact JSON.
//
// A save inserts the new row and drops all but the newest two in one
// transaction, so the table stays small and the row before the last is a
// fallback should the last one ever be unreadable.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_database {

using Json = nlohmann::json;

inline constexpr const char* kFileName = "pomsi.db";

// Saves the store's record now (same as lib_stats::save()).
bool save();

// Writes `record` as the new last row. False (and a debug line) when the
// database cannot be written or saves are held back (see read_record).
bool write_record(const Json& record);

struct Loaded {
  std::optional<Json> record;  // the newest row that decodes to a JSON object
  int rows = 0;                // rows in the table
  int unreadable = 0;          // newer rows skipped because they did not decode
};
// Reads the newest good row. When rows exist but none is readable their texts
// are copied to a side file first; if that copy fails, saves stay held back
// for the run so a fresh record can never replace them.
Loaded read_record();

// True when the table holds at least one row.
bool has_rows();
int row_count();

// Closes the connection (tests, exit, and before the file is replaced).
void close();

// Raw access for tests and tools: appends a row holding `value` as it is.
bool insert_raw(const std::string& value);

}  // namespace lib_database
