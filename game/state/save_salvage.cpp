/*
 * Recovers settings rows by reading the SQLite file format directly. scan works out which page
 * sizes to try, cuts the file into numbered pages and, where the log matches, lays its pages over
 * them. scan_pages then walks the cells of each table leaf, payload_of joins a cell's bytes across
 * overflow pages, and record_text accepts only the expected two-column form. A cell that fails a
 * check is skipped alone, so damage in one place does not cost the other rows.
 */
#include "game/state/save_salvage.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace save_salvage {
namespace {

// A row's text is a saved record: a few hundred kilobytes at most.
constexpr std::uint64_t kMaxPayload = 16u << 20;

// Reads `n` bytes, at most 4, with the highest first. It does not check the range, so callers must
// do that beforehand.
std::uint32_t be(std::string_view b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

// SQLite's variable-length integer at `at`; false when it runs past the end.
bool varint(std::string_view b, std::size_t& at, std::uint64_t& out) {
  out = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= b.size()) return false;
    unsigned char c = static_cast<unsigned char>(b[at++]);
    // The first eight bytes give 7 bits each and the ninth all 8, which makes 64. The bytes 0x81
    // 0x00 read as 128.
    if (i == 8) {
      out = (out << 8) | c;
      return true;
    }
    out = (out << 7) | (c & 0x7f);
    if (!(c & 0x80)) return true;
  }
  return true;
}

using Pages = std::unordered_map<std::uint32_t, std::string_view>;

struct Layout {
  std::uint32_t page = 0;    // page size
  std::uint32_t usable = 0;  // page size less the reserved bytes
};

// The record of a cell: exactly two columns, the first an id (NULL for the
// integer primary key, or a whole number), the second a text.
std::optional<std::string> record_text(const std::string& payload) {
  std::size_t at = 0;
  std::uint64_t header = 0;
  // The header length counts its own bytes too, so a value smaller than what was just read cannot
  // be right.
  if (!varint(payload, at, header) || header > payload.size() || header < at) return std::nullopt;
  std::vector<std::uint64_t> types;
  while (at < header) {
    std::uint64_t t = 0;
    if (!varint(payload, at, t) || types.size() == 2) return std::nullopt;
    types.push_back(t);
  }
  if (types.size() != 2 || at != header) return std::nullopt;
  // Bytes taken by each integer type code; 8 and 9 mean the constants 0 and 1 and take none. Code
  // 7 is a float and is refused below.
  static constexpr std::uint64_t kIntSizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
  if (types[0] > 9 || types[0] == 7) return std::nullopt;
  // Text has odd codes from 13 up: 23 means (23 - 13) / 2 = 5 bytes. Even codes are blobs.
  if (types[1] < 13 || types[1] % 2 == 0) return std::nullopt;
  std::uint64_t skip = kIntSizes[types[0]], length = (types[1] - 13) / 2;
  if (header + skip + length != payload.size()) return std::nullopt;
  return payload.substr(static_cast<std::size_t>(header + skip), static_cast<std::size_t>(length));
}

// The whole payload of the cell at `at` of `page`, following its overflow pages.
std::optional<std::string> payload_of(const Pages& pages, const Layout& l, std::string_view page, std::size_t at,
                                      std::uint64_t size) {
  // SQLite's rule for how much of a payload stays in the leaf. With 4096 usable bytes the limits
  // are 4061 and 489; a payload of 5000 keeps 489 + 4511 % 4092 = 908 bytes, and the other 4092
  // fill one overflow page exactly.
  const std::uint64_t u = l.usable, max_local = u - 35, min_local = ((u - 12) * 32 / 255) - 23;
  std::uint64_t local = size;
  if (size > max_local) {
    std::uint64_t k = min_local + ((size - min_local) % (u - 4));
    local = k <= max_local ? k : min_local;
  }
  if (at + local > l.usable || at + local > page.size()) return std::nullopt;
  std::string out(page.substr(at, static_cast<std::size_t>(local)));
  if (local == size) return out;
  if (at + local + 4 > page.size()) return std::nullopt;
  std::uint32_t next = be(page, at + static_cast<std::size_t>(local), 4);
  std::set<std::uint32_t> seen;
  while (out.size() < size) {
    auto it = pages.find(next);
    if (next == 0 || it == pages.end() || !seen.insert(next).second) return std::nullopt;
    std::string_view over = it->second;
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(u - 4, size - out.size()));
    // An overflow page starts with the 4-byte number of the next one; the payload follows it.
    out.append(over.substr(4, take));
    next = be(over, 0, 4);
  }
  return out;
}

