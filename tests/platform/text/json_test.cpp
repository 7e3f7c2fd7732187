/*
 * Checks the JSON parser's limits on depth, size and form, then the file reader built around the
 * same rules. The parser returns an empty optional for refused text. The file reader also reports
 * whether the file was there, and for an unusable one where it was moved and why.
 */
#include "platform/text/json.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log/log.hpp"
#include "platform/text/json_file.hpp"

namespace {

using platform::text::kMaxJsonDepth;
using platform::text::parse_json;

std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

TEST(JsonParse, NestingUpToTheLimitParsesAndDeeperIsRefused) {
  EXPECT_TRUE(parse_json(nested(kMaxJsonDepth)));
  EXPECT_FALSE(parse_json(nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(parse_json(nested(100000)));
  // Objects count as levels like arrays.
  std::string objects;
  // The loop runs up to and including the limit, which builds one object too many.
  for (int i = 0; i <= kMaxJsonDepth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(kMaxJsonDepth + 1, '}');
  EXPECT_FALSE(parse_json(objects));
  // Cutting the 5 characters of the first {"a": and the final brace removes one level, so the same
  // text now sits exactly at the limit.
  EXPECT_TRUE(parse_json(objects.substr(5, objects.size() - 6)));
}

TEST(JsonParse, BracketsInsideStringsAreText) {
  std::string text = "{\"a\":\"" + nested(1000) + "\\\"[[[\",\"b\":[1]}";
  auto j = parse_json(text);
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["b"][0], 1);
  // 2000 brackets, one unescaped quote and three more brackets make 2004 characters. None of them
  // counts towards the depth.
  EXPECT_EQ((*j)["a"].get<std::string>().size(), 2004u);
}

TEST(JsonParse, AnythingButOneWholeValueIsRefused) {
  for (const char* text : {"", "{", "{\"a\":1} x", "[1,]", "nul"}) EXPECT_FALSE(parse_json(text)) << text;
  EXPECT_EQ(*parse_json(" 7 "), 7);
}

TEST(JsonParse, TextPastTheSizeLimitIsRefused) {
  // The two quotes bring the text to exactly the limit, so a single trailing space is enough to
  // have it refused.
  const std::string big = "\"" + std::string(platform::text::kMaxJsonBytes - 2, 'x') + "\"";
  EXPECT_TRUE(parse_json(big));
  EXPECT_FALSE(parse_json(big + " "));
}

// One rule for every JSON file in the player's folders: a file that is too
// large, not JSON or of the wrong shape moves aside whole, with one line, and
// the caller gets nothing; a missing file is no fault.
TEST(JsonFile, AnUnusableFileIsKeptAsideByNameWithOneLine) {
  namespace fs = platform::fs;
  using platform::text::JsonShape;
  // The process id keeps runs at the same time apart, and the removal clears what an earlier run
  // with the same id may have left.
  const auto dir = std::filesystem::temp_directory_path() / ("pomsi-json-file-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  fs::set_root(fs::Folder::Documents, dir);
  struct Case {
    const char* what;
    std::string bytes;
    JsonShape shape;
    const char* reason;  // "" when the file is read
  } cases[] = {
      {"an object", R"({"a": 1})", JsonShape::Object, ""},
      {"any value", "[1]", JsonShape::Any, ""},
      {"a list for an object", "[1]", JsonShape::Object, "not an object"},
      {"an object for a list", "{}", JsonShape::Array, "not a list"},
      {"truncated", R"({"a": )", JsonShape::Any, "not JSON"},
      {"too deep", nested(100000), JsonShape::Any, "nested deeper"},
      {"too large", "[" + std::string(platform::text::kMaxJsonFileBytes, ' ') + "]", JsonShape::Any, "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::log::clear();
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the reader opens the file.
    std::ofstream(dir / "f.json", std::ios::binary) << c.bytes;
    auto file = platform::text::read_json_file("f.json", fs::Folder::Documents, c.shape, "TEST", 1234);
    EXPECT_TRUE(file.present);
    const bool read = std::string(c.reason).empty();
    EXPECT_EQ(file.value.has_value(), read);
    EXPECT_EQ(std::filesystem::exists(dir / "f.json"), read);
    int lines = 0;
    // Each line naming the file adds 1, so a second message about the same fault would fail the
    // test just as silence would.
    for (const auto& l : platform::log::recent()) lines += l.find("f.json") != std::string::npos;
    EXPECT_EQ(lines, read ? 0 : 1);
    if (read) continue;
    // rfind with position 0 tests for a prefix, which leaves room for an ending after the number
    // passed to the reader.
    EXPECT_EQ(file.aside.rfind("f.json.unreadable-1234", 0), 0u) << file.aside;
    EXPECT_NE(file.message.find(c.reason), std::string::npos) << file.message;
    std::ifstream in(dir / file.aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << "kept byte for byte";
    // The kept copy goes away so that the next case starts without a file of that name.
    std::filesystem::remove(dir / file.aside);
  }
  std::filesystem::remove(dir / "f.json");
  auto missing = platform::text::read_json_file("f.json", fs::Folder::Documents, JsonShape::Any, "TEST", 1);
  EXPECT_FALSE(missing.present);
  EXPECT_FALSE(missing.value);
  // The root is reset before its folder is deleted, so Documents does not keep pointing at a
  // directory that is gone.
  fs::set_root(fs::Folder::Documents, {});
  std::filesystem::remove_all(dir);
}

}  // namespace
