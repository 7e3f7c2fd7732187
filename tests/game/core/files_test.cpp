// JSON table files and the serialisers.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "core_fixture.hpp"
#include "game/core/record.hpp"
#include "game/core/utils.hpp"
#include "tests/support/raw_file.hpp"

namespace fs = platform::fs;
using Folder = fs::Folder;

using test_support::write_raw;
using test_support::slurp;

namespace {

// Finds the copies set aside for one file name. rfind() with position 0 matches only at the start,
// so it serves as a prefix test. The names come in directory order, which is unspecified, so
// callers should rely only on their number.
std::vector<std::string> kept_aside(const std::filesystem::path& dir, const std::string& name) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().rfind(name + ".unreadable-", 0) == 0) out.push_back(e.path().filename().string());
  return out;
}

}  // namespace

TEST_F(CoreTest, SaveThenLoadGivesTheSameTable) {
  Json t = {{"n", 3}, {"f", 0.25}, {"s", "Grüße"}, {"b", false}, {"list", {1, "two", {{"x", true}}}}, {"m", {{"k", Json::array()}}}};
  ASSERT_TRUE(utils::saveTable(t, "table.json"));
  auto back = utils::loadTable("table.json");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, t);
  // Compares the bytes on disk, so added whitespace or a leading header would fail here even if
  // the table still loaded correctly.
  EXPECT_EQ(slurp(documents() / "table.json"), t.dump());  // compact, no header
  EXPECT_FALSE(utils::loadTable("never_written.json"));
}

TEST_F(CoreTest, UnreadableFileIsKeptAsideAndReported) {
  // The bytes are a std::string because the binary case contains NULs. Its length of 16 is given
  // explicitly: a string built from the bare literal would end at the first NUL, after 8 bytes.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated", "{\"coins\": 120, \"items\": [1, 2"},
      {"empty", ""},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"not utf-8", "{\"name\": \"\xff\xfe\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::log::clear();
    // The time is part of the kept copy's name. Moving the clock on gives each case a name of its
    // own, and kept_aside_name() below is asked for the same second.
    now += 10;
    write_raw(documents() / "owned.json", c.bytes);
    EXPECT_FALSE(utils::loadTable("owned.json"));
    EXPECT_FALSE(std::filesystem::exists(documents() / "owned.json"));
    std::string aside = utils::kept_aside_name("owned.json", now);
    // The copy must match byte for byte, so that whatever can still be rescued from the player's
    // file is there.
    EXPECT_EQ(slurp(documents() / aside), c.bytes);
    EXPECT_TRUE(platform::log::contains("kept aside as " + aside));
  }
  EXPECT_EQ(kept_aside(documents(), "owned.json").size(), 4u);
  // A save after that cannot touch the kept copies.
  ASSERT_TRUE(utils::saveTable({{"coins", 0}}, "owned.json"));
  EXPECT_EQ(kept_aside(documents(), "owned.json").size(), 4u);
}

