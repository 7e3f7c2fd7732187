/*
 * Runs the file layer against real directories, links, permissions and locks, with the documents
 * root pointed at a scratch folder that is made before a test and deleted after it. Tests arrange
 * the disk through std::filesystem or put(), call platform::fs with a name and a Folder, then look
 * at the disk, the result and the log. Together they pin down which names are accepted, when links
 * are followed, what a failed write leaves behind, how files are moved aside and how the run lock
 * is taken. Roots, log, environment and process limits are global state, so a test that changes
 * them has to put them back.
 */
#include "platform/fs/fs.hpp"
#include "platform/fs/entries.hpp"
#include "platform/fs/paths.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "platform/log/log.hpp"
#include "tests/support/env_guard.hpp"

namespace {

namespace stdfs = std::filesystem;
using platform::fs::Folder;
namespace fs = platform::fs;

// Every test gets its own scratch directory as the documents root.
class FsTest : public ::testing::Test {
 protected:
  // Sets the root but does not create it: docs_ comes into being with the first write or an
  // explicit create, and RootPathAndResolvedCreateNothing depends on that.
  void SetUp() override {
    std::string templ = (stdfs::temp_directory_path() / "pomsi-fs-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in the buffer it is given, so templ holds the real folder
    // name afterwards.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    scratch_ = templ;
    docs_ = scratch_ / "documents";
    fs::set_root(Folder::Documents, docs_);
    platform::log::clear();
  }
  void TearDown() override {
    // An empty path drops the override, so the next lookup goes back to the environment. Other
    // folders are not reset here; a test that overrides one clears it itself.
    fs::set_root(Folder::Documents, {});
    std::error_code ec;
    // The error_code overload does not throw on a file system error, and remove_all deletes links
    // without following them, so targets outside the scratch folder survive.
    stdfs::remove_all(scratch_, ec);
  }

  // Writes past the layer under test, so that a fixture can also place files outside the root,
  // where fs names do not reach.
  static void put(const stdfs::path& p, const std::string& bytes) {
    stdfs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }

  stdfs::path scratch_;
  stdfs::path docs_;
};

TEST_F(FsTest, RefusedNames) {
  // The two names with a zero byte are built with an explicit length; from a plain literal they
  // would end at the zero and become "a" and "".
  const std::string names[] = {
      "",     "/etc/passwd", "/",    "//x", ".",      "..",   "./a",
      "a/.",  "a/../b",      "../a", "a/..", "a/./b", std::string("a\0b", 3),
      std::string("\0", 1),  "///",
  };
  for (const std::string& name : names) {
    // Cleared for each name, so that the message found belongs to this name and not to an earlier
    // one.
    platform::log::clear();
    EXPECT_FALSE(fs::path_for(name, Folder::Documents)) << '"' << name << '"';
    EXPECT_TRUE(platform::log::contains("refused name")) << '"' << name << '"';
    EXPECT_FALSE(fs::write_file(name, Folder::Documents, "x")) << '"' << name << '"';
  }
  EXPECT_FALSE(stdfs::exists(scratch_ / "b"));
  // Had "./a" been tidied up instead of refused, its write would have made this file.
  EXPECT_FALSE(stdfs::exists(docs_ / "a"));
}

TEST_F(FsTest, AcceptedNamesJoinUnderTheRoot) {
  // Dots count only when they make up a whole component, so "..a" and "b.." are ordinary names.
  // Path equality tells "xpcache/" from "xpcache", which proves the trailing slash is dropped.
  const std::pair<std::string, stdfs::path> cases[] = {
      {"a", "a"},
      {"a/b/c.txt", "a/b/c.txt"},
      {"xpcache/", "xpcache"},
      {"a//b", "a/b"},
      {"..a/b..", "..a/b.."},
      {".hidden", ".hidden"},
  };
  for (const auto& [name, relative] : cases) {
    auto p = fs::path_for(name, Folder::Documents);
    ASSERT_TRUE(p) << name;
    EXPECT_EQ(*p, docs_ / relative) << name;
  }
}

TEST_F(FsTest, LinksLeadingOutsideAreRefused) {
  const stdfs::path outside = scratch_ / "outside";
  put(outside / "secret.txt", "secret");
  stdfs::create_directories(docs_);
  stdfs::create_directory_symlink(outside, docs_ / "out");
  // The target does not exist, so a write that followed this link would create a file outside the
  // root.
  stdfs::create_symlink(outside / "missing.txt", docs_ / "dangling");
  // A chain: the first link stays inside, the second leaves.
  stdfs::create_symlink("hop2", docs_ / "hop1");
  // Relative links resolve from the folder that holds them: hop1 leads to docs_/hop2, and that
  // leads to scratch_/outside. Checking the first step alone would let the chain through.
  stdfs::create_symlink("../outside", docs_ / "hop2");

  for (const char* name : {"out", "out/secret.txt", "out/new.txt", "dangling", "hop1/secret.txt"}) {
    platform::log::clear();
    EXPECT_FALSE(fs::path_for(name, Folder::Documents)) << name;
    EXPECT_TRUE(platform::log::contains("leads outside")) << name;
  }
  EXPECT_FALSE(fs::read_file("out/secret.txt", Folder::Documents));
  EXPECT_FALSE(fs::write_file("dangling", Folder::Documents, "x"));
  EXPECT_FALSE(fs::write_file("out/new.txt", Folder::Documents, "x"));
  // Removing is refused as well when the name itself is a link that leaves the root; compare
  // RemovingALinkKeepsItsTarget, where the link stays inside.
  EXPECT_FALSE(fs::remove("out", Folder::Documents));
  EXPECT_FALSE(stdfs::exists(outside / "missing.txt"));
  EXPECT_FALSE(stdfs::exists(outside / "new.txt"));
  EXPECT_TRUE(stdfs::exists(outside / "secret.txt"));
}

TEST_F(FsTest, LinksStayingInsideAndALinkedRootAreAccepted) {
  put(scratch_ / "real" / "data" / "f.txt", "inside");
  stdfs::create_directory_symlink(scratch_ / "real", scratch_ / "linked-root");
  // The root is itself a link. The files resolve to paths below "real", so whether they are inside
  // must be judged against the resolved root; against "linked-root" as spelled, they would all
  // look foreign.
  fs::set_root(Folder::Documents, scratch_ / "linked-root");
  stdfs::create_directory_symlink("data", scratch_ / "real" / "alias");

  auto bytes = fs::read_file("alias/f.txt", Folder::Documents);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, "inside");
  EXPECT_TRUE(fs::write_file("alias/g.txt", Folder::Documents, "new"));
  EXPECT_TRUE(stdfs::exists(scratch_ / "real" / "data" / "g.txt"));
}

// An assets copy made of links (cp -rs) points every file and folder at the
// originals, outside its root: read through them, while a name still cannot
// climb out.
TEST_F(FsTest, TheResourceFoldersLinksAreFollowedWhereverTheyLead) {
  put(scratch_ / "original" / "core" / "settings.json", "{}");
  put(scratch_ / "original" / "data" / "table.json", "[1]");
  put(scratch_ / "secret.txt", "secret");
  stdfs::create_directories(scratch_ / "copy");
  stdfs::create_directory_symlink(scratch_ / "original" / "data", scratch_ / "copy" / "data");
  stdfs::create_directories(scratch_ / "copy" / "core");
  stdfs::create_symlink(scratch_ / "original" / "core" / "settings.json", scratch_ / "copy" / "core" / "settings.json");
  fs::set_root(Folder::Resource, scratch_ / "copy");
  EXPECT_EQ(fs::read_file("core/settings.json", Folder::Resource).value_or("none"), "{}");
  EXPECT_EQ(fs::read_file("data/table.json", Folder::Resource).value_or("none"), "[1]");
  EXPECT_EQ(fs::list("data", Folder::Resource), std::vector<std::string>{"table.json"});
  ASSERT_TRUE(fs::attributes("core/settings.json", Folder::Resource));
  // Links may lead anywhere in this folder, but the rules for names still hold: ".." and absolute
  // names are refused before any link matters.
  for (const char* name : {"../secret.txt", "data/../../secret.txt", "/etc/passwd"})
    EXPECT_FALSE(fs::read_file(name, Folder::Resource)) << name;
  // TearDown restores the documents root alone, so this override is cleared here.
  fs::set_root(Folder::Resource, {});
}

// Where a folder is, and where a path leads, are found without creating
// anything: a link to a folder not made yet is followed by its name.
TEST_F(FsTest, RootPathAndResolvedCreateNothing) {
  EXPECT_EQ(fs::root_path(Folder::Documents), docs_);
  stdfs::create_directory_symlink(docs_, scratch_ / "to-docs");
  // docs_ does not exist yet, so the link dangles; its target's name is still put in place of
  // "to-docs" and the rest is appended.
  EXPECT_EQ(fs::resolved(scratch_ / "to-docs" / "r.json"), docs_ / "r.json");
  // "x" does not exist either, and the ".." after it simply cancels it.
  EXPECT_EQ(fs::resolved(scratch_ / "x" / ".." / "to-docs"), docs_);
  EXPECT_FALSE(stdfs::exists(docs_));
  // A link to itself never reaches an end, so the result is empty rather than an endless walk.
  stdfs::create_symlink("loop", scratch_ / "loop");
  EXPECT_FALSE(fs::resolved(scratch_ / "loop" / "f"));
}

TEST_F(FsTest, WriteAndReadAreBinarySafeAndCreateParents) {
  // Eight bytes, counted by hand because of the embedded zero: a zero, a line ending and bytes
  // above 0x7f would show any text handling on the way.
  const std::string bytes("a\0b\xff\r\n\x80z", 8);
  ASSERT_TRUE(fs::write_file("deep/er/file.bin", Folder::Documents, bytes));
  auto back = fs::read_file("deep/er/file.bin", Folder::Documents);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, bytes);

