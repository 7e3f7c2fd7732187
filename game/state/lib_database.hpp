#pragma once
// The saved game "pomsi.db" in the documents folder: table `settings`
// (`id` integer primary key autoincrement, `value` text); the last row holds
// Base64 of the game-state record's compact JSON.
//
// A save inserts the new row and drops all but the newest two in one
// transaction, so the table stays small and the row before the last is a
// fallback should the last one ever be unreadable. Each commit also writes a
// fresh random tag into the file's header (with the one before it), so that
// a write-ahead log "pomsi.db-wal" is replayed only when it goes on from the
// file beside it; any other log goes aside under a name of its own.
//
// The file is never given up on a guess: it moves aside (under a name no
// other file has) only when it cannot be the saved game — SQLite reports it
// is no database, it is a folder, a database of another shape, or a link
// leading outside the documents folder or to nothing (never followed; the
// link itself moves) — or when its pages are damaged and what could be read
// of it lives on in a fresh file. A file that is locked, on a full disk or in
// a read-only folder stays as it is; the game then plays without saving,
// tells the player once, and the periodic save tries again later. Either
// way a new game never replaces a saved one: the side copy stands in.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace lib_database {

using Json = nlohmann::json;

inline constexpr const char* kFileName = "pomsi.db";
// The side copy of the last good record, written whole (write, sync, rename)
// at the run's first save, every tenth save and whenever the database cannot
// take a save (those off the game's thread), and on suspend and exit (before
// the save returns); the start-up loads it when it is newer than every row
// the database gives, or when no row is a whole record, so one damaged page
// or a log of another database replayed over the file never loses everything.
inline constexpr const char* kCopyFileName = "pomsi_last_good.json";
// What the player is told, once per run, when the start-up finds the saved game damaged.
inline constexpr const char* kDamagedRecoveredMessage = "Your saved game was damaged; the last good copy of it was loaded";
inline constexpr const char* kDamagedLostMessage = "Your saved game was damaged and could not be read; a new game starts";

// Saves the store's record now (same as lib_stats::save()).
bool save();

// Writes `record` as the new last row, and to the side copy when one is due
// (or `with_copy`). False (and a debug line) when the database cannot be
// written or saves are held back (see read_record). A save that meets another
// program's lock gives up at once; the next save point tries again.
bool write_record(const Json& record, bool with_copy = false);

struct Loaded {
  std::optional<Json> record;  // the newest row that passes the record's checks
  int rows = 0;                // rows read from the table
  int unreadable = 0;          // rows passed over (newer than the one taken, or all when none is whole)
  bool damaged = false;        // the file had damaged pages and was kept aside
  bool from_copy = false;      // the record came from the side copy
  bool unavailable = false;    // the file could not be read (locked, or an I/O error)
};
// Reads the newest good row, telling what it found wrong in one line naming
// the file. When the file cannot be read now, the side copy is loaded and
// saves are held back for the run. When no row passes the record's checks,
// the side copy is taken when it is whole, else the newest row that decodes to a table
// (to be mended by its reader); every row is then kept aside. A damaged side
// copy is kept aside too, so no save writes over it.
// A file SQLite refuses whole or in part is scanned page by page for the rows
// it still holds; the side copy wins when it is newer than them all. When the
// file was damaged the player is told once, whether a record was found or not.
// Rows passed over are copied to a side file first; if that copy fails, or
// the file could not be read at all, saves stay held back for the run so a
// fresh record can never replace them.
Loaded read_record();

// True when the periodic save should try now: always, except while a failed
// save's back-off lasts.
bool save_due();
// Saves that failed in a row since the last one that worked.
int failed_saves();

// How long opening waits for another program's lock (tests shorten it).
void set_lock_wait_ms(int ms);

// True when the table holds at least one row.
bool has_rows();
int row_count();

// Closes the connection and forgets the run's save troubles (tests, exit,
// and before the file is replaced).
void close();

// Raw access for tests and tools: appends a row holding `value` as it is.
bool insert_raw(const std::string& value);
// The row id the side copy stands for; 0 when there is no whole copy.
long long copy_id();

}  // namespace lib_database
