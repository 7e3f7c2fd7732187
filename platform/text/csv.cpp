/*
 * Parses separated text into a header and rows keyed by column name. read_csv settles the
 * separator first, by request or by sampling, because the parser needs it to tell blanks from
 * separators. Parser then walks the text once, with record calling cell until a line ends, and
 * read_csv takes the first record as the header. All parser methods share pos, and the line
 * counters move with it so that messages can name a place.
 */
#include "platform/text/csv.hpp"

#include "platform/log/log.hpp"

namespace platform::text {
namespace {

constexpr std::string_view kCsvModule = "csv";
constexpr int kRecordsForDetection = 8;
constexpr char kCandidates[] = {',', '\t', '|'};

struct Cell {
  std::string text;
  bool quoted = false;
};
using Record = std::vector<Cell>;

// A tab is white space in a comma file but must survive trimming when it is the separator, or
// empty cells would vanish.
bool is_blank(char c, char separator) { return (c == ' ' || c == '\t' || c == '\v' || c == '\f') && c != separator; }

struct Parser {
  std::string_view text;
  char separator;
  std::size_t pos = 0;
  int line = 1;
  std::size_t line_start = 0;
  int record_line = 1;  // where the last record began

  bool at_end() const { return pos >= text.size(); }
  bool at_record_end() const { return at_end() || text[pos] == '\n' || text[pos] == '\r'; }

  void skip_line_break() {
    if (at_end()) return;
    // CRLF counts as one line; a lone CR or LF counts as one too.
    if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
    ++pos;
    ++line;
    line_start = pos;
  }

  // False on an unmatched quote; `error_line`/`error_column` then point at it.
  bool cell(Cell& out, int& error_line, std::size_t& error_column) {
    while (!at_record_end() && is_blank(text[pos], separator)) ++pos;
    if (!at_end() && text[pos] == '"') {
      // Noted at the opening quote, before the scan moves on, because a missing partner only shows
      // at the end of the text.
      error_line = line;
      error_column = pos - line_start + 1;
      out.quoted = true;
      ++pos;
      for (;;) {
        if (at_end()) return false;
        const char c = text[pos];
        if (c == '"') {
          // The doubled quote has to be tested before the closing one: "a""b" in quotes reads as
          // a, one quote, b.
          if (pos + 1 < text.size() && text[pos + 1] == '"') {
            out.text += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        if (c == '\n' || (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) {
          // A line break inside quotes belongs to the cell; CRLF is kept as one LF.
          out.text += '\n';
          skip_line_break();
          continue;
        }
        out.text += c;
        ++pos;
      }
    }
    // Unquoted text, or anything standing after a closing quote, is taken as it is.
    std::size_t start = pos;
    while (!at_record_end() && text[pos] != separator) ++pos;
    std::string_view rest = text.substr(start, pos - start);
    while (!rest.empty() && is_blank(rest.back(), separator)) rest.remove_suffix(1);
    // Appends instead of assigning, so text after a closing quote joins the cell: "ab"cd gives
    // abcd.
    out.text += rest;
    return true;
  }

  // nullopt at the end of the text; a failed parse sets `failed`.
  std::optional<Record> record(bool& failed, int& error_line, std::size_t& error_column) {
    for (;;) {
      if (at_end()) return std::nullopt;
      record_line = line;
      Record r;
      for (;;) {
        Cell c;
        if (!cell(c, error_line, error_column)) {
          failed = true;
          return std::nullopt;
        }
        r.push_back(std::move(c));
        // A separator promises another cell, even at the end of the text, so "a,b," has three
        // cells, the last one empty.
        if (!at_end() && text[pos] == separator) {
          ++pos;
          continue;
        }
        break;
      }
      skip_line_break();
      // A line holding only "" is kept, since its quoted flag tells an intended empty cell from a
      // blank line.
      const bool empty_line = r.size() == 1 && !r[0].quoted && r[0].text.empty();
      if (!empty_line) return r;
    }
  }
};

// Counts each candidate outside quotes per record; a separator that appears
// equally often in every sampled record wins over one that merely appears most.
char detect_separator(std::string_view text) {
  int counts[3][kRecordsForDetection] = {};
  int records = 0;
  bool quoted = false;
  bool content = false;
  for (std::size_t i = 0; i < text.size() && records < kRecordsForDetection; ++i) {
    const char c = text[i];
    // A doubled quote flips the flag twice and so leaves the state as it was.
    if (c == '"') quoted = !quoted;
    if (quoted) {
      content = true;
      continue;
    }
    if (c == '\n' || c == '\r') {
      // The content flag keeps blank lines out of the sample, and also keeps CRLF from ending a
      // record twice.
      if (content) ++records;
      content = false;
      continue;
    }
    if (c != ' ') content = true;
    for (int k = 0; k < 3; ++k) {
      if (c == kCandidates[k]) ++counts[k][records];
    }
  }
  if (content && records < kRecordsForDetection) ++records;
  char best = ',';
  int best_total = 0;
  bool best_steady = false;
  for (int k = 0; k < 3; ++k) {
    int total = 0;
    bool steady = records > 0 && counts[k][0] > 0;
    for (int r = 0; r < records; ++r) {
      total += counts[k][r];
      if (counts[k][r] != counts[k][0]) steady = false;
    }
    if (total == 0) continue;
    // With the records "a,b,c,d|1" and "e|2", commas count 3 and 0, bars 1 and 1. The bar wins
    // with a total of 2 against 3 because it is steady. On a full tie the earlier candidate stays,
    // and with none found the comma does.
    if ((steady && !best_steady) || (steady == best_steady && total > best_total)) {
      best = kCandidates[k];
      best_total = total;
      best_steady = steady;
    }
  }
  return best;
}

}  // namespace

std::optional<CsvTable> read_csv(std::string_view text, char separator, std::string_view source) {
  // The mark has to go first, or it would become part of the first column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CsvTable table;
  table.separator = separator ? separator : detect_separator(text);
  Parser parser{text, table.separator};
  bool failed = false;
  int error_line = 0;
  std::size_t error_column = 0;
  bool first = true;
  while (auto record = parser.record(failed, error_line, error_column)) {
    if (first) {
      for (Cell& c : *record) table.header.push_back(std::move(c.text));
      first = false;
      continue;
    }
    if (record->size() > table.header.size()) {
      log::debug(kCsvModule, std::string(source) + ": record at line " + std::to_string(parser.record_line) + " has " +
                              std::to_string(record->size()) + " cells for " + std::to_string(table.header.size()) +
                              " columns");
    }
    auto& row = table.rows.emplace_back();
    for (std::size_t k = 0; k < table.header.size(); ++k) {
      // When two columns share a name, the later cell replaces the earlier one.
      row[table.header[k]] = k < record->size() ? std::move((*record)[k].text) : std::string();
    }
  }
  if (failed) {
    log::debug(kCsvModule, "unmatched quote in " + std::string(source.empty() ? "text" : source) + " at line " +
                            std::to_string(error_line) + ", column " + std::to_string(error_column));
    // The rows read so far are discarded. Empty text is no failure and gives a table without
    // header or rows.
    return std::nullopt;
  }
  return table;
}

}  // namespace platform::text