  ASSERT_TRUE(fs::write_file("deep/er/file.bin", Folder::Documents, ""));
  // An empty file reads as an empty string, which is distinct from the empty optional of a failed
  // read. It also shows that the eight old bytes are gone.
  EXPECT_EQ(fs::read_file("deep/er/file.bin", Folder::Documents), std::string());

  EXPECT_FALSE(fs::read_file("missing.txt", Folder::Documents));
  EXPECT_TRUE(platform::log::contains("cannot open"));
  EXPECT_FALSE(fs::read_file("deep", Folder::Documents));
}

// The write that fails half-way must leave the previous content whole, and
// must not leave its temporary file behind.
TEST_F(FsTest, FailedWriteKeepsTheOldContent) {
  ASSERT_TRUE(fs::write_file("save.json", Folder::Documents, "old content"));

  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Passing the size limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
  // write() fail with an error that write_file can report.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered, as it can be raised again without privileges. Of the 4096
  // bytes at most 64 fit, so the write breaks off after it has begun.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = fs::write_file("save.json", Folder::Documents, std::string(4096, 'n'));
  // Limit and handler are restored before the checks, since both bind the whole process, including
  // any report file the test runner writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_TRUE(platform::log::contains("cannot write"));
  EXPECT_EQ(fs::read_file("save.json", Folder::Documents), "old content");
  // The listing would also show a temporary file left behind.
  EXPECT_EQ(fs::list("", Folder::Documents), std::vector<std::string>{"save.json"});
}

