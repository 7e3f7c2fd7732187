#include "game/state/lib_database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "game/core/languages.hpp"
#include "game/state/lib_stats.hpp"
#include "game/state/save_salvage.hpp"
#include "game/state/state_env.hpp"
#include "platform/fs/entries.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/native/native.hpp"
#include "platform/text/crypto.hpp"
#include "platform/text/file_faults.hpp"

namespace lib_database {

namespace {

using platform::fs::Folder;

// Side files of a WAL database; they travel with it when it moves aside.
const std::vector<std::string> kCompanions = {"-wal", "-shm"};
// Seconds the periodic save waits after failures: doubling from the first, never beyond the last.
constexpr std::int64_t kFirstBackoff = 5, kMaxBackoff = 120;
// A save that meets another program's lock gives up at once and is tried at
// the next save point; the player hears of it once it has lasted this many.
constexpr int kBusySavesBeforeTelling = 10;
// The side copy is written at the run's first save, every this many saves,
// when asked (suspend, exit), and whenever the database could not take a save.
constexpr int kSavesPerCopy = 10;
// Files larger than this are no saved game of ours (salvage and side copy).
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

void debug(const std::string& message) { platform::log::debug("LIB_DATABASE", message); }

struct Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* trim = nullptr;
  bool saves_held = false;   // for the run: what the file holds could not be read or kept
  int failures = 0;          // failed saves in a row
  int busy_saves = 0;        // saves in a row that met another program's lock
  std::int64_t retry_at = 0; // epoch second from which the periodic save tries again
  int lock_wait_ms = 3000;
  // Ids continue from the highest any copy held, so a fresh file's rows are
  // never taken for older than the side copy.
  sqlite3_int64 id_floor = 0;
  sqlite3_int64 last_id = 0;     // of the newest row committed or read
  int saves_since_copy = -1;     // -1: no copy yet this run
  std::optional<std::string> kept_unreadable;  // the name a file SQLite refused was kept under
  std::string kept_note;     // what stood in the saved game's place and where it went, not told yet
  std::string unusable;      // why the file in the saved game's place cannot be used, when it stays there
  bool damage_told = false;
};

Db& conn() {
  static Db d;
  return d;
}

int primary(int rc) { return rc & 0xff; }
bool busy(int rc) { return primary(rc) == SQLITE_BUSY || primary(rc) == SQLITE_LOCKED; }
bool damage(int rc) { return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB; }

void disconnect() {
  Db& d = conn();
  sqlite3_finalize(d.insert);
  sqlite3_finalize(d.trim);
  d.insert = d.trim = nullptr;
  if (d.db) sqlite3_close(d.db);
  d.db = nullptr;
}

int exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) debug(std::string("ERROR: ") + (err ? err : sqlite3_errstr(rc)) + " in " + sql);
  sqlite3_free(err);
  return rc;
}

// The entry itself: a link in its place is looked at and moved, never followed outside the folder.
std::optional<std::filesystem::path> db_path() {
  auto path = platform::fs::entry_path(kFileName, Folder::Documents);
  if (!path) debug("ERROR: no path for the database");
  return path;
}

bool file_present(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Opens the connection and its statements; the SQLite result code.
int open_at(const std::filesystem::path& path) {
  Db& d = conn();
  int rc = sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    debug(std::string("ERROR: cannot open the database: ") + (d.db ? sqlite3_errmsg(d.db) : sqlite3_errstr(rc)));
    disconnect();
    return rc;
  }
  sqlite3_extended_result_codes(d.db, 1);
  // Another program holding the file is waited for, within a bound.
  sqlite3_busy_timeout(d.db, d.lock_wait_ms);
  // WAL keeps every commit atomic when the process dies at any point; NORMAL
  // sync gives up only the newest commits on a power cut, never consistency.
  for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;",
                          "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT);"}) {
    rc = exec(d.db, sql);
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(d.db,
                            "INSERT INTO settings (id, value) VALUES "
                            "(max(?2 + 1, coalesce((SELECT max(id) FROM settings), 0) + 1), ?1);",
                            -1, SQLITE_PREPARE_PERSISTENT, &d.insert, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v3(d.db, "DELETE FROM settings WHERE id NOT IN (SELECT id FROM settings ORDER BY id DESC LIMIT 2);",
                            -1, SQLITE_PREPARE_PERSISTENT, &d.trim, nullptr);
  if (rc != SQLITE_OK) {
    debug(std::string("ERROR: cannot use the database: ") + sqlite3_errstr(rc));
    disconnect();
  }
  return rc;
}

// "file:" URI of a path, for the read-only opens.
std::string file_uri(const std::filesystem::path& path, const char* query) {
  std::string out = "file:";
  for (unsigned char c : path.string()) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "?" + query;
}

sqlite3* open_read_only(const std::filesystem::path& path, const char* query) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file_uri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, conn().lock_wait_ms);
  return db;
}

