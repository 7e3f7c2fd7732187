/*
 * Checks the CSV reader from separator detection through quoting to uneven rows and errors. A
 * table comes back with its separator, its header and its rows as maps from column name to cell,
 * and an unmatched quote gives no table at all. Uneven rows and errors are also checked through
 * the log.
 */
#include "platform/text/csv.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"

namespace {

using platform::text::read_csv;
using Row = std::map<std::string, std::string>;

TEST(Csv, ReadsRowsByHeaderWithEachSeparator) {
  struct Case {
    const char* text;
    char separator;
  };
  // Besides the separators, the cases vary the line ends, leave out the final line break, and add
  // a byte order mark, blank lines and padded cells. All must give the same table.
  const Case cases[] = {
      {"id,note,name\n1,,anim_idle\n2,happy one,anim_jump\n", ','},
      {"id\tnote\tname\n1\t\tanim_idle\n2\thappy one\tanim_jump\n", '\t'},
      {"id|note|name\r\n1||anim_idle\r\n2|happy one|anim_jump", '|'},
      {"\xEF\xBB\xBFid,note,name\n\n1,,anim_idle\n   \n2,  happy one ,anim_jump\n\n", ','},
  };
  for (const Case& c : cases) {
    auto table = read_csv(c.text);
    ASSERT_TRUE(table) << c.text;
    EXPECT_EQ(table->separator, c.separator);
    EXPECT_EQ(table->header, (std::vector<std::string>{"id", "note", "name"}));
    ASSERT_EQ(table->rows.size(), 2u) << c.text;
    EXPECT_EQ(table->rows[0], (Row{{"id", "1"}, {"note", ""}, {"name", "anim_idle"}}));
    EXPECT_EQ(table->rows[1], (Row{{"id", "2"}, {"note", "happy one"}, {"name", "anim_jump"}}));
  }
}

TEST(Csv, QuotedCellsHoldSeparatorsQuotesAndLineBreaks) {
  // Spaces around the quotes are dropped and those inside are kept. A CRLF within a quoted cell is
  // read as a single "\n".
  const char* text =
      "name,text\r\n"
      "a,\"one, two\"\r\n"
      "b,\"she said \"\"hi\"\"\"\r\n"
      "c,\"first\r\nsecond\"\r\n"
      "d,  \"  padded  \"  \r\n"
      "e,\"\"\r\n";
  auto table = read_csv(text);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), 5u);
  EXPECT_EQ(table->rows[0].at("text"), "one, two");
  EXPECT_EQ(table->rows[1].at("text"), "she said \"hi\"");
  EXPECT_EQ(table->rows[2].at("text"), "first\nsecond");
  EXPECT_EQ(table->rows[3].at("text"), "  padded  ");
  EXPECT_EQ(table->rows[4].at("text"), "");
}

TEST(Csv, DetectionLooksAtSeveralRecordsAndIgnoresQuotedText) {
  // The header alone has as many commas as bars; the rows decide.
  auto bars = read_csv("a,b|c,d\n1|2\n3|4\n");
  ASSERT_TRUE(bars);
  EXPECT_EQ(bars->separator, '|');
  EXPECT_EQ(bars->header, (std::vector<std::string>{"a,b", "c,d"}));

  auto tabs = read_csv("name\tnote\nx\t\"a, b, c, d\"\n");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->separator, '\t');
  EXPECT_EQ(tabs->rows[0].at("note"), "a, b, c, d");

  // A given separator skips detection, so the commas stay inside the cells and the column name.
  auto given = read_csv("a,b|c\n1,2|3\n", '|');
  ASSERT_TRUE(given);
  EXPECT_EQ(given->rows[0].at("c"), "3");
  EXPECT_EQ(given->rows[0].at("a,b"), "1,2");
}

TEST(Csv, ShortAndLongRows) {
  platform::log::clear();
  // A separator of 0 asks for detection, and the last argument names the text in messages. Short
  // rows are filled with empty cells; the surplus fourth cell is dropped and logged.
  auto table = read_csv("a,b,c\n1\n1,2,3,4\n", 0, "t.csv");
  ASSERT_TRUE(table);
  ASSERT_EQ(table->rows.size(), 2u);
  EXPECT_EQ(table->rows[0], (Row{{"a", "1"}, {"b", ""}, {"c", ""}}));
  EXPECT_EQ(table->rows[1], (Row{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_TRUE(platform::log::contains("t.csv: record at line 3 has 4 cells for 3 columns"));

  auto header_only = read_csv("a,b\n");
  ASSERT_TRUE(header_only);
  EXPECT_TRUE(header_only->rows.empty());
  auto nothing = read_csv("");
  ASSERT_TRUE(nothing);
  EXPECT_TRUE(nothing->header.empty());
}

TEST(Csv, UnmatchedQuoteIsAnErrorNamingWhereItOpened) {
  platform::log::clear();
  EXPECT_FALSE(read_csv("id,name\n1,ok\n2,\"never closed\n3,x\n", 0, "_import/def_animations.csv"));
  // Line and column count from 1, header included: "2" and "," come before the quote, which is
  // column 3.
  EXPECT_TRUE(platform::log::contains("unmatched quote in _import/def_animations.csv at line 3, column 3"));
}

}  // namespace
