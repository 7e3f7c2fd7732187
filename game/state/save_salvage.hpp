#pragma once
// Reading rows out of a saved-game file that SQLite itself refuses: the
// header page is damaged, pages are missing from its end, or a page on the
// way to the rows is broken. The file's bytes (and its write-ahead log's) are
// scanned page by page for table leaf cells whose record is the settings
// table's form (an id, then one text), following each cell's overflow chain.
//
// Nothing here trusts the bytes: every offset is checked, chains stop at a
// page seen twice or a page the file does not have, and sizes are bounded.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace save_salvage {

struct Row {
  std::int64_t id = 0;
  std::string value;
};

// Every (id, text) cell found, newest id first, each pair once. `wal` may be
// empty. When the header gives no page size, each possible size is tried.
std::vector<Row> scan(std::string_view db, std::string_view wal = {});

}  // namespace save_salvage