// Only SQLite's own word on a read-only open proves a file is no database; a
// full disk, a lock or a read-only folder proves nothing.
bool proven_no_database(const std::filesystem::path& path) {
  sqlite3* db = open_read_only(path, "mode=ro");
  if (!db) return false;
  int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return damage(rc);
}

// Moves the database and its side files aside as "pomsi.db.<label>-<second>"
// (or the next free name). The name it got, or nullopt. With `why` the move
// is told later, in the one line about the saved game.
std::optional<std::string> keep_file_aside(const char* label, const std::string& why = "") {
  disconnect();
  std::string aside = std::string(kFileName) + "." + label + "-" + std::to_string(state_env::now());
  auto kept = platform::fs::move_aside(kFileName, Folder::Documents, aside, kCompanions);
  if (kept && !why.empty()) conn().kept_note = "it " + why + "; kept aside as " + *kept;
  else if (kept) debug("WARNING: the database was kept as " + *kept);
  else debug("ERROR: the database could not be moved aside; it stays where it is");
  return kept;
}

// Why a readable SQLite file cannot be the saved game: tables of another
// program, or a `settings` table without our two columns ("" when it can be,
// or when nothing can be proven: no database, locked, unreadable).
std::string other_shape(const std::filesystem::path& path) {
  if (!file_present(path)) return "";
  sqlite3* db = open_read_only(path, "mode=ro");
  if (!db) return "";
  auto names = [&](const char* sql, int col, std::vector<std::string>& out) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK)
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, col);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
  };
  std::vector<std::string> tables, columns;
  std::string why;
  if (names("SELECT name FROM sqlite_master WHERE type = 'table';", 0, tables)) {
    auto has = [](const std::vector<std::string>& v, const char* n) { return std::find(v.begin(), v.end(), n) != v.end(); };
    if (!has(tables, "settings")) {
      for (const auto& t : tables)
        if (t != "sqlite_sequence") why = "is a database of another shape (no table settings, but " + t + ")";
    } else if (names("PRAGMA table_info(settings);", 1, columns)) {
      for (const char* c : {"id", "value"})
        if (why.empty() && !has(columns, c))
          why = std::string("is a database of another shape (its table settings has no column ") + c + ")";
    }
  }
  sqlite3_close(db);
  return why;
}

// Every commit of ours writes the database header (page 1) with two tags:
// the newest commit's random tag at "user_version" and the tag of the
// commit before it at "application_id". A log belongs to the file beside it
// when it goes on from the file's newest commit: one of its header frames
// carries the file's tag, or its first one names that tag as the one before.
// A log of another database, or an older log of this one, does neither.
constexpr std::size_t kTagAt = 60, kPreviousTagAt = 68;

std::uint32_t be32_at(std::string_view b, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(b[at])) << 24 | std::uint32_t(static_cast<unsigned char>(b[at + 1])) << 16 |
         std::uint32_t(static_cast<unsigned char>(b[at + 2])) << 8 | static_cast<unsigned char>(b[at + 3]);
}