TEST_F(FsTest, WriteOntoADirectoryOrBelowAFileFails) {
  put(docs_ / "slot" / "inner.txt", "kept");
  EXPECT_FALSE(fs::write_file("slot", Folder::Documents, "x"));
  EXPECT_EQ(fs::read_file("slot/inner.txt", Folder::Documents), "kept");
  // The failed write onto a folder leaves no extra entry beside it.
  EXPECT_EQ(fs::list("", Folder::Documents), std::vector<std::string>{"slot"});

  // Here a parent in the name is a plain file, so the folders above the new file cannot be made.
  EXPECT_FALSE(fs::write_file("slot/inner.txt/x", Folder::Documents, "x"));
  EXPECT_EQ(fs::read_file("slot/inner.txt", Folder::Documents), "kept");
}

TEST_F(FsTest, WriteIntoAReadOnlyFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  ASSERT_TRUE(fs::write_file("ro/file.txt", Folder::Documents, "old"));
  // Read and execute without write: the file can still be opened, but nothing can be created or
  // renamed in its folder. The file itself stays writable, so writing it in place would succeed;
  // the refusal comes from the folder.
  stdfs::permissions(docs_ / "ro", stdfs::perms::owner_read | stdfs::perms::owner_exec);
  EXPECT_FALSE(fs::write_file("ro/file.txt", Folder::Documents, "new"));
  // Write permission has to return before TearDown, or the folder's content could not be deleted.
  stdfs::permissions(docs_ / "ro", stdfs::perms::owner_all);
  EXPECT_EQ(fs::read_file("ro/file.txt", Folder::Documents), "old");
}

