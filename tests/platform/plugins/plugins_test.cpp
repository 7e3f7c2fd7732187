// The analytics sink and the remote-value stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "platform/plugins/analytics.hpp"
#include "platform/plugins/remote_config.hpp"
#include "platform/plugins/stand_in.hpp"

namespace fs = platform::fs;
using Json = nlohmann::json;

// The analytics sink and the remote config are reached through functions that hand back shared
// objects, so what one test leaves would show in the next. SetUp clears both and points Documents
// at a fresh directory, which makes file contents and record counts start from nothing.
class PluginsTest : public ::testing::Test {
 protected:
  std::filesystem::path home;
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/pomsi-plugins-XXXXXX";
    home = mkdtemp(tmpl);
    fs::set_root(fs::Folder::Documents, home);
    platform::log::set_echo(false);
    platform::plugins::analytics().clear();
    platform::plugins::remote_config().reset();
  }
  void TearDown() override {
    platform::plugins::remote_config().reset();
    std::filesystem::remove_all(home);
  }
  // The temporary stream closes at the end of the statement, so the bytes can be read back by the
  // next one. Binary mode stores them unchanged.
  void write(const std::string& name, const std::string& bytes) { std::ofstream(home / name, std::ios::binary) << bytes; }
};

TEST_F(PluginsTest, SinkWritesEveryRecordThroughAsAJsonLine) {
  auto& sink = platform::plugins::analytics();
  sink.firebase_init(true);
  sink.firebase_log_event("level_up", {{"level", 3}});
  sink.firebase_log_event_typed("ad_impression", {{"value", {{"value", "0.1"}, {"kind", "double"}}}});
  sink.firebase_log_error("Error: x\nline");
  sink.ga_screen("home_kitchen");
  sink.gameanalytics_init("key", "the-secret", "1.165", {{"debug", false}});
  // The two init calls leave records as well, which is how six calls make six.
  ASSERT_EQ(sink.records().size(), 6u);
  EXPECT_EQ(sink.find("event")[0].params["level"], 3);
  // Nothing closes or flushes the sink first: a record has to be readable in the file once its
  // call returns.
  std::ifstream in(home / "analytics.jsonl");
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2]["op"], "typed_event");
  // The line break inside the message must be escaped in the file. Written raw, it would split the
  // record in two and the parse above would throw.
  EXPECT_EQ(lines[3]["name"], "Error: x\nline");
  EXPECT_EQ(lines[4]["service"], "google_analytics");
  // The raw text is searched, not a parsed field, so the secret may not turn up under any key. The
  // first stream has already run to its end, hence a second one.
  std::ifstream again(home / "analytics.jsonl");
  std::string all((std::istreambuf_iterator<char>(again)), {});
  EXPECT_EQ(all.find("the-secret"), std::string::npos);
}

TEST_F(PluginsTest, ALongRunKeepsOnlyARecentWindowInMemoryAndEveryRecordInTheFile) {
  auto& sink = platform::plugins::analytics();
  // Five windows and three more, so the window wraps several times and ends off a multiple of its
  // size. Were kRecent 100, n would be 503 and the window would hold 403 to 502.
  const std::size_t n = 5 * platform::plugins::AnalyticsSink::kRecent + 3;
  for (std::size_t i = 0; i < n; ++i) sink.firebase_log_event("tick", {{"i", i}});
  EXPECT_EQ(sink.total(), n);
  ASSERT_EQ(sink.records().size(), platform::plugins::AnalyticsSink::kRecent);
  EXPECT_EQ(sink.records().front().params["i"], n - platform::plugins::AnalyticsSink::kRecent);
  EXPECT_EQ(sink.records().back().params["i"], n - 1);
  std::ifstream in(home / "analytics.jsonl");
  std::size_t lines = 0;
  // The counter doubles as the expected value, so a lost, repeated or swapped line fails here, not
  // just a wrong total.
  for (std::string line; std::getline(in, line);) EXPECT_EQ(Json::parse(line)["params"]["i"], lines++);
  EXPECT_EQ(lines, n);
}