// SQLite's running log checksum over `n` bytes (a multiple of 8) at `at`.
void wal_checksum(std::string_view b, std::size_t at, std::size_t n, bool big, std::uint32_t& s0, std::uint32_t& s1) {
  auto word = [&](std::size_t i) {
    const std::uint32_t v = be32_at(b, i);
    return big ? v : (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
  };
  for (std::size_t i = at; i < at + n; i += 8) {
    s0 += word(i) + s1;
    s1 += word(i + 4) + s0;
  }
}

std::optional<std::string> read_bounded(const std::string& name);

// Why the log beside the database is not to be replayed over it ("" when it
// is the database's own, or empty, or not there). SQLite takes a log with a
// bad header for an empty one and writes over it at the next save, and
// replays any log whose frames are whole, whichever database wrote it.
std::string wal_fault(const std::filesystem::path& db, const std::filesystem::path& wal) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(wal, ec)) return "";
  const auto size = std::filesystem::file_size(wal, ec);
  if (ec || size == 0) return "";
  if (size < 32) return "shorter than a log's header";
  auto head = [](const std::filesystem::path& p, std::size_t n) {
    std::string out(n, '\0');
    std::FILE* f = std::fopen(p.c_str(), "rb");
    out.resize(f ? std::fread(out.data(), 1, n, f) : 0);
    if (f) std::fclose(f);
    return out;
  };
  const std::string header = head(wal, 32);
  if (header.size() < 32) return "";
  const std::uint32_t magic = be32_at(header, 0);
  if (magic != 0x377f0682u && magic != 0x377f0683u) return "not an SQLite log";
  const std::uint32_t page = be32_at(header, 8);
  if (be32_at(header, 4) != 3007000u || page < 512 || page > 65536 || (page & (page - 1))) return "an unknown log header";
  // The header's own checksum, in the byte order the magic names.
  const bool big = magic & 1;
  std::uint32_t s0 = 0, s1 = 0;
  wal_checksum(header, 0, 24, big, s0, s1);
  if (s0 != be32_at(header, 24) || s1 != be32_at(header, 28)) return "a log header whose checksum fails";
  auto bytes = read_bounded(wal.filename().string());
  if (!bytes) return "";
  const std::string_view h = *bytes;
  // The frames SQLite would replay: those of this header's salt whose
  // checksums run on unbroken, up to the last commit among them.
  struct Tags {
    std::uint32_t tag, previous;
  };
  std::vector<Tags> headers, committed;
  bool commits = false;
  for (std::size_t at = 32; at + 24 + page <= h.size(); at += 24 + page) {
    if (h.compare(at + 8, 8, h.substr(16, 8)) != 0) break;
    wal_checksum(h, at, 8, big, s0, s1);
    wal_checksum(h, at + 24, page, big, s0, s1);
    if (s0 != be32_at(h, at + 16) || s1 != be32_at(h, at + 20)) break;
    if (be32_at(h, at) == 1) headers.push_back({be32_at(h, at + 24 + kTagAt), be32_at(h, at + 24 + kPreviousTagAt)});
    if (be32_at(h, at + 4) != 0) {  // a commit frame
      committed = headers;
      commits = true;
    }
  }
  if (!commits) return "";  // SQLite replays nothing of it
  // A file not written yet, or of a build that wrote no tags, has tag 0.
  const std::string file = head(db, 100);
  const std::uint32_t tag = file.size() == 100 ? be32_at(file, kTagAt) : 0;
  if (committed.empty()) return tag == 0 ? "" : "a log that never wrote this database's header";
  if (committed.front().previous == tag) return "";
  for (const Tags& t : committed)
    if (t.tag == tag) return "";
  return "a log of another database, or an older one of this database";
}

// The tags of a commit (see wal_fault): called inside its transaction.
int retag(sqlite3* db) {
  static std::mt19937 draw{std::random_device{}()};
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &st, nullptr);
  std::int64_t tag = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    tag = sqlite3_column_int64(st, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return rc;
  std::int64_t next = 0;
  while (next == 0 || next == tag) next = std::uniform_int_distribution<std::int64_t>(1, 0x7fffffff)(draw);
  const std::string sql =
      "PRAGMA application_id = " + std::to_string(tag) + "; PRAGMA user_version = " + std::to_string(next) + ";";
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// A log that is not the database's own goes aside under a name of its own
// before SQLite can replay or reset it; the database file itself is read as
// it is. Its index (-shm) is only rebuilt from the log, so it goes with it.
void keep_damaged_wal_aside(const std::filesystem::path& db) {
  const std::string wal = std::string(kFileName) + "-wal";
  const std::string fault = wal_fault(db, db.string() + "-wal");
  if (fault.empty()) return;
  if (!platform::text::keep_aside(wal, Folder::Documents, "LIB_DATABASE", fault, state_env::now())) return;
  std::error_code ec;
  std::filesystem::remove(db.string() + "-shm", ec);
}

enum class Open { Ok, Busy, Failed };

Open open() {
  Db& d = conn();
  if (d.db) return Open::Ok;
  auto path = db_path();
  if (!path) return Open::Failed;
  // What cannot be the saved game (a link leading outside the folder or to
  // nothing, a folder, a database of another program) goes aside whole and a
  // fresh file takes the saves; nothing is read or written through it.
  std::string why = platform::fs::not_a_plain_file(kFileName, Folder::Documents);
  if (!why.empty()) why = "is " + why;
  if (why.empty()) {
    keep_damaged_wal_aside(*path);
    why = other_shape(*path);
  }
  d.unusable.clear();
  if (!why.empty()) {
    if (auto kept = keep_file_aside("unreadable", why)) {
      d.kept_unreadable = kept;
      return open_at(*path) == SQLITE_OK ? Open::Ok : Open::Failed;
    }
    d.unusable = why + " and cannot be moved aside";
    return Open::Failed;
  }
  int rc = open_at(*path);
  if (rc == SQLITE_OK) return Open::Ok;
  if (busy(rc)) return Open::Busy;
  if (file_present(*path) && proven_no_database(*path)) {
    if (auto kept = keep_file_aside("unreadable", "is no SQLite database")) {
      d.kept_unreadable = kept;
      return open_at(*path) == SQLITE_OK ? Open::Ok : Open::Failed;
    }
  }
  return Open::Failed;
}

struct Row {
  sqlite3_int64 id = 0;
  std::string value;
};

struct Rows {
  std::vector<Row> rows;  // newest first
  int rc = SQLITE_DONE;   // of the whole read; SQLITE_DONE when every row was read
};

std::string column_text(sqlite3_stmt* st, int col) {
  const unsigned char* text = sqlite3_column_text(st, col);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(st, col)))
              : std::string();
}