void scan_pages(const Pages& pages, const Layout& l, std::vector<Row>& out) {
  for (const auto& [number, page] : pages) {
    // Page 1 begins with the 100-byte file header, but its cell offsets still count from the start
    // of the page.
    std::size_t head = number == 1 ? 100 : 0;
    if (head + 8 > page.size() || static_cast<unsigned char>(page[head]) != 0x0d) continue;
    std::uint32_t cells = be(page, head + 3, 2);
    if (head + 8 + 2 * std::size_t{cells} > l.usable) continue;
    for (std::uint32_t c = 0; c < cells; ++c) {
      std::size_t at = be(page, head + 8 + 2 * std::size_t{c}, 2);
      if (at < head + 8 || at >= l.usable) continue;
      std::uint64_t size = 0, rowid = 0;
      if (!varint(page, at, size) || !varint(page, at, rowid) || size > kMaxPayload) continue;
      auto payload = payload_of(pages, l, page, at, size);
      if (!payload) continue;
      if (auto text = record_text(*payload)) out.push_back({static_cast<std::int64_t>(rowid), std::move(*text)});
    }
  }
}

bool valid_page_size(std::uint32_t p) { return p >= 512 && p <= 65536 && (p & (p - 1)) == 0; }

}  // namespace

std::vector<Row> scan(std::string_view db, std::string_view wal) {
  std::vector<std::uint32_t> sizes;
  unsigned reserved = 0;
  if (db.size() >= 100 && db.substr(0, 16) == std::string_view("SQLite format 3\0", 16)) {
    std::uint32_t p = be(db, 16, 2);
    // 65536 does not fit in the two-byte field, so the format stores it as 1.
    if (p == 1) p = 65536;
    if (valid_page_size(p)) sizes.push_back(p);
    reserved = static_cast<unsigned char>(db[20]);
  }
  std::uint32_t wal_page = 0;
  // The lowest bit of the log's magic number only tells the checksum byte order, so it is masked
  // out.
  if (wal.size() >= 32 && (be(wal, 0, 4) & 0xfffffffe) == 0x377f0682) {
    wal_page = be(wal, 8, 4);
    if (valid_page_size(wal_page) && std::find(sizes.begin(), sizes.end(), wal_page) == sizes.end())
      sizes.push_back(wal_page);
  }
  if (sizes.empty()) sizes = {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512};

  std::vector<Row> rows;
  for (std::uint32_t size : sizes) {
    // The cap keeps at least 480 usable bytes, so the subtractions in payload_of cannot wrap below
    // zero.
    Layout l{size, size - std::min<std::uint32_t>(reserved, size - 480)};
    Pages file;
    for (std::size_t at = 0; at + size <= db.size(); at += size)
      file.emplace(static_cast<std::uint32_t>(at / size + 1), db.substr(at, size));
    scan_pages(file, l, rows);
    if (wal_page != size) continue;
    // The log's frames over the file: the newest copy of each page wins.
    Pages logged = file;
    // The log has a 32-byte header, and each frame puts 24 bytes before its page. Later frames
    // overwrite earlier ones in the map.
    for (std::size_t at = 32; at + 24 + size <= wal.size(); at += 24 + size) {
      std::uint32_t number = be(wal, at, 4);
      if (number) logged[number] = wal.substr(at + 24, size);
    }
    scan_pages(logged, l, rows);
  }
  // Sorting by value within an id puts equal pairs side by side, which unique needs to drop those
  // found in both passes.
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.id != b.id ? a.id > b.id : a.value < b.value; });
  rows.erase(std::unique(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.id == b.id && a.value == b.value; }),
             rows.end());
  return rows;
}

}  // namespace save_salvage
