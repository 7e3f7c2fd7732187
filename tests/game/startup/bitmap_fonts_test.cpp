// The bitmap-font manager as the start-up configures it: crop(width) of real
// texts and the line heights of every named font.
#include <gtest/gtest.h>

#include "game/core/languages.hpp"
#include "game/startup/main_startup.hpp"
#include "platform/bmfont/bitmap_text.hpp"
#include "platform/text/utf8.hpp"
#include "tests/support/temp_home.hpp"

namespace bmfont = platform::bmfont;
namespace utf8 = platform::text::utf8;

namespace {
class BitmapFontsTest : public ::testing::Test {
 protected:
  test_support::TempHome home{"bitmap-fonts"};
  void SetUp() override {
    bmfont::reset();
    // The start-up's own hook, as its start function calls it.
    ASSERT_TRUE(main_startup::hooks().configure_bitmap_fonts);
    main_startup::hooks().configure_bitmap_fonts();
  }
  void TearDown() override { bmfont::reset(); }
};
}  // namespace

TEST_F(BitmapFontsTest, CropKeepsWholeCharactersUntilTheirWidthsPassTheWidth) {
  struct Case {
    const char* what;
    const char* text;
    const char* font;
  } cases[] = {
      {"ASCII", "abcdefghij", "SourceSans"},
      {"accented Latin", "\xC3\xA0\xC3\xA9\xC3\xAE\xC3\xB5\xC3\xBC\xC3\xA7\xC3\xB1\xC3\x9F", "SourceSans"},
      {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",
       "japanese_48_outline"},
      {"emoji (the missing mark's width)", "ok\xF0\x9F\xA7\xB8\xF0\x9F\xA7\xB8 go", "SourceSans"},
  };
  for (const auto& c : cases) {
    bmfont::BitmapText probe(c.text, c.font, 20);
    const auto& chars = probe.chars();
    const long n = static_cast<long>(chars.size());
    ASSERT_EQ(static_cast<std::size_t>(n), utf8::length(c.text)) << c.what;
    std::vector<double> before(1, 0);  // sum of the widths of the first k characters
    for (const auto& ch : chars) before.push_back(before.back() + ch.width);
    const double total = before.back();
    struct Cut {
      const char* where;
      double width;
      std::string expected;
    } cuts[] = {
        {"inside the third", before[2] + chars[2].width / 2, utf8::sub(c.text, 1, 2) + "..."},
        {"at the end of the third", before[3], utf8::sub(c.text, 1, 3) + "..."},
        {"inside the first", chars[0].width / 2, "..."},
        {"inside the last", before[n - 1] + chars[n - 1].width / 2, utf8::sub(c.text, 1, n - 1) + "..."},
        {"at the text's width", total, c.text},
        {"past the text", total + 50, c.text},
    };
    for (const auto& cut : cuts) {
      SCOPED_TRACE(std::string(c.what) + ", " + cut.where);
      bmfont::BitmapText t(c.text, c.font, 20);
      ASSERT_TRUE(t.crop(cut.width));
      EXPECT_EQ(t.text(), cut.expected);
      EXPECT_TRUE(utf8::valid(t.text()));
    }
  }
}

TEST_F(BitmapFontsTest, LineHeightsPerFontAndTextsWithLineBreaks) {
  struct Case {
    const char* font;
    int line_height;
  } cases[] = {
      {"SourceSans", 67},         {"SourceHanSans_outline", 67}, {"chinese_48", 60},
      {"chinese_48_outline", 60}, {"japanese_48_outline", 60},   {"korean_48_outline", 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    EXPECT_EQ(bmfont::get_font(c.font)->line_height(), c.line_height);
    // At size 24 a line is half the native height; three lines are three of them.
    bmfont::BitmapText t("one\ntwo\nthree", c.font, 24);
    EXPECT_FLOAT_EQ(t.line_height(), c.line_height / 2.0f);
    EXPECT_FLOAT_EQ(t.height(), 3 * c.line_height / 2.0f);
    EXPECT_FLOAT_EQ(t.chars().back().y, 2 * c.line_height / 2.0f);
  }
  // A language's own font name that the manager does not know draws in
  // SourceSans at SourceSans's line height.
  bmfont::BitmapText t("x", "thai_48", 48);
  EXPECT_EQ(t.font(), "SourceSans");
  EXPECT_FLOAT_EQ(t.height(), 67);
  EXPECT_EQ(bmfont::encoding(), "UTF-8");
}