// Every row `sql` gives until it ends or fails; the final result code.
int collect(sqlite3* db, const char* sql, sqlite3_int64 id, std::vector<Row>& out, bool with_value) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    if (id) sqlite3_bind_int64(st, 1, id);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      out.push_back({sqlite3_column_int64(st, 0), with_value ? column_text(st, 1) : std::string()});
  }
  sqlite3_finalize(st);
  return rc;
}

Rows read_rows(sqlite3* db) {
  Rows out;
  // A file without the table (new, or emptied by an interrupted first start) holds nothing to read.
  std::vector<Row> tables;
  out.rc = collect(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'settings';", 0, tables, false);
  if (out.rc != SQLITE_DONE || tables.empty()) return out;
  out.rc = collect(db, "SELECT id, value FROM settings ORDER BY id DESC;", 0, out.rows, true);
  if (!damage(out.rc)) return out;
  // A damaged page stops the scan. The ids alone may still read (they need
  // no overflow pages), and then each row on its own.
  std::vector<Row> ids;
  collect(db, "SELECT id FROM settings ORDER BY id DESC;", 0, ids, false);
  for (const Row& r : ids) {
    if (std::any_of(out.rows.begin(), out.rows.end(), [&](const Row& o) { return o.id == r.id; })) continue;
    collect(db, "SELECT id, value FROM settings WHERE id = ?1;", r.id, out.rows, true);
  }
  std::sort(out.rows.begin(), out.rows.end(), [](const Row& a, const Row& b) { return a.id > b.id; });
  return out;
}

// The newest row to trust, the rows newer than it that were passed over,
// and the record it holds.
struct Choice {
  std::optional<Json> record;
  std::optional<std::string> value;  // the chosen row's text as stored
  sqlite3_int64 id = 0;
  bool whole = false;  // the record passed the checks (else it is mended from a damaged row)
  std::vector<std::string> passed_over;  // to keep aside
  std::size_t newer = 0;                 // rows newer than the chosen one
  std::vector<std::string> faults;       // of the rows passed over, newest first ("row 7 does not decode")
};

Choice choose(const std::vector<Row>& rows) {
  Choice c;
  std::optional<std::size_t> fallback;
  std::optional<Json> fallback_record;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto decoded = state_env::base64_decode(rows[i].value);
    std::optional<Json> j = decoded ? state_env::parse(*decoded) : std::nullopt;
    if (!j || !j->is_object()) {
      c.faults.push_back("row " + std::to_string(rows[i].id) + " does not decode");
      continue;
    }
    std::string fault = lib_stats::record_fault(*j);
    if (fault.empty()) {
      c.record = std::move(j);
      c.value = rows[i].value;
      c.id = rows[i].id;
      c.whole = true;
      for (std::size_t k = 0; k < i; ++k) c.passed_over.push_back(rows[k].value);
      c.newer = i;
      return c;
    }
    c.faults.push_back("row " + std::to_string(rows[i].id) + ": " + fault);
    if (!fallback) {
      fallback = i;
      fallback_record = std::move(j);
    }
  }
  // No row passes the checks: the newest table is mended rather than lost,
  // unless the side copy stands in for it. Every row is kept aside either
  // way, the one mended from as well: saves trim it away.
  if (fallback) {
    c.record = std::move(fallback_record);
    c.value = rows[*fallback].value;
    c.id = rows[*fallback].id;
  }
  for (const Row& r : rows) c.passed_over.push_back(r.value);
  c.newer = fallback.value_or(rows.size());
  return c;
}

// Keeps the texts of rows passed over before a save can trim them away; the
// file's name, or "" (nothing to keep, or saves held back when it failed).
std::string keep_rows_aside(const std::vector<std::string>& texts) {
  if (texts.empty()) return "";
  Json rows = Json::array();
  for (auto& s : texts) rows.push_back(s);
  std::string base = "pomsi_unreadable_rows_" + std::to_string(state_env::now());
  std::string name = base + ".json";
  for (int n = 2; platform::fs::exists(name, Folder::Documents) && n < 100; ++n)
    name = base + "-" + std::to_string(n) + ".json";
  if (!platform::fs::exists(name, Folder::Documents) && state_env::save_table(rows, name)) return name;
  conn().saves_held = true;
  debug("ERROR: saved rows passed over could not be kept; saves are held back");
  return "";
}

void note_failure() {
  Db& d = conn();
  ++d.failures;
  std::int64_t wait = kFirstBackoff << std::min(d.failures - 1, 8);
  d.retry_at = state_env::now() + std::min(wait, kMaxBackoff);
  state_env::warn_progress_unsaved();
}

