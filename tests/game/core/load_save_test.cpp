// Key-value data files and split.
#include <fstream>

#include "core_fixture.hpp"
#include "game/core/load_save.hpp"
#include "game/core/utils.hpp"
#include "tests/support/raw_file.hpp"

using test_support::write_raw;
using test_support::slurp;

// Checks the text form in which small maps are kept: records of key<=>value closed by ~, with a
// colon joining an outer and an inner key. split is tried by itself, decode on text in memory, and
// Save and Load on real files under documents(). Save refuses a map whose text would not read back
// the same, while decode takes what it can from odd text. A missing or binary file makes Load
// return nothing, but an empty file is an empty map.
TEST(Split, Cases) {
  struct Case {
    const char* text;
    const char* sep;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a~b~", "~", {"a", "b"}},
      {"~a~~b", "~", {"a", "", "b"}},
      {"abc", "~", {"abc"}},
      {"", "~", {}},
      {"~", "~", {}},
      {"k<=>v", "<=>", {"k", "v"}},
      {"one two  three", " ", {"one", "two", "", "three"}},
      {"a_b-c", "_", {"a", "b-c"}},
  };
  // A separator at either end makes no empty piece, but two in a row inside the text do: "~a~~b"
  // gives "a", "" and "b", and "~" alone gives no pieces.
  for (const auto& c : cases) EXPECT_EQ(split(c.text, c.sep), c.pieces) << c.text;
  EXPECT_EQ(split("x y"), (std::vector<std::string>{"x", "y"}));
}

TEST_F(CoreTest, KeyValueRecords) {
  ASSERT_TRUE(load_save::Save({{"rate_dialog_choice", 1}, {"rate_dialog_first_show_date", 1700000000}}, "options.data"));
  EXPECT_EQ(slurp(documents() / "options.data"), "rate_dialog_choice<=>1~rate_dialog_first_show_date<=>1700000000~");
  auto back = load_save::Load("options.data");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["rate_dialog_choice"], 1);
  EXPECT_EQ((*back)["rate_dialog_first_show_date"], 1700000000);

  load_save::Save({{"a", {{"b", true}}}}, "nested.data");
  EXPECT_EQ(slurp(documents() / "nested.data"), "a:b<=>true~");
  EXPECT_EQ(load_save::Load("nested.data").value(), (Json{{"a", {{"b", true}}}}));

  load_save::Save({{"f", 0.1 + 0.2}, {"t", "plain text"}}, "num.data");
  // The sum is 0.30000000000000004 as a double, so the expected 0.3 shows that numbers are written
  // with fewer digits than full precision.
  EXPECT_EQ(slurp(documents() / "num.data"), "f<=>0.3~t<=>plain text~");

  // An absent value leaves no record, so nothing reads back as the text "nil".
  load_save::Save({{"gone", nullptr}, {"o", {{"i", nullptr}, {"j", 2}}}}, "absent.data");
  EXPECT_EQ(slurp(documents() / "absent.data"), "o:j<=>2~");
  EXPECT_EQ(load_save::Load("absent.data").value(), (Json{{"o", {{"j", 2}}}}));

  platform::log::clear();
  EXPECT_FALSE(load_save::Load("missing.data"));
  EXPECT_TRUE(platform::log::contains("No data to load yet."));
}

TEST_F(CoreTest, SaveRefusesTextThatWouldReadBackAsOtherRecords) {
  ASSERT_TRUE(load_save::Save({{"kept", 1}}, "options.data"));
  // Every case is measured against this snapshot, so a refused Save must leave the earlier file
  // byte for byte as it was.
  const std::string before = slurp(documents() / "options.data");
  const Json bad[] = {
      {{"a~b<=>c", 1}},           // would read back as two other keys
      {{"k", "x~y"}},
      {{"k", "a<=>b"}},
      {{"k", "https://x.test"}},  // ":" in a value
      {{"o:p", 1}},
      {{"o", {{"i~", 1}}}},
      {{"o", {{"i", "v:w"}}}},
      {{"o", {{"i", {{"deeper", 1}}}}}},  // a map inside a map writes its JSON text, ":" and all
  };
  for (const auto& map : bad) {
    platform::log::clear();
    EXPECT_FALSE(load_save::Save(map, "options.data")) << map.dump();
    EXPECT_TRUE(platform::log::contains("not written")) << map.dump();
    EXPECT_EQ(slurp(documents() / "options.data"), before) << map.dump();
  }
}

