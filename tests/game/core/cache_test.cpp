// The cache folder: paths, tables, clean-up of old files and the documents
// migration steps.
#include <sys/time.h>

#include <fstream>

#include "core_fixture.hpp"
#include "game/core/lib_cache.hpp"

namespace {

// Creates a file of a given age, with its parent folders. The stream is a temporary that closes at
// the end of its statement, so the write is finished before utimes sets the access and
// modification times.
void file(const std::filesystem::path& p, std::int64_t mtime) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p) << "x";
  struct timeval tv[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
  utimes(p.c_str(), tv);
}

}  // namespace

TEST_F(CoreTest, CacheTablesAndFolders) {
  auto caches = home / "caches";
  EXPECT_TRUE(lib_cache::save_table({{"a", 1}}, "xpcache/templates/t.json"));
  EXPECT_TRUE(std::filesystem::is_directory(caches / "xpcache" / "templates"));
  EXPECT_EQ(lib_cache::load_table("xpcache/templates/t.json").value(), (Json{{"a", 1}}));
  EXPECT_FALSE(lib_cache::load_table("xpcache/none.json"));
  // A doubled or trailing slash is accepted.
  EXPECT_TRUE(lib_cache::ensure_dir("promo//icons/"));
  EXPECT_TRUE(std::filesystem::is_directory(caches / "promo" / "icons"));
  // The folder exists, but only a regular file counts here.
  EXPECT_FALSE(lib_cache::file_exists("promo/"));
  EXPECT_TRUE(lib_cache::file_exists("xpcache/templates/t.json"));
  EXPECT_EQ(lib_cache::path_for().value(), caches.string());
  // Paths never leave the base folder.
  EXPECT_FALSE(lib_cache::path_for("../documents/session.dat"));
  EXPECT_FALSE(lib_cache::save_table({}, "/etc/x.json"));
  // An empty path would mean the whole caches folder, so it is refused.
  EXPECT_FALSE(lib_cache::remove_tree(""));
  EXPECT_TRUE(std::filesystem::exists(caches / "xpcache"));
}

TEST_F(CoreTest, CleanupTree) {
  auto c = home / "caches" / "xpcache";
  // The ages sit on either side of the default limit: 31 days is removed, one day is kept.
  std::int64_t old = now - 31 * 86400, fresh = now - 86400;
  file(c / "old.png", old);
  file(c / "new.png", fresh);
  file(c / "gone" / "a.png", old);
  file(c / "gone" / "deeper" / "b.png", old);
  file(c / "kept" / "c.png", old);
  file(c / "kept" / "d.png", fresh);
  std::filesystem::create_directories(c / "empty");
  // The count is of files: old.png, a.png, b.png and c.png. The folders gone, deeper and empty
  // vanish as well but are not counted, and kept stays because d.png is still in it.
  EXPECT_EQ(lib_cache::cleanup("xpcache/"), 4);
  EXPECT_FALSE(std::filesystem::exists(c / "old.png"));
  EXPECT_TRUE(std::filesystem::exists(c / "new.png"));
  EXPECT_FALSE(std::filesystem::exists(c / "gone"));
  EXPECT_FALSE(std::filesystem::exists(c / "empty"));
  EXPECT_FALSE(std::filesystem::exists(c / "kept" / "c.png"));
  EXPECT_TRUE(std::filesystem::exists(c / "kept" / "d.png"));

  // Once per run for each folder and base.
  file(c / "old2.png", old);
  EXPECT_EQ(lib_cache::cleanup("xpcache/"), 0);
  EXPECT_TRUE(std::filesystem::exists(c / "old2.png"));
  // The reset also forgets which folders were cleaned; otherwise the next call would return 0
  // again. The clock has to be set anew after it.
  reset_globals();  // a new run
  globals().now_seconds = [this] { return now; };
  // Days 0: everything before the present second; the folder itself stays.
  EXPECT_EQ(lib_cache::cleanup("xpcache/", 0), 3);
  EXPECT_TRUE(std::filesystem::is_directory(c));
  EXPECT_TRUE(std::filesystem::is_empty(c));
}

TEST_F(CoreTest, DocumentsMigrationSteps) {
  auto d = documents();
  // The files are brand new, so these removals do not depend on age as cleanup does.
  file(d / "xpcache" / "a.png", now);
  file(d / "promo" / "p1" / "x.png", now);
  file(d / "promo" / "list.json", now);
  file(d / "icon_1.png", now);
  file(d / "session.dat", now);
  lib_cache::remove_documents_dir("xpcache/");
  EXPECT_FALSE(std::filesystem::exists(d / "xpcache"));
  // Takes the folders inside promo but leaves its loose files.
  lib_cache::remove_documents_subdirs("promo/");
  EXPECT_FALSE(std::filesystem::exists(d / "promo" / "p1"));
  EXPECT_TRUE(std::filesystem::exists(d / "promo" / "list.json"));
  // Of this list only icon_1.png is removed. The empty text, the number, the missing name and the
  // path out of the folder must pass without an exception, and promo stays because it is a folder.
  lib_cache::remove_documents_files({"icon_1.png", "", "promo", 5, "missing.png", "../caches/x"});
  EXPECT_FALSE(std::filesystem::exists(d / "icon_1.png"));
  EXPECT_TRUE(std::filesystem::exists(d / "promo"));
  // An empty path never names the documents folder itself.
  lib_cache::remove_documents_dir("");
  lib_cache::remove_documents_subdirs("");
  EXPECT_TRUE(std::filesystem::exists(d / "session.dat"));
  EXPECT_EQ(lib_cache::cleanup("", 0, lib_cache::Folder::Documents), 0);
  EXPECT_TRUE(std::filesystem::exists(d / "session.dat"));
}
