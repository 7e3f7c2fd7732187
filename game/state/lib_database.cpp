#include "game/state/lib_database.hpp"

#include <sqlite3.h>

#include <vector>

#include "game/state/lib_stats.hpp"
#include "game/state/state_env.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"

namespace lib_database {

namespace {

using platform::fs::Folder;

void debug(const std::string& message) { platform::log::debug("LIB_DATABASE", message); }

struct Db {
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* trim = nullptr;
  sqlite3_stmt* select = nullptr;
  bool saves_held = false;
};

Db& conn() {
  static Db d;
  return d;
}

void finalize(Db& d) {
  sqlite3_finalize(d.insert);
  sqlite3_finalize(d.trim);
  sqlite3_finalize(d.select);
  d.insert = d.trim = d.select = nullptr;
  if (d.db) sqlite3_close(d.db);
  d.db = nullptr;
}

bool exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    debug(std::string("ERROR: ") + (err ? err : "sqlite error") + " in " + sql);
    sqlite3_free(err);
    return false;
  }
  return true;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK) {
    debug(std::string("ERROR: ") + sqlite3_errmsg(db));
    return false;
  }
  return true;
}

// A database file that SQLite cannot use is moved aside whole, never written over.
bool move_aside_unusable() {
  auto path = platform::fs::path_for(kFileName, Folder::Documents);
  if (!path) return false;
  std::string aside = std::string(kFileName) + ".unreadable-" + std::to_string(state_env::now());
  auto target = platform::fs::path_for(aside, Folder::Documents);
  if (!target) return false;
  std::error_code ec;
  std::filesystem::rename(*path, *target, ec);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = path->string() + suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, target->string() + suffix, ec);
  }
  if (ec) {
    debug("ERROR: cannot move the unusable database aside: " + ec.message());
    return false;
  }
  debug("WARNING: the database could not be opened and was kept as " + aside);
  return true;
}

bool open_at(const std::filesystem::path& path) {
  Db& d = conn();
  if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    debug(std::string("ERROR: cannot open the database: ") + (d.db ? sqlite3_errmsg(d.db) : "?"));
    finalize(d);
    return false;
  }
  sqlite3_busy_timeout(d.db, 2000);
  // WAL keeps every commit atomic when the process dies at any point; NORMAL
  // sync gives up only the newest commits on a power cut, never consistency.
  bool ok = exec(d.db, "PRAGMA journal_mode=WAL;") && exec(d.db, "PRAGMA synchronous=NORMAL;") &&
            exec(d.db, "CREATE TABLE IF NOT EXISTS settings (id INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT);") &&
            prepare(d.db, "INSERT INTO settings (value) VALUES (?1);", &d.insert) &&
            prepare(d.db,
                    "DELETE FROM settings WHERE id NOT IN (SELECT id FROM settings ORDER BY id DESC LIMIT 2);",
                    &d.trim) &&
            prepare(d.db, "SELECT value FROM settings ORDER BY id DESC;", &d.select);
  if (!ok) finalize(d);
  return ok;
}

bool open() {
  Db& d = conn();
  if (d.db) return true;
  auto path = platform::fs::path_for(kFileName, Folder::Documents);
  if (!path) {
    debug("ERROR: no path for the database");
    return false;
  }
  if (open_at(*path)) return true;
  if (std::filesystem::exists(*path) && move_aside_unusable()) return open_at(*path);
  return false;
}

}  // namespace

bool save() { return lib_stats::save(); }

void close() {
  Db& d = conn();
  if (d.db) sqlite3_wal_checkpoint_v2(d.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  finalize(d);
  d.saves_held = false;
}

bool insert_raw(const std::string& value) {
  if (!open()) return false;
  Db& d = conn();
  sqlite3_reset(d.insert);
  sqlite3_bind_text(d.insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  bool ok = sqlite3_step(d.insert) == SQLITE_DONE;
  sqlite3_reset(d.insert);
  sqlite3_clear_bindings(d.insert);
  return ok;
}

bool write_record(const Json& record) {
  if (!record.is_object()) {
    debug("ERROR: refusing to save a record that is not a table");
    return false;
  }
  if (conn().saves_held) {
    debug("WARNING: save held back: the saved rows could not be read nor kept aside");
    return false;
  }
  if (!open()) return false;
  Db& d = conn();
  const std::string value = state_env::base64_encode(state_env::dump(record));
  if (!exec(d.db, "BEGIN IMMEDIATE;")) return false;
  sqlite3_reset(d.insert);
  sqlite3_bind_text(d.insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(d.insert) == SQLITE_DONE;
  sqlite3_reset(d.insert);
  sqlite3_clear_bindings(d.insert);
  if (ok) {
    sqlite3_reset(d.trim);
    ok = sqlite3_step(d.trim) == SQLITE_DONE;
    sqlite3_reset(d.trim);
  }
  if (!ok) {
    debug(std::string("ERROR: save failed: ") + sqlite3_errmsg(d.db));
    exec(d.db, "ROLLBACK;");
    return false;
  }
  return exec(d.db, "COMMIT;");
}

Loaded read_record() {
  Loaded out;
  if (!open()) return out;
  Db& d = conn();
  std::vector<std::string> skipped;
  sqlite3_reset(d.select);
  int rc;
  while ((rc = sqlite3_step(d.select)) == SQLITE_ROW) {
    ++out.rows;
    if (out.record) continue;
    const unsigned char* text = sqlite3_column_text(d.select, 0);
    std::string value = text ? std::string(reinterpret_cast<const char*>(text),
                                           static_cast<std::size_t>(sqlite3_column_bytes(d.select, 0)))
                             : std::string();
    auto decoded = state_env::base64_decode(value);
    std::optional<Json> j = decoded ? state_env::parse(*decoded) : std::nullopt;
    if (j && j->is_object()) {
      out.record = std::move(*j);
    } else {
      ++out.unreadable;
      skipped.push_back(std::move(value));
    }
  }
  sqlite3_reset(d.select);
  if (rc != SQLITE_DONE) debug(std::string("ERROR: reading the saved game: ") + sqlite3_errmsg(d.db));
  if (out.unreadable) {
    debug("WARNING: " + std::to_string(out.unreadable) + " unreadable saved row(s) skipped");
  }
  if (!out.record && out.unreadable) {
    // Nothing trustworthy: keep the rows' texts before anything may replace them.
    Json rows = Json::array();
    for (auto& s : skipped) rows.push_back(s);
    std::string name = "pomsi_unreadable_rows_" + std::to_string(state_env::now()) + ".json";
    if (!state_env::save_table(rows, name)) {
      conn().saves_held = true;
      debug("ERROR: unreadable saved rows could not be kept; saves are held back");
    } else {
      debug("WARNING: unreadable saved rows kept in " + name);
    }
  }
  return out;
}

int row_count() {
  if (!open()) return 0;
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