TEST_F(FsTest, ListingAttributesAndRemovingATree) {
  ASSERT_TRUE(fs::write_file("b.txt", Folder::Documents, "bb"));
  ASSERT_TRUE(fs::write_file("a.txt", Folder::Documents, "aaaa"));
  ASSERT_TRUE(fs::write_file("sub/c.txt", Folder::Documents, "c"));
  ASSERT_TRUE(fs::write_file("sub/deeper/d.txt", Folder::Documents, "d"));
  ASSERT_TRUE(fs::make_dirs("empty/nested/twice", Folder::Documents));
  // Making a folder that exists already counts as success.
  ASSERT_TRUE(fs::make_dirs("empty/nested", Folder::Documents));

  // Written as b, then a, and listed in sorted order. A listing holds bare names of one level,
  // files and folders alike.
  EXPECT_EQ(fs::list("", Folder::Documents), (std::vector<std::string>{"a.txt", "b.txt", "empty", "sub"}));
  EXPECT_EQ(fs::list("sub", Folder::Documents), (std::vector<std::string>{"c.txt", "deeper"}));
  // A file and a missing folder both list as empty, so an empty list does not prove that the
  // folder exists.
  EXPECT_TRUE(fs::list("a.txt", Folder::Documents).empty());
  EXPECT_TRUE(fs::list("nowhere", Folder::Documents).empty());

  // A known time is set through the file clock, whose epoch may differ from the system clock's;
  // from_sys converts it. attributes() gives it back in seconds since the Unix epoch.
  stdfs::last_write_time(docs_ / "a.txt", stdfs::file_time_type::clock::from_sys(
                                               std::chrono::sys_seconds(std::chrono::seconds(1600000000))));
  auto file = fs::attributes("a.txt", Folder::Documents);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->is_directory);
  EXPECT_EQ(file->size, 4u);
  EXPECT_EQ(file->modification, 1600000000);
  auto dir = fs::attributes("sub", Folder::Documents);
  ASSERT_TRUE(dir);
  EXPECT_TRUE(dir->is_directory);
  EXPECT_FALSE(fs::attributes("nowhere", Folder::Documents));

  EXPECT_FALSE(fs::make_dirs("a.txt/inside", Folder::Documents));
  // Unlike an existing folder, a file standing at the name makes make_dirs fail.
  EXPECT_FALSE(fs::make_dirs("a.txt", Folder::Documents));

  // Removes the folder with all it holds, the nested "deeper" included.
  EXPECT_TRUE(fs::remove("sub", Folder::Documents));
  EXPECT_FALSE(fs::exists("sub/deeper/d.txt", Folder::Documents));
  EXPECT_FALSE(fs::exists("sub", Folder::Documents));
  EXPECT_TRUE(fs::remove("a.txt", Folder::Documents));
  // Removing what is no longer there is reported as a failure.
  EXPECT_FALSE(fs::remove("a.txt", Folder::Documents));
  EXPECT_EQ(fs::list("", Folder::Documents), (std::vector<std::string>{"b.txt", "empty"}));
}