// A journal left far past its bound (a long history, or a file grown by an
// older build) is cut at the next line written: the newest lines stay, whole
// and in order, under the bound.
TEST_F(PluginsTest, AJournalPastItsBoundKeepsItsNewestLines) {
  const std::pair<const char*, std::function<void()>> journals[] = {
      {"analytics.jsonl", [] { platform::plugins::analytics().firebase_log_event("tick", {{"i", -1}}); }},
      {"plugin_calls.jsonl", [] { platform::plugins::append_json_line("plugin_calls.jsonl", {{"params", {{"i", -1}}}}); }},
  };
  for (const auto& [name, append] : journals) {
    SCOPED_TRACE(name);
    std::string old;
    // Old lines count up from 0 until they pass 3 MiB (3,145,728 bytes). The appended ones carry
    // -1, which tells them apart.
    for (int i = 0; old.size() < (3u << 20); ++i) old += Json{{"params", {{"i", i}}}}.dump() + "\n";
    write(name, old);
    append();
    append();
    EXPECT_LE(std::filesystem::file_size(home / name), platform::plugins::kMaxJournalBytes);
    std::ifstream in(home / name);
    std::vector<int> kept;
    for (std::string line; std::getline(in, line);) kept.push_back(Json::parse(line)["params"]["i"]);
    ASSERT_GT(kept.size(), 1000u);
    ASSERT_EQ(kept[kept.size() - 1], -1);
    ASSERT_EQ(kept[kept.size() - 2], -1);
    // Stops before the two -1 lines: with five lines kept, k takes 1 and 2. A gap in the old
    // numbers would mean the cut dropped something from the middle.
    for (std::size_t k = 1; k + 2 < kept.size(); ++k) ASSERT_EQ(kept[k], kept[k - 1] + 1);
    EXPECT_GT(kept[0], 1000) << "the oldest lines went";
  }
}

TEST_F(PluginsTest, ASinkThatCannotWriteItsFileSaysSoOnceAndKeepsTheWindow) {
  // A directory under the journal's name makes opening it for append fail, and its child keeps a
  // plain remove from clearing the way.
  std::filesystem::create_directories(home / "analytics.jsonl" / "in_the_way");
  platform::log::clear();
  auto& sink = platform::plugins::analytics();
  for (int i = 0; i < 3; ++i) sink.ga_screen("home_kitchen");
  EXPECT_EQ(sink.records().size(), 3u);
  int warnings = 0;
  for (const auto& l : platform::log::recent()) warnings += l.find("could not append to analytics.jsonl") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(PluginsTest, RemoteConfigAnswersFromItsFile) {
  auto& rc = platform::plugins::remote_config();
  std::string result;
  rc.init();  // no file: unavailable
  // The callback must run before fetch returns, since the result is read on the next line.
  rc.fetch([&](const std::string& r) { result = r; });
  EXPECT_EQ(result, "failed");
  EXPECT_FALSE(rc.get_value("a", "string"));

  // Text that does not parse and valid JSON that is not an object, like the array, end the same
  // way as a missing file.
  for (const char* bad : {"not json", "[1,2]", "", "\x89PNG"}) {
    rc.reset();
    write("remote_config.json", bad);
    rc.init();
    rc.fetch([&](const std::string& r) { result = r; });
    EXPECT_EQ(result, "failed") << bad;
  }

  rc.reset();
  write("remote_config.json", R"({"s":"{\"a\":1}","n":"12","f":"2.5","t":"true","x":"abc","b":true,"num":7})");
  rc.init();
  rc.fetch([&](const std::string& r) { result = r; });
  EXPECT_EQ(result, "success");
  // Conversion is lenient: "2.5" read as an integer is cut to 2, and "abc" gives 0, 0.0 or false
  // instead of no value. Native JSON values also convert, so 7 reads as the string "7".
  struct Case {
    const char* key;
    const char* kind;
    Json expected;
  } cases[] = {
      {"s", "string", "{\"a\":1}"}, {"n", "integer", 12}, {"f", "double", 2.5}, {"f", "integer", 2},
      {"x", "integer", 0},          {"x", "double", 0.0}, {"t", "boolean", true}, {"x", "boolean", false},
      {"b", "string", "true"},      {"num", "string", "7"}, {"n", "boolean", false},
  };
  for (const auto& c : cases) {
    auto v = rc.get_value(c.key, c.kind);
    ASSERT_TRUE(v) << c.key << " " << c.kind;
    EXPECT_EQ(*v, c.expected) << c.key << " " << c.kind;
  }
  // An absent key or an unknown kind gives no value at all, unlike text that fails to convert.
  EXPECT_FALSE(rc.get_value("missing", "string"));
  EXPECT_FALSE(rc.get_value("n", "date"));
}

TEST_F(PluginsTest, FetchBeforeInitFails) {
  auto& rc = platform::plugins::remote_config();
  rc.set_values({{"a", "1"}});
  std::string result;
  rc.fetch([&](const std::string& r) { result = r; });
  EXPECT_EQ(result, "failed");
  // This home holds no remote_config.json, yet init must not wipe the values already set; they are
  // what lets the next fetch succeed.
  rc.init();  // values set directly stay
  rc.fetch([&](const std::string& r) { result = r; });
  EXPECT_EQ(result, "success");
}