TEST_F(CoreTest, UnreadableFileReportReachesAnalytics) {
  platform::plugins::analytics().clear();
  // With this flag on, the report of the failed load arrives in the analytics record as one
  // "error" entry that carries the report text in its name.
  globals().utils.firebase = true;
  write_raw(documents() / "rented.json", "{oops");
  EXPECT_FALSE(utils::loadTable("rented.json"));
  auto errors = platform::plugins::analytics().find("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].name.find("Error: unreadable file rented.json kept aside"), std::string::npos);
}

// The clock stands still between the two loads, so both copies would get the same time in their
// names. The second has to find another name instead of overwriting the first.
TEST_F(CoreTest, SameSecondKeepsBothUnreadableCopies) {
  write_raw(documents() / "a.json", "1{");
  utils::loadTable("a.json");
  write_raw(documents() / "a.json", "2{");
  utils::loadTable("a.json");
  EXPECT_EQ(kept_aside(documents(), "a.json").size(), 2u);
}

TEST_F(CoreTest, FileExistsAndDeleteTable) {
  utils::saveTable(Json::object(), "x.json");
  EXPECT_TRUE(utils::fileExists("x.json"));
  EXPECT_FALSE(utils::fileExists("y.json"));
  // The folder holds a nested file, so a delete that worked recursively would be noticed below.
  std::filesystem::create_directories(documents() / "folder" / "inner");
  write_raw(documents() / "folder" / "inner" / "keep.json", "{}");
  EXPECT_FALSE(utils::fileExists("folder"));
  utils::deleteTable("folder");  // a folder is not a table file
  EXPECT_TRUE(std::filesystem::exists(documents() / "folder" / "inner" / "keep.json"));
  utils::deleteTable("x.json");
  utils::deleteTable("x.json");  // already gone: ignored
  EXPECT_FALSE(utils::fileExists("x.json"));
  EXPECT_TRUE(utils::fileExists("core/constants.json", Folder::Resource));

  platform::log::clear();
  EXPECT_FALSE(utils::fileExists(""));
  // Besides returning false, the refused name raises an error report. The first call checks the
  // answer; the second is made once a listener is in place to catch the report.
  bool relayed = false;
  auto id = platform::input::bus().add("analytics_event", [&](const Json& ev) {
    relayed = ev["log_name"] == "errors" &&
              ev["log_params"].get<std::string>().find("Error: fileName is missing") != std::string::npos;
    return false;
  });
  utils::fileExists("");
  platform::input::bus().remove(id);
  EXPECT_TRUE(relayed);
}

TEST_F(CoreTest, ResourceFilesAreNeverMoved) {
  // mkdtemp() writes the final name over the X's, so it needs a writable array and not a string
  // literal.
  char tmpl[] = "/tmp/pomsi-res-XXXXXX";
  std::filesystem::path res = mkdtemp(tmpl);
  write_raw(res / "broken.json", "{nope");
  fs::set_root(Folder::Resource, res);
  // An unreadable resource gives no table, as a document does, but the file stays in place under
  // its own name.
  EXPECT_FALSE(utils::loadTable("broken.json", Folder::Resource));
  EXPECT_TRUE(std::filesystem::exists(res / "broken.json"));
  // The root is set for the whole process and would outlast this test, so it is replaced before
  // the directory is deleted.
  fs::set_root(Folder::Resource, {});
  std::filesystem::remove_all(res);
}

TEST_F(CoreTest, SessionFileNameComesFromTheSetting) {
  globals().session = {{"music", false}};
  utils::saveSession();
  EXPECT_EQ(record::parse(slurp(documents() / "session.dat")).value(), globals().session);
  // The name is looked up at each save: the next one goes to other.dat without any reload.
  settings::set("session_data_file", "other.dat");
  utils::saveSession();
  EXPECT_TRUE(std::filesystem::exists(documents() / "other.dat"));
}

TEST_F(CoreTest, CopyTableSharesNothing) {
  Json sub = {{"v", 1}};
  Json t = {{"a", sub}, {"b", sub}};
  Json c = utils::copy_table(t);
  // Both entries were built from the same sub-table. A change to one must reach neither its
  // sibling in the copy nor the table copied from.
  c["a"]["v"] = 2;
  EXPECT_EQ(c["b"]["v"], 1);
  EXPECT_EQ(t["a"]["v"], 1);
  EXPECT_EQ(utils::copy_table(7), 7);
}

TEST_F(CoreTest, PrintR) {
  Json t = {{"a", 1}, {"n", {{"x", "y"}}}};
  // Four lines: the entry a, the opening line of n, its entry x and the closing brace. The label
  // is repeated on each line, followed by four spaces per level. What stands between "table: " and
  // the brace is left unchecked.
  auto lines = utils::print_r_lines(t, "Session:");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Session:    [a] => 1");
  EXPECT_EQ(lines[1].rfind("Session:    [n] => table: ", 0), 0u);
  EXPECT_EQ(lines[1].back(), '{');
  EXPECT_EQ(lines[2], "Session:        [x] => y");
  EXPECT_EQ(lines[3], "Session:    }");
  // A depth of 1 prints the opening line of the nested table but neither its entries nor its
  // closing brace.
  auto limited = utils::print_r_lines(t, "", 1);
  ASSERT_EQ(limited.size(), 2u);
  EXPECT_EQ(limited[1].rfind("[n] => table: ", 0), 0u);
  // List entries are numbered from 1, so the first element shows as [1].
  EXPECT_EQ(utils::print_r_lines(Json::array({true}))[0], "[1] => true");
  EXPECT_EQ(utils::print_r_lines("plain", "P:")[0], "P:    plain");

  platform::log::clear();
  // Only print_r() depends on the debug setting; print_r_lines() returned its lines above without
  // it.
  utils::print_r(t, "Quiet:");
  EXPECT_FALSE(platform::log::contains("Quiet:"));
  settings::set("debug", true);
  utils::print_r(t, "Loud:");
  EXPECT_TRUE(platform::log::contains("Loud:    [a] => 1"));
}

TEST_F(CoreTest, TableToLiteral) {
  EXPECT_EQ(utils::table_2_literal(Json::array({true})), "{\n    [1] = true,\n}\n");
  // The third argument selects the compact form, without indentation, spaces or line breaks. The
  // comma after the last entry stays in both forms.
  EXPECT_EQ(utils::table_2_literal(Json::array({true}), "", true), "{[1]=true,}");
  EXPECT_EQ(utils::table_2_literal({{"a", {{"b", 1.5}}}}), "{\n    [\"a\"] = {\n        [\"b\"] = 1.5,\n    },\n}\n");
  EXPECT_EQ(utils::table_2_literal({{"q", "say \"hi\""}}, "", true), "{[\"q\"]=\"say \\\"hi\\\"\",}");
  EXPECT_EQ(utils::table_2_literal({{"", 1}, {"k", 2}}, "", true), "{[\"k\"]=2,}");
  // Keys are escaped like values: backslash, quote and line breaks.
  EXPECT_EQ(utils::table_2_literal({{"a\"b\\", "c\\\nd\r"}}, "", true), "{[\"a\\\"b\\\\\"]=\"c\\\\\\nd\\r\",}");
  // Numbers are written with 14 significant digits, so a value this large comes back rounded and
  // not exact.
  EXPECT_EQ(utils::table_2_literal({{"big", 123456789012345678.0}}, "", true), "{[\"big\"]=1.2345678901235e+17,}");
  platform::log::clear();
  EXPECT_EQ(utils::table_2_literal(5), "");
  EXPECT_TRUE(platform::log::contains("ERROR: not a table 5"));
}

// A writer killed at any point of a save leaves the last good table or the
// new one, never a file that reads as missing.
TEST_F(CoreTest, KilledWriterNeverLeavesABrokenTable) {
  // Builds one of two tables that differ only in their generation. The 4000 rows make a save long
  // enough for the kill to have a chance of landing inside it.
  auto content = [](int generation) {
    Json t = {{"generation", generation}, {"items", Json::array()}};
    for (int i = 0; i < 4000; ++i) t["items"].push_back({{"id", i}, {"name", "item number " + std::to_string(i)}});
    return t;
  };
  const Json first = content(0);
  ASSERT_TRUE(utils::saveTable(first, "owned.json"));
  for (int round = 0; round < 24; ++round) {
    // The pipe counts finished saves: the child sends one byte after each, and the parent waits
    // for as many as it wants.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // The child has no normal end and runs until it is killed. Should a write fail, _exit()
      // leaves without running the exit handlers and buffers inherited from the test program.
      for (int gen = 1;; ++gen) {
        utils::saveTable(content(gen % 2), "owned.json");
        char c = 1;
        if (write(fds[1], &c, 1) != 1) _exit(0);
      }
    }
    // The parent gives up its own write end. Otherwise a read would block for ever if the child
    // died early, instead of returning 0 and failing the check.
    close(fds[1]);
    // Let the child finish a varying number of saves, then kill it in the
    // middle of the next one.
    char buf;
    // round % 4 runs from 0 to 3, so the parent waits for one to four saves before it kills.
    for (int k = 0; k <= round % 4; ++k) ASSERT_EQ(read(fds[0], &buf, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that no save is still running when the table is
    // loaded, and no zombie process is left behind.
    waitpid(child, &status, 0);
    close(fds[0]);
    auto back = utils::loadTable("owned.json");
    ASSERT_TRUE(back) << "round " << round;
    // The child alternates between generations 1 and 0. Comparing with both whole tables also
    // catches a file that parses but mixes old and new content.
    EXPECT_TRUE(*back == content(0) || *back == content(1)) << "round " << round;
  }
  // A load that met a broken file would have set it aside, so an empty list confirms that it did
  // not happen in any round.
  EXPECT_TRUE(kept_aside(documents(), "owned.json").empty());
}