TEST_F(FsTest, RemovingALinkKeepsItsTarget) {
  put(docs_ / "real" / "f.txt", "f");
  stdfs::create_directory_symlink("real", docs_ / "alias");
  EXPECT_TRUE(fs::remove("alias", Folder::Documents));
  EXPECT_TRUE(fs::exists("real/f.txt", Folder::Documents));
}

TEST_F(FsTest, RootsFollowTheEnvironment) {
  test_support::EnvGuard guard({"POMSI_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TMPDIR", "POMSI_ASSETS"});
  // SetUp's override would win over the environment, so it is dropped first.
  fs::set_root(Folder::Documents, {});

  setenv("POMSI_HOME", (scratch_ / "home").c_str(), 1);
  EXPECT_EQ(fs::root(Folder::Documents), scratch_ / "home" / "documents");
  EXPECT_EQ(fs::root(Folder::Caches), scratch_ / "home" / "caches");
  EXPECT_EQ(fs::root(Folder::Temporary), scratch_ / "home" / "tmp");
  // Asking for root() creates the folder, where root_path() leaves the disk alone.
  EXPECT_TRUE(stdfs::is_directory(scratch_ / "home" / "caches"));

  unsetenv("POMSI_HOME");
  setenv("XDG_DATA_HOME", (scratch_ / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (scratch_ / "cache").c_str(), 1);
  setenv("TMPDIR", (scratch_ / "t").c_str(), 1);
  // The XDG folders are shared between programs, so a "pomsi" folder is added below them; under
  // POMSI_HOME the folders have names of their own.
  EXPECT_EQ(fs::root(Folder::Documents), scratch_ / "data" / "pomsi");
  EXPECT_EQ(fs::root(Folder::Caches), scratch_ / "cache" / "pomsi");
  // The temporary folder carries the user id, for example "pomsi-1000" for user 1000, so that
  // users sharing one TMPDIR do not meet.
  EXPECT_EQ(fs::root(Folder::Temporary), scratch_ / "t" / ("pomsi-" + std::to_string(getuid())));

  setenv("POMSI_ASSETS", (scratch_ / "assets").c_str(), 1);
  EXPECT_EQ(fs::root(Folder::Resource), scratch_ / "assets");
  // The resource root is taken as given and, unlike the caches folder above, is not created.
  EXPECT_FALSE(stdfs::exists(scratch_ / "assets"));

  fs::set_root(Folder::Caches, scratch_ / "override");
  EXPECT_EQ(fs::root(Folder::Caches), scratch_ / "override");
  // With the override emptied, the value from XDG_CACHE_HOME applies again.
  fs::set_root(Folder::Caches, {});
  EXPECT_EQ(fs::root(Folder::Caches), scratch_ / "cache" / "pomsi");
}

TEST_F(FsTest, MovingAsideNeverReplacesAFileAndTakesCompanionsAlong) {
  put(docs_ / "a.db", "one");
  put(docs_ / "a.db-wal", "wal");
  put(docs_ / "kept", "earlier");
  put(docs_ / "kept-2-wal", "stray");  // its companion's name is taken, so "kept-2" is not free either
  // The suffixes name files that travel with the main one. "kept" is taken, "kept-2" is spoilt by
  // its companion, so "kept-3" is the first name free for the whole group.
  auto name = fs::move_aside("a.db", Folder::Documents, "kept", {"-wal", "-shm"});
  ASSERT_TRUE(name);
  EXPECT_EQ(*name, "kept-3");
  EXPECT_EQ(*fs::read_file("kept", Folder::Documents), "earlier");
  EXPECT_EQ(*fs::read_file("kept-2-wal", Folder::Documents), "stray");
  EXPECT_EQ(*fs::read_file("kept-3", Folder::Documents), "one");
  EXPECT_EQ(*fs::read_file("kept-3-wal", Folder::Documents), "wal");
  // There was no "a.db-shm" to start with; a missing companion does not make the move fail.
  EXPECT_FALSE(fs::exists("kept-3-shm", Folder::Documents));
  EXPECT_FALSE(fs::exists("a.db", Folder::Documents));
  EXPECT_FALSE(fs::exists("a.db-wal", Folder::Documents));

  EXPECT_FALSE(fs::move_aside("a.db", Folder::Documents, "kept"));  // nothing left to move
  EXPECT_TRUE(platform::log::contains("it is not there"));
  // The new name obeys the same rules as any other, so it cannot climb out of the folder.
  EXPECT_FALSE(fs::move_aside("kept", Folder::Documents, "../out"));
}

// A link in a file's place, wherever it leads, is told for what it is and
// moved as a link: what it leads to stays as it was.
TEST_F(FsTest, ALinkInAFilesPlaceIsToldAndMovedAsItself) {
  put(scratch_ / "elsewhere.db", "theirs");
  stdfs::create_directories(docs_ / "sub");
  put(docs_ / "sub" / "mine.db", "mine");
  // The answers have an order. "gone.db" also points outside, yet is told as leading to nothing;
  // "null.db" is no regular file, yet is told as leading outside. A link to a file inside the root
  // gives an empty text, meaning no objection.
  const struct {
    const char* name;
    stdfs::path target;
    const char* what;
  } cases[] = {
      {"out.db", scratch_ / "elsewhere.db", "a link leading outside its folder"},
      {"null.db", "/dev/null", "a link leading outside its folder"},
      {"gone.db", "/nonexistent-pomsi-folder/x.db", "a link to nothing"},
      {"sub.db", "sub", "a link to something other than a file"},
      {"in.db", "sub/mine.db", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stdfs::create_symlink(c.target, docs_ / c.name);
    EXPECT_EQ(fs::not_a_plain_file(c.name, Folder::Documents), c.what);
    auto kept = fs::move_aside(c.name, Folder::Documents, std::string(c.name) + ".aside");
    ASSERT_TRUE(kept);
    // symlink_status looks at the link itself. A plain exists() follows it, and would call a
    // dangling link absent whether or not it had been moved.
    EXPECT_TRUE(stdfs::is_symlink(stdfs::symlink_status(docs_ / *kept)));
    EXPECT_FALSE(stdfs::exists(stdfs::symlink_status(docs_ / c.name)));
  }
  EXPECT_EQ(*fs::read_file("sub/mine.db", Folder::Documents), "mine");
  // Read directly, since this file lies outside the documents root.
  std::ifstream in(scratch_ / "elsewhere.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs");
  stdfs::create_directories(docs_ / "dir.db");
  EXPECT_EQ(fs::not_a_plain_file("dir.db", Folder::Documents), "a folder");
  EXPECT_EQ(fs::not_a_plain_file("sub/mine.db", Folder::Documents), "");
  // A missing file is no objection either; the empty text does not mean that something is there.
  EXPECT_EQ(fs::not_a_plain_file("missing.db", Folder::Documents), "");
}

TEST_F(FsTest, ALockHeldElsewhereIsBusyAndReleasedWithItsHolder) {
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents), fs::Lock::Held);
  // Holds are not counted: after these two calls a single release lets the flock below succeed.
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents), fs::Lock::Held);  // this process has it already
  // Another holder: a descriptor of its own, as a second process has.
  fs::release_lock("run.lock", Folder::Documents);
  // Opened without O_CREAT, so this also needs the lock file to stay on disk after its release.
  // flock locks belong to the open file, so a second open conflicts even within one process.
  int other = ::open((docs_ / "run.lock").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents), fs::Lock::Busy);
  ::close(other);
  // Closing the descriptor gave up its lock, so no explicit unlock is needed before this.
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents), fs::Lock::Held);
  fs::release_lock("run.lock", Folder::Documents);

  // A documents folder that is a file: no lock can be had there.
  put(scratch_ / "plain", "x");
  fs::set_root(Folder::Documents, scratch_ / "plain");
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents), fs::Lock::Unavailable);
}