int insert_step(const std::string& value) {
  Db& d = conn();
  sqlite3_reset(d.insert);
  sqlite3_bind_text(d.insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  sqlite3_bind_int64(d.insert, 2, d.id_floor);
  int rc = sqlite3_step(d.insert);
  sqlite3_reset(d.insert);
  sqlite3_clear_bindings(d.insert);
  return rc;
}

// One row and the header's tags, committed together.
bool insert_value(const std::string& value) {
  sqlite3* db = conn().db;
  if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  bool ok = retag(db) == SQLITE_OK && insert_step(value) == SQLITE_DONE;
  const sqlite3_int64 row = sqlite3_last_insert_rowid(db);
  ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    return false;
  }
  conn().last_id = row;
  return true;
}

// The damaged file goes aside whole and a fresh one starts with `value`.
bool replace_damaged_file(const std::string& value, const std::string& why) {
  auto kept = keep_file_aside("damaged");
  if (!kept) {
    conn().saves_held = true;
    state_env::report_error("the saved game has damaged pages (" + why + ") and could not be moved aside; saves are off");
    return false;
  }
  bool ok = open() == Open::Ok && insert_value(value);
  state_env::report_error("the saved game had damaged pages (" + why + "); it was kept as " + *kept + " and " +
                          (ok ? "the newest good record lives on in a fresh file" : "a fresh file could not be written yet"));
  return ok;
}

// One save: the new row and the trim commit together, or nothing changes.
enum class Wrote { Ok, Busy, Failed };

