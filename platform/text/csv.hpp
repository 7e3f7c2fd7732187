#pragma once
// Tables authored as spreadsheets: comma-, tab- or bar-separated text with a
// header row.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

struct CsvTable {
  char separator = ',';
  std::vector<std::string> header;  // column names in file order
  // One record per data row, keyed by column name. A short row has "" for its
  // missing cells; cells past the header are dropped (with a debug line).
  std::vector<std::map<std::string, std::string>> rows;
};

// `separator` 0 picks one of ',' '\t' '|' from the first eight records.
// A leading byte-order mark is skipped, white space around unquoted cells is
// trimmed, double-quoted cells may hold separators and line breaks ("" stands
// for one quote), CRLF and LF both end a record, and empty lines are skipped.
// An unmatched quote gives nullopt and a debug line naming `source`, the line
// and the column of the opening quote.
std::optional<CsvTable> read_csv(std::string_view text, char separator = 0, std::string_view source = "");

}  // namespace platform::text