// Something in the lock file's place that cannot be locked is moved aside
// (said in the note) and a fresh file locked, so a second holder is still
// refused; a lock that cannot be had says why.
TEST_F(FsTest, WhatStandsInTheLocksPlaceIsMovedAsideAndAFreshLockTaken) {
  stdfs::create_directories(docs_);
  const stdfs::path lock = docs_ / "run.lock";
  // Pairs the wording expected in the note with a step that puts the obstacle in place. The two
  // dangling links differ in where they lead: one stays inside the root, the other would create
  // scratch_/outside if it were followed.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a folder", [&] { stdfs::create_directories(lock / "inside"); }},
      {"a link to nothing", [&] { stdfs::create_symlink("no/such/file", lock); }},
      {"a link to nothing", [&] { stdfs::create_symlink(scratch_ / "outside", lock); }},
      {"a link leading outside its folder", [&] {
         put(scratch_ / "theirs", "x");
         stdfs::create_symlink(scratch_ / "theirs", lock);
       }},
      {"not a plain file", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); }},
  };
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    // An ASSERT inside one of these steps ends the step alone; the loop goes on to the checks.
    make();
    std::string note;
    EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents, &note), fs::Lock::Held);
    // rfind at position 0 being 0 means "starts with". What follows "unreadable-" is left open.
    EXPECT_EQ(note.rfind(std::string("run.lock was ") + what + "; kept aside as run.lock.unreadable-", 0), 0u) << note;
    EXPECT_TRUE(stdfs::is_regular_file(stdfs::symlink_status(lock)));
    EXPECT_FALSE(stdfs::exists(scratch_ / "outside")) << "nothing is made where a link leads";
    if (stdfs::exists(scratch_ / "theirs")) {
      // Still the single byte "x": the file behind the link was neither emptied nor written to.
      EXPECT_EQ(stdfs::file_size(scratch_ / "theirs"), 1u);
    }
    // A read-only descriptor is enough for flock. The refusal shows that the lock lies on the file
    // now standing at this path, not on the thing moved aside.
    int other = ::open(lock.c_str(), O_RDONLY);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the fresh file is locked";
    ::close(other);
    fs::release_lock("run.lock", Folder::Documents);
    // Clears the path, as the next step has to create its own obstacle there.
    stdfs::remove(lock);
  }
  put(scratch_ / "plain", "x");
  fs::set_root(Folder::Documents, scratch_ / "plain");
  std::string note;
  EXPECT_EQ(fs::hold_lock("run.lock", Folder::Documents, &note), fs::Lock::Unavailable);
  EXPECT_NE(note.find("cannot create the lock file"), std::string::npos) << note;
}

}  // namespace