TEST(KeyValue, ValueAndKeyReading) {
  struct Case {
    std::string text;
    Json expected;
  } cases[] = {
      {"v<=>007~", {{"v", 7}}},
      {"v<=>true~", {{"v", true}}},
      {"v<=>false~", {{"v", false}}},
      {"v<=>yes~", {{"v", "yes"}}},
      {"v<=> -1.5e2 ~", {{"v", -150}}},
      {"v<=>0x1F~", {{"v", 31}}},
      {"v<=>inf~", {{"v", "inf"}}},
      {"v<=>nan~", {{"v", "nan"}}},
      {"v<=>1.10~", {{"v", 1.1}}},
      {"3<=>x~", {{"3", "x"}}},
      {"03<=>x~", {{"3", "x"}}},
      {"k~", Json::object()},            // no value: no entry
      {"k<=>~", Json::object()},         // empty value reads as missing
      {"a<=>1~a<=>2~", {{"a", 2}}},      // the later record wins
      {"~~a<=>1~~", {{"a", 1}}},         // empty records are skipped
      {"url<=>https://x.test/a~", {{"url", "https://x.test/a"}}},  // ":" in a value is not nesting
      {"o:i<=>1~o:j<=>x~p<=>2~", {{"o", {{"i", 1}, {"j", "x"}}}, {"p", 2}}},
      {"o<=>1~o:i<=>2~", {{"o", {{"i", 2}}}}},
      {"o:i<=>~", {{"o", Json::object()}}},  // a nested record makes its map, entry or not
      {"o:i~", {{"o", Json::object()}}},
      {"o:i<=>1~o:j<=>~", {{"o", {{"i", 1}}}}},
      {std::string("\x00\x01garbage", 9), Json::object()},
  };
  // Reading is looser than writing: a colon in a value is accepted here although Save refuses it.
  // Numbers are read in several spellings, so 007 gives 7 and 0x1F gives 31, while inf and nan
  // stay text.
  for (const auto& c : cases) EXPECT_EQ(load_save::decode(c.text), c.expected) << c.text;
  // The length is given because the text holds a NUL. Its 14 bytes stop just before the last ~, so
  // the final record is also read without its closing mark, and the unreadable record in the
  // middle is skipped.
  EXPECT_EQ(load_save::decode(std::string("a<=>1~\0\xff~b<=>2~", 14)), (Json{{"a", 1}, {"b", 2}}));
}

TEST_F(CoreTest, KeyValueFileOfAnotherShapeLoadsWhatItCan) {
  write_raw(documents() / "crossPromo.data", "v<=>3~~broken~x:<=>1~");
  auto back = load_save::Load("crossPromo.data");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["v"], 3);
  EXPECT_EQ((*back)["x"], (Json{{"", 1}}));
}

TEST_F(CoreTest, BinaryKeyValueFileIsKeptAside) {
  // Text that looks like a record follows the binary start, yet Load must turn down the whole file
  // and not pick that part out. The count of 30 takes in the literal's closing NUL.
  std::string junk("\x89PNG\0\0rate_dialog_choice<=>2~", 30);
  write_raw(documents() / "options.data", junk);
  EXPECT_FALSE(load_save::Load("options.data"));
  auto aside = documents() / utils::kept_aside_name("options.data", now);
  EXPECT_EQ(slurp(aside), junk);
  EXPECT_FALSE(std::filesystem::exists(documents() / "options.data"));
  // An empty file is a valid empty map.
  write_raw(documents() / "empty.data", "");
  EXPECT_EQ(load_save::Load("empty.data").value(), Json::object());
}