Wrote try_write(const std::string& value) {
  Db& d = conn();
  Open opened = open();
  if (!d.kept_note.empty()) {
    debug(std::string("WARNING: ") + kFileName + ": " + d.kept_note + "; saves go on in a fresh " + kFileName);
    d.kept_note.clear();
  }
  if (opened == Open::Busy) return Wrote::Busy;
  if (opened != Open::Ok) return Wrote::Failed;
  // Another program's lock is not waited for on the game's frame: the save
  // is tried again at the next save point.
  sqlite3_busy_timeout(d.db, 0);
  int rc = sqlite3_exec(d.db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(d.db, d.lock_wait_ms);
  if (busy(rc)) return Wrote::Busy;
  if (rc != SQLITE_OK) debug(std::string("ERROR: ") + sqlite3_errmsg(d.db) + " in BEGIN IMMEDIATE;");
  sqlite3_int64 row = 0;
  if (rc == SQLITE_OK) {
    rc = retag(d.db);
    if (rc == SQLITE_OK) rc = insert_step(value);
    row = sqlite3_last_insert_rowid(d.db);
    if (rc == SQLITE_DONE) {
      rc = sqlite3_step(d.trim);
      sqlite3_reset(d.trim);
    }
    if (rc == SQLITE_DONE) rc = exec(d.db, "COMMIT;");
    else debug(std::string("ERROR: save failed: ") + sqlite3_errstr(rc));
    if (rc != SQLITE_OK) sqlite3_exec(d.db, "ROLLBACK;", nullptr, nullptr, nullptr);
  }
  // Only a committed row counts: a rolled-back id is given again to the next save.
  if (rc == SQLITE_OK) {
    d.last_id = row;
    return Wrote::Ok;
  }
  if (damage(rc)) return replace_damaged_file(value, sqlite3_errstr(rc)) ? Wrote::Ok : Wrote::Failed;
  if (busy(rc)) return Wrote::Busy;
  // The next try opens afresh: after an I/O error the connection may be unusable.
  disconnect();
  return Wrote::Failed;
}

// Reads the file without writing to it, for when it cannot be opened for
// writing (read-only folder, full disk). With no write-ahead log beside it,
// the file alone holds every commit and may be read as it stands.
std::optional<Rows> read_without_writing(const std::filesystem::path& path) {
  for (const char* query : {"mode=ro", "immutable=1"}) {
    if (std::string(query) == "immutable=1") {
      std::error_code ec;
      auto wal = std::filesystem::path(path.string() + "-wal");
      if (file_present(wal) && std::filesystem::file_size(wal, ec) > 0) break;
    }
    sqlite3* db = open_read_only(path, query);
    if (!db) continue;
    Rows r = read_rows(db);
    sqlite3_close(db);
    if (r.rc == SQLITE_DONE) return r;
    if (busy(r.rc)) return std::nullopt;
  }
  return std::nullopt;
}

// Tells the player, once per run and the way a full disk is told, that the
// saved game was damaged.
void tell_damaged(bool recovered) {
  Db& d = conn();
  if (d.damage_told) return;
  d.damage_told = true;
  const char* message = recovered ? kDamagedRecoveredMessage : kDamagedLostMessage;
  debug(std::string("WARNING: the player is told: ") + message);
  platform::native::show_alert("", languages::text(recovered ? "save_damaged_recovered" : "save_damaged_lost", message),
                               {languages::text("native_ok", "OK")}, nullptr);
}

// The side copy "pomsi_last_good.json": {"id", "check", "value"}, the value a
// row's text, "check" its MD5 so that a damaged copy is known as one, "id" the
// row it matches (one past the newest row when the database took no save).
struct Copy {
  sqlite3_int64 id = 0;
  std::string value;
  Json record;
};

std::optional<Json> decode_value(const std::string& value) {
  auto decoded = state_env::base64_decode(value);
  std::optional<Json> j = decoded ? state_env::parse(*decoded) : std::nullopt;
  if (!j || !j->is_object() || !lib_stats::record_fault(*j).empty()) return std::nullopt;
  return j;
}

std::optional<std::string> read_bounded(const std::string& name) {
  auto attr = platform::fs::attributes(name, Folder::Documents);
  if (!attr || attr->is_directory) return std::nullopt;
  if (attr->size > kMaxFileBytes) {
    debug("WARNING: " + name + " is too large to be a saved game; not read");
    return std::nullopt;
  }
  return platform::fs::read_file(name, Folder::Documents);
}

class CopyWriter;
CopyWriter& copy_writer();

void flush_copies();

// A damaged copy is kept aside when `keep_damaged` (the start-up's read), so
// that no later save writes over it.
std::optional<Copy> read_copy(bool keep_damaged = false) {
  flush_copies();
  auto text = read_bounded(kCopyFileName);
  if (!text) return std::nullopt;
  auto j = state_env::parse(*text);
  Copy c;
  bool whole = j && j->is_object() && (*j)["id"].is_number_integer() && (*j)["value"].is_string() &&
               (*j)["check"].is_string();
  if (whole) {
    c.id = (*j)["id"].get<sqlite3_int64>();
    c.value = (*j)["value"].get<std::string>();
    whole = (*j)["check"].get<std::string>() == platform::text::md5_hex(c.value);
  }
  std::optional<Json> record = whole ? decode_value(c.value) : std::nullopt;
  if (!record) {
    if (!keep_damaged || !platform::text::keep_aside(kCopyFileName, Folder::Documents, "LIB_DATABASE",
                                                     "not a whole record; the database's rows are used",
                                                     state_env::now()))
      debug(std::string("WARNING: the side copy ") + kCopyFileName + " is damaged; not used");
    return std::nullopt;
  }
  c.record = std::move(*record);
  return c;
}

bool write_copy(const std::string& value, sqlite3_int64 id) {
  Json j = {{"id", id}, {"check", platform::text::md5_hex(value)}, {"value", value}};
  if (platform::fs::write_file(kCopyFileName, Folder::Documents, state_env::dump(j))) return true;
  debug(std::string("ERROR: the side copy ") + kCopyFileName + " could not be written");
  return false;
}

// Writes the periodic side copies off the game's thread: the sync and the
// rename cost milliseconds a disk. A copy queued while one waits replaces it;
// flush() returns once nothing is queued or being written. Copies still
// queued when the program ends are written before it does.
class CopyWriter {
 public:
  ~CopyWriter() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void queue(std::string value, sqlite3_int64 id) {
    std::lock_guard lock(mutex_);
    pending_.emplace(std::move(value), id);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    wake_.notify_all();
  }
  void flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !busy_; });
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || pending_; });
      if (!pending_) return;
      auto [value, id] = std::move(*pending_);
      pending_.reset();
      busy_ = true;
      lock.unlock();
      write_copy(value, id);
      lock.lock();
      busy_ = false;
      idle_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<std::pair<std::string, sqlite3_int64>> pending_;
  bool busy_ = false, stop_ = false;
  std::thread thread_;
};

CopyWriter& copy_writer() {
  static CopyWriter w;
  return w;
}

void flush_copies() { copy_writer().flush(); }

// Rows found by scanning a file SQLite cannot read whole (and its log).
std::vector<Row> salvage(const std::string& name) {
  std::vector<Row> out;
  auto db = read_bounded(name);
  if (!db) return out;
  auto wal = read_bounded(name + "-wal");
  for (auto& r : save_salvage::scan(*db, wal ? std::string_view(*wal) : std::string_view()))
    out.push_back({r.id, std::move(r.value)});
  debug("INFO: " + std::to_string(out.size()) + " row(s) found by scanning " + name);
  return out;
}

// Rows of `more` whose id `rows` lacks join it, newest first.
void merge_rows(std::vector<Row>& rows, std::vector<Row> more) {
  for (auto& r : more)
    if (std::none_of(rows.begin(), rows.end(), [&](const Row& o) { return o.id == r.id && o.value == r.value; }))
      rows.push_back(std::move(r));
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.id > b.id; });
}

}  // namespace