namespace {

// A lock file there already that this user may not open is told as one that
// cannot be opened, not as one that cannot be created. Played by a child that
// becomes an unprivileged user (root opens any file).
TEST_F(FsTest, AnExistingLockThisUserMayNotOpenIsToldSo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  stdfs::create_directories(docs_);
  put(docs_ / "run.lock", "");
  ::chmod((docs_ / "run.lock").c_str(), 0600);
  // mkdtemp makes a folder that its owner alone may enter. Without this the child would be stopped
  // at the folder and never reach the lock file, whose mode is what the test is about.
  for (const stdfs::path& p : {scratch_, docs_}) ::chmod(p.c_str(), 0755);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  // The child inherits the documents root set in SetUp. Its change of user cannot be undone, which
  // is why it happens in a process of its own and the note comes back through a pipe.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(out[0]);
    std::string note;
    // The group goes first, because after setuid the process no longer has the right to change it.
    // If any step fails nothing is sent, and the parent's checks fail on an empty note.
    if (::setgid(65534) == 0 && ::setuid(65534) == 0 &&
        fs::hold_lock("run.lock", Folder::Documents, &note) == fs::Lock::Unavailable) {
      if (::write(out[1], note.data(), note.size()) < 0) _exit(2);
    }
    // _exit skips exit handlers and the fixture's TearDown, which belong to the parent.
    _exit(0);
  }
  ::close(out[1]);
  std::string note;
  char buffer[512];
  // read() returns 0 once no write end is open, so the parent must have closed its own copy first
  // or this loop would wait for ever.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) note.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_NE(note.find("cannot open the lock file"), std::string::npos) << note;
  EXPECT_NE(note.find("Permission denied"), std::string::npos) << note;
}

}  // namespace