bool save() { return lib_stats::save(); }

void set_lock_wait_ms(int ms) { conn().lock_wait_ms = std::max(0, ms); }

void close() {
  copy_writer().flush();
  Db& d = conn();
  // The log folded into the database file and emptied: the file a player
  // copies alone holds the newest record.
  if (d.db) sqlite3_wal_checkpoint_v2(d.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  disconnect();
  d.saves_held = false;
  d.failures = 0;
  d.busy_saves = 0;
  d.retry_at = 0;
  d.id_floor = 0;
  d.last_id = 0;
  d.saves_since_copy = -1;
  d.kept_unreadable.reset();
  d.kept_note.clear();
  d.unusable.clear();
  d.damage_told = false;
}

bool insert_raw(const std::string& value) { return open() == Open::Ok && insert_value(value); }

sqlite3_int64 copy_id() {
  auto c = read_copy();
  return c ? c->id : 0;
}

bool write_record(const Json& record, bool with_copy) {
  if (!record.is_object()) {
    debug("ERROR: refusing to save a record that is not a table");
    return false;
  }
  Db& d = conn();
  if (d.saves_held) {
    debug("WARNING: save held back: what the saved game holds could not be read nor kept aside");
    state_env::warn_progress_unsaved();
    return false;
  }
  const std::string value = state_env::base64_encode(state_env::dump(record));
  Wrote wrote = try_write(value);
  // The copy is taken when due, and whenever the database could not take the
  // save, so the newest record lives on somewhere.
  // On suspend and exit it is written before the save returns; otherwise off the frame.
  const sqlite3_int64 copy_id = wrote == Wrote::Ok ? d.last_id : std::max(d.last_id, d.id_floor) + 1;
  if (with_copy) {
    copy_writer().flush();
    if (write_copy(value, copy_id)) d.saves_since_copy = 0;
  } else if (wrote != Wrote::Ok || d.saves_since_copy < 0 || d.saves_since_copy + 1 >= kSavesPerCopy) {
    copy_writer().queue(value, copy_id);
    d.saves_since_copy = 0;
  } else {
    ++d.saves_since_copy;
  }
  if (wrote == Wrote::Ok) {
    if (d.failures || d.busy_saves)
      debug("INFO: saving works again after " + std::to_string(d.failures + d.busy_saves) + " failed save(s)");
    d.failures = 0;
    d.busy_saves = 0;
    d.retry_at = 0;
    return true;
  }
  if (wrote == Wrote::Busy) {
    if (++d.busy_saves == 1) debug("WARNING: another program holds the saved game; the save is tried again at the next save point");
    if (d.busy_saves >= kBusySavesBeforeTelling) state_env::warn_progress_unsaved();
    return false;
  }
  note_failure();
  return false;
}

bool save_due() { return conn().failures == 0 || state_env::now() >= conn().retry_at; }

int failed_saves() { return conn().failures; }

namespace {

std::string joined(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
  return out;
}

// The one line about the saved game, naming its file: what was wrong and what the run does about it.
void tell_saved_game(const std::vector<std::string>& parts) {
  if (!parts.empty()) debug(std::string("WARNING: ") + kFileName + ": " + joined(parts, "; "));
}

// The saved game cannot be read now and stays as it is: the side copy stands
// in for it, and this run saves nothing (so no record of this run can replace
// either of them).
Loaded copy_unsaved(const std::string& why) {
  Loaded out;
  out.unavailable = true;
  Db& d = conn();
  d.saves_held = true;
  std::vector<std::string> said{why + "; it stays untouched"};
  if (std::optional<Copy> copy = read_copy(true)) {
    said.push_back(std::string("the last good copy ") + kCopyFileName + " (row " + std::to_string(copy->id) +
                   ") is loaded");
    out.record = std::move(copy->record);
    out.from_copy = true;
  }
  said.push_back("this run is not saved");
  tell_saved_game(said);
  state_env::warn_progress_unsaved();
  return out;
}

}  // namespace

Loaded read_record() {
  Loaded out;
  Db& d = conn();
  auto path = db_path();
  if (!path) return copy_unsaved("it has no path");
  // Only a file this open refuses is scanned below; the fresh file beside it is empty yet.
  d.kept_unreadable.reset();
  d.kept_note.clear();
  Open opened = open();
  Rows rows;
  if (opened == Open::Ok) {
    rows = read_rows(d.db);
  } else if (!d.unusable.empty()) {
    return copy_unsaved("it " + d.unusable);
  } else if (!file_present(*path)) {
    // Nothing saved yet and nowhere to save: the side copy, else a new game, that tries again later.
    note_failure();
    std::optional<Copy> copy = read_copy(true);
    if (copy) {
      tell_saved_game({std::string("it is missing and cannot be made now; the last good copy ") + kCopyFileName +
                       " (row " + std::to_string(copy->id) + ") is loaded and saves are tried again later"});
      d.id_floor = copy->id;
      out.record = std::move(copy->record);
      out.from_copy = true;
    }
    return out;
  } else {
    auto read = opened == Open::Busy ? std::nullopt : read_without_writing(*path);
    if (!read)
      return copy_unsaved(std::string("it cannot be read (") +
                         (opened == Open::Busy ? "another program holds it" : "it cannot be opened") + ")");
    rows = std::move(*read);
    note_failure();  // readable, but saves cannot reach it now
  }
  if (busy(rows.rc)) return copy_unsaved("it is held by another program");
  out.damaged = damage(rows.rc);
  if (rows.rc != SQLITE_DONE && !out.damaged)
    return copy_unsaved(std::string("reading it failed (") + sqlite3_errstr(rows.rc) + ")");
  out.rows = static_cast<int>(rows.rows.size());
  // A file SQLite refused, whole or in part, is scanned for the rows it still holds.
  const bool unreadable = d.kept_unreadable.has_value();
  std::vector<std::string> said;
  if (!d.kept_note.empty()) said.push_back(d.kept_note);
  d.kept_note.clear();
  std::vector<Row> all = std::move(rows.rows);
  if (out.damaged) merge_rows(all, salvage(kFileName));
  if (unreadable) merge_rows(all, salvage(*d.kept_unreadable));
  Choice c = choose(all);
  out.unreadable = static_cast<int>(c.newer);
  const std::string faults = c.faults.empty() ? "" : ": " + joined(c.faults, ", ");
  // The side copy stands in when it is newer than every row that reads.
  // So does it for a record mended from damaged rows, whatever their ids.
  std::optional<Copy> copy = read_copy(true);
  sqlite3_int64 newest = copy ? copy->id : 0;
  for (const Row& r : all) newest = std::max(newest, r.id);
  d.id_floor = newest;
  d.last_id = std::max(d.last_id, c.id);
  const bool take_copy = copy && (!c.whole || copy->id > c.id);
  if (!c.whole && !all.empty())
    said.push_back("no row of the saved game is a whole record (" + std::to_string(all.size()) + " read" + faults + ")");
  else if (c.newer)
    said.push_back(std::to_string(c.newer) + " newer row(s) passed over" + faults);
  else if (all.empty() && take_copy && said.empty())
    said.push_back("the saved game holds no row");
  if (take_copy) {
    if (c.whole)
      said.push_back("the side copy " + std::string(kCopyFileName) + " (row " + std::to_string(copy->id) +
                     ") is newer than row " + std::to_string(c.id) + "; it is loaded");
    else
      said.push_back(std::string("the last good copy ") + kCopyFileName + " (row " + std::to_string(copy->id) +
                     ") is loaded");
    out.from_copy = true;
    c.record = std::move(copy->record);
    c.value = std::move(copy->value);
  } else if (c.record && (c.newer || !c.whole || unreadable)) {
    said.push_back("row " + std::to_string(c.id) + (c.whole ? " is loaded" : " is loaded, mended"));
  } else if (!c.record && !said.empty()) {
    said.push_back("no last good copy; a new game starts");
  }
  out.record = std::move(c.record);
  if (out.damaged || unreadable) tell_damaged(out.record.has_value());
  if (out.damaged) {
    tell_saved_game(said);
    // The damaged file itself is what keeps the rows passed over.
    if (c.value) replace_damaged_file(*c.value, sqlite3_errstr(rows.rc));
    else if (auto kept = keep_file_aside("damaged"))
      state_env::report_error("the saved game had damaged pages and no readable record; it was kept as " + *kept);
    else {
      d.saves_held = true;
      state_env::report_error("the saved game has damaged pages and could not be moved aside; saves are off");
    }
    return out;
  }
  if (unreadable) {
    d.kept_unreadable.reset();
    // The file kept aside holds whatever else could be read; the fresh one starts from the newest record.
    if (c.value && open() == Open::Ok && insert_value(*c.value)) said.push_back("saves go on in a fresh file from it");
    else said.push_back("saves go on in a fresh file");
    tell_saved_game(said);
    return out;
  }
  if (const std::string kept = keep_rows_aside(c.passed_over); !kept.empty())
    said.push_back("the rows passed over are kept in " + kept);
  tell_saved_game(said);
  return out;
}

int row_count() {
  if (open() != Open::Ok) return 0;
  sqlite3_stmt* st = nullptr;
  int n = 0;
  if (sqlite3_prepare_v2(conn().db, "SELECT COUNT(*) FROM settings;", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

bool has_rows() { return row_count() > 0; }

}  // namespace lib_database
