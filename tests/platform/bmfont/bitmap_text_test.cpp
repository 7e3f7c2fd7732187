/*
 * Exercises bitmap texts and the fonts behind them without a renderer. Texts are built, then their
 * measures, the place of single characters and the vertices a DrawList makes of them are read
 * back. Later tests work on the fonts themselves: glyphs added on demand, the atlas files under
 * bmfonts/ in the Caches folder, and pages that drop their pixels. Loaded fonts, configuration,
 * the missing-glyph flag and the log are shared by the whole process, so the fixture resets fonts
 * and log, and tests clear the flag before they rely on it. Times passed to flush_caches are frame
 * times in milliseconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/bmfont/bitmap_text.hpp"
#include "platform/display/draw_list.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/texture_pixels.hpp"
#include "platform/fs/fs.hpp"
#include "platform/log/log.hpp"
#include "tests/support/temp_home.hpp"

using namespace platform;
using bmfont::BitmapText;

namespace {

// Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the needle twice
// still counts once. It serves the tests where a message must come exactly once, which
// log::contains cannot tell.
int count_lines(const std::string& needle) {
  int n = 0;
  for (const auto& l : log::recent()) n += l.find(needle) != std::string::npos;
  return n;
}

class BitmapTextTest : public ::testing::Test {
 protected:
  // As a member it exists before SetUp runs and is destroyed only after TearDown has reset the
  // fonts.
  test_support::TempHome home{"bmfont"};
  void SetUp() override {
    // Several tests start from unconfigured fonts and the default line height, so what an earlier
    // test configured or loaded must not carry over.
    bmfont::reset();
    log::clear();
  }
  void TearDown() override { bmfont::reset(); }
};

}  // namespace

TEST_F(BitmapTextTest, TwentyCharactersDrawAsOneBatchOfTwentyQuads) {
  BitmapText t("Twenty characters ok", "SourceSans", 16);
  // Spaces count as characters but give no quad: 18 letters and 2 spaces make 20 characters and 18
  // * 6 = 108 indices.
  ASSERT_EQ(t.num_chars(), 20u);
  display::DrawList list;
  list.build(t);
  ASSERT_EQ(list.batches.size(), 1u);
  // Spaces draw nothing.
  EXPECT_EQ(list.batches[0].count, 6u * 18);
  EXPECT_EQ(list.batches[0].texture, bmfont::get_font("SourceSans")->page(0));
  // An effect on the text keeps it one batch.
  t.set_effect("filter.grayscale");
  // Emptied first, so that the batch count below covers the second build alone.
  list.clear();
  list.build(t);
  EXPECT_EQ(list.batches.size(), 1u);
}

TEST_F(BitmapTextTest, MeasuresByAdvancesAndLines) {
  // Size 48 is the fonts' native size: the line height comes out unscaled here, and halved for the
  // text at 24 below.
  BitmapText one("Abc", "SourceSans", 48);
  float sum = 0;
  for (const auto& c : one.chars()) sum += c.width;
  EXPECT_FLOAT_EQ(one.width(), sum);
  EXPECT_FLOAT_EQ(one.height(), static_cast<float>(bmfont::kDefaultLineHeight));
  // Half the size, half the width; line breaks add lines, the widest one counts.
  BitmapText half("Abc\nAbcAbc\n", "SourceSans", 24);
  // Six characters at half size are as wide as three at full size, so the second line must measure
  // the same sum.
  EXPECT_NEAR(half.width(), sum, 0.01);
  // The closing line break opens an empty third line, which counts in the height.
  EXPECT_FLOAT_EQ(half.height(), 3 * bmfont::kDefaultLineHeight / 2.0f);
  // Line breaks are no characters: 3 + 6 = 9. Index 3 is therefore the first character of the
  // second line, where x starts at 0 again.
  EXPECT_EQ(half.num_chars(), 9u);
  EXPECT_EQ(half.chars()[3].line, 1);
  EXPECT_FLOAT_EQ(half.chars()[3].x, 0);
  EXPECT_FLOAT_EQ(half.chars()[3].y, bmfont::kDefaultLineHeight / 2.0f);
  // "\r\n" is one break.
  BitmapText crlf("a\r\nb", "SourceSans", 48);
  EXPECT_EQ(crlf.num_chars(), 2u);
  EXPECT_FLOAT_EQ(crlf.height(), 2.0f * bmfont::kDefaultLineHeight);
}

TEST_F(BitmapTextTest, AlignmentPlacesShortLinesInTheWidestLine) {
  BitmapText t("ab\nabcd", "SourceSans", 48);
  // Characters 0 and 1 are the short line, 2 to 5 the wide one. Their difference in width is the
  // slack that centring halves and right alignment puts wholly on the left.
  float wide = t.width(), narrow = t.chars()[0].width + t.chars()[1].width;
  EXPECT_FLOAT_EQ(t.chars()[0].x, 0);
  t.set_align("center");
  EXPECT_NEAR(t.chars()[0].x, (wide - narrow) / 2, 1e-3);
  t.set_align("right");
  EXPECT_NEAR(t.chars()[0].x, wide - narrow, 1e-3);
  EXPECT_FLOAT_EQ(t.chars()[2].x, 0);  // the widest line starts at 0 whatever the alignment
  t.set_align("middle");
  // A refused alignment leaves the one set before.
  EXPECT_EQ(t.align(), "right");
  EXPECT_TRUE(log::contains("alignment 'middle'"));
}

TEST_F(BitmapTextTest, ConfiguredLineHeightsApplyToLoadedAndLaterFonts) {
  // Loads SourceSans ahead of configure, which makes it the font already loaded; chinese_48 is
  // first asked for afterwards.
  BitmapText before("x\ny", "SourceSans", 48);
  bmfont::configure({.line_height = [](std::string_view f) { return f == "chinese_48" ? 60 : 70; }, .crop = {}});
  EXPECT_FLOAT_EQ(BitmapText("x\ny", "SourceSans", 48).height(), 140);
  // The configured 60 is meant at size 48, so size 24 gives 60 * 24 / 48 = 30.
  EXPECT_FLOAT_EQ(BitmapText("x", "chinese_48", 24).line_height(), 30);
}

TEST_F(BitmapTextTest, MissingCharactersDrawTheMarkAndSetTheFlag) {
  BitmapText plain("abc", "SourceSans", 48);
  EXPECT_FALSE(bmfont::missing_glyph_flag());
  // An emoji is in no font; CJK is not in the Latin font but in the Chinese one.
  for (const char* text : {"a\xF0\x9F\xA7\xB8", "\xE4\xB8\xAD"}) {
    // Cleared in each round, since the flag stays set after the first text and would hide a
    // failure of the second.
    bmfont::set_missing_glyph_flag(false);
    BitmapText t(text, "SourceSans", 48);
    EXPECT_TRUE(bmfont::missing_glyph_flag()) << text;
    // In both texts the missing character is the last one.
    EXPECT_TRUE(t.chars().back().glyph.missing);
    EXPECT_GT(t.chars().back().glyph.w, 0) << "the mark is drawn";
    EXPECT_GT(t.chars().back().width, 0);
  }
  bmfont::set_missing_glyph_flag(false);
  BitmapText cjk("\xE4\xB8\xAD\xE6\x96\x87", "chinese_48", 48);
  // Which characters chinese_48 has depends on the fonts installed, so these checks run only where
  // it provides U+4E2D.
  if (bmfont::get_font("chinese_48")->provides(0x4E2D)) {
    EXPECT_FALSE(bmfont::missing_glyph_flag());
    EXPECT_FALSE(cjk.chars()[0].glyph.missing);
  }
}

TEST_F(BitmapTextTest, UnknownFontFallsBackToSourceSansWithOneDebugLine) {
  BitmapText a("hello", "NoSuchFont", 20);
  BitmapText b("hello", "NoSuchFont", 20);
  EXPECT_EQ(a.font(), "SourceSans");
  EXPECT_GT(a.width(), 0);
  // Two texts asked for the same unknown name, yet the message comes once.
  EXPECT_EQ(count_lines("unknown bitmap font 'NoSuchFont'"), 1);
  BitmapText quiet("hello", "", 20);
  EXPECT_EQ(quiet.font(), "SourceSans");
  // The shorter needle matches the message for whatever name; a count still at 1 shows that the
  // third text added none.
  EXPECT_EQ(count_lines("unknown bitmap font"), 1);
}

TEST_F(BitmapTextTest, BadInputIsReportedAndDrawsSafely) {
  struct Case {
    const char* name;
    std::string text;
    float size;
    // A null pointer here means the case must leave no problem in the log at all.
    const char* line;  // expected in the debug lines
    std::size_t chars;
  };
  // Each undecodable byte counts as one character: the stray byte between a and z gives 3, the two
  // bytes of the cut sequence after "ab" give 4, and the overlong pair gives 2.
  const Case cases[] = {
      {"stray continuation byte", "a\x80z", 16, "not valid UTF-8", 3},
      {"truncated sequence", "ab\xE4\xB8", 16, "not valid UTF-8", 4},
      {"overlong slash", "\xC0\xAF", 16, "not valid UTF-8", 2},
      {"empty text", "", 16, nullptr, 0},  // draws nothing, and is no fault
      {"size 0", "abc", 0, "size 0", 3},
      {"negative size", "abc", -4, "size -4", 3},
      {"size not a number", "abc", std::nanf(""), "is not above 0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::clear();
    bmfont::set_missing_glyph_flag(false);
    BitmapText t(c.text, "SourceSans", c.size);
    if (c.line) EXPECT_TRUE(log::contains(c.line));
    else EXPECT_TRUE(log::problems().empty());
    EXPECT_EQ(t.num_chars(), c.chars);
    // Holds for the sizes 0, -4 and NaN too: the text takes a usable size in place of the one
    // asked for.
    EXPECT_GT(t.size(), 0);
    EXPECT_TRUE(std::isfinite(t.width()) && std::isfinite(t.height()));
    display::DrawList list;
    list.build(t);
    // One NaN in a vertex would spoil the drawn shape, so the check goes down to the positions and
    // not just the measures.
    for (const auto& v : list.vertices) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  }
  // Bad bytes count as missing characters; a bad size keeps the last good one.
  BitmapText t("a\xFFz", "SourceSans", 20);
  EXPECT_TRUE(t.chars()[1].glyph.missing);
  EXPECT_FALSE(t.set_size(-1));
  EXPECT_FLOAT_EQ(t.size(), 20);
}

TEST_F(BitmapTextTest, CharactersCanBeReadAndMovedOnTheirOwn) {
  auto t = bmfont::new_bitmap_text(nullptr, "AB", 100, 50, "SourceSans", 48);
  t->tint = {1, 0, 0, 1};
  auto img = t->char_image(1);
  ASSERT_TRUE(img);
  const auto& g = t->chars()[1].glyph;
  // At size 48 the scale is 1, so the image is as wide as the glyph is in the atlas.
  EXPECT_FLOAT_EQ(img->width(), static_cast<float>(g.w));
  // The image may start a little left of the character's own x, but by less than one point.
  EXPECT_GT(img->x, t->chars()[1].x - 1);
  EXPECT_TRUE(img->u1 > img->u0 && img->v1 > img->v0 && img->u1 <= 1 && img->v1 <= 1);
  EXPECT_EQ(img->tint, (display::Color{1, 0, 0, 1}));
  t->greyscale = true;
  // The tint is pure red, so its grey is the red weight alone, 0.299.
  EXPECT_NEAR(t->char_image(1)->tint.r, 0.299f, 1e-4);
  EXPECT_FALSE(t->char_image(2));
  EXPECT_FALSE(BitmapText(" ", "SourceSans", 16).char_image(0)) << "a space has no image";

  display::DrawList list;
  list.build(*t);
  // Each drawn character takes four vertices, so vertex 4 is the first of the B.
  float before = list.vertices[4].y;
  t->chars()[1].dy = 10;
  // With the A hidden only the B's four vertices remain, and what was vertex 4 is now vertex 0,
  // moved down by dy.
  t->chars()[0].isVisible = false;
  list.clear();
  list.build(*t);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].y, before + 10);
  // The fixture makes no call on the stage, so the text takes itself out.
  t->remove_self();
}

TEST_F(BitmapTextTest, TintAndGreyscaleColourTheVertices) {
  BitmapText t("A", "SourceSans", 16);
  t.tint = {0, 1, 0, 0.5f};
  display::DrawList list;
  list.build(t);
  EXPECT_FLOAT_EQ(list.vertices[0].g, 1);
  EXPECT_FLOAT_EQ(list.vertices[0].a, 0.5f);
  t.greyscale = true;
  list.clear();
  list.build(t);
  // Pure green turns into its weight 0.587 in red and green alike, while alpha keeps its 0.5.
  EXPECT_NEAR(list.vertices[0].r, 0.587f, 1e-4);
  EXPECT_NEAR(list.vertices[0].g, 0.587f, 1e-4);
  EXPECT_FLOAT_EQ(list.vertices[0].a, 0.5f);
}

TEST_F(BitmapTextTest, CropNeedsTheGameConfiguration) {
  BitmapText t("abcdef", "SourceSans", 16);
  // Without a configured crop function the call fails and leaves the text alone.
  EXPECT_FALSE(t.crop(5));
  EXPECT_EQ(t.text(), "abcdef");
  EXPECT_TRUE(log::contains("before the bitmap fonts are configured"));
  std::vector<double> widths;
  // The callback holds widths by reference, so no crop may run once this test body has ended.
  bmfont::configure({.line_height = {}, .crop = [&](std::string_view text, double, const bmfont::CharWidth& w) {
                       widths.push_back(w("a"));
                       widths.push_back(w("\xF0\x9F\xA7\xB8"));
                       return std::string(text.substr(0, 2)) + "...";
                     }});
  EXPECT_TRUE(t.crop(5));
  EXPECT_EQ(t.text(), "ab...");
  // Two entries mean the crop function ran exactly once, as each run measures two characters.
  ASSERT_EQ(widths.size(), 2u);
  // The measuring function works at the text's own size, 16 here, not at the native 48.
  EXPECT_FLOAT_EQ(static_cast<float>(widths[0]), t.chars()[0].width);
  EXPECT_GT(widths[1], 0) << "a missing character still has the mark's width";
}

TEST_F(BitmapTextTest, EncodingOtherThanUtf8IsRefused) {
  EXPECT_TRUE(bmfont::set_encoding("UTF-8"));
  EXPECT_FALSE(bmfont::set_encoding("ISO-8859-1"));
  EXPECT_EQ(bmfont::encoding(), "UTF-8");
  EXPECT_TRUE(log::contains("encoding 'ISO-8859-1' is not supported"));
}

TEST_F(BitmapTextTest, AtlasIsCachedAndReusedAndNewGlyphsAreWrittenLater) {
  auto font = bmfont::get_font("SourceSans");
  std::size_t base = font->glyph_count();
  EXPECT_GT(base, 300u);
  EXPECT_TRUE(fs::exists("bmfonts/SourceSans.json", fs::Folder::Caches));
  EXPECT_TRUE(fs::exists("bmfonts/SourceSans_0.png", fs::Folder::Caches));
  // Reads the file anew at each call, so comparing two results shows whether it was written in
  // between.
  auto cached = [] { return fs::read_file("bmfonts/SourceSans.json", fs::Folder::Caches).value_or(""); };
  const std::string first = cached();
  font->glyph(0x0416);  // a Cyrillic letter, not in the base set
  // Written only once no glyph has come for 2 s of frame time.
  bmfont::flush_caches(100);
  // The wait counts from the flush at 100, the first after the new glyph: at 2000 only 1900 ms
  // have passed, at 2100 the full 2000.
  bmfont::flush_caches(2000);
  EXPECT_EQ(cached(), first);
  bmfont::flush_caches(2100);
  EXPECT_NE(cached(), first);
  // Makes the next get_font read the files. The old font stays alive through its pointer, which
  // the pixel comparison below needs.
  bmfont::reset();
  log::clear();
  auto again = bmfont::get_font("SourceSans");
  EXPECT_EQ(again->glyph_count(), base + 1);
  EXPECT_FALSE(log::contains("making it again"));
  // The cached pixels are the generated ones.
  EXPECT_EQ(again->page(0)->pixels, font->page(0)->pixels);

  // A damaged cache is made again, with one line naming the file.
  ASSERT_TRUE(fs::write_file("bmfonts/SourceSans_0.png", fs::Folder::Caches, "not a png"));
  bmfont::reset();
  auto fresh = bmfont::get_font("SourceSans");
  EXPECT_TRUE(log::contains("WARNING: the cached atlas file bmfonts/SourceSans_0.png is damaged"));
  // The atlas made anew holds the base set only; the Cyrillic letter added earlier is gone until a
  // text asks for it, as the next line does.
  EXPECT_EQ(fresh->glyph_count(), base);
  EXPECT_EQ(BitmapText("Ж", "SourceSans", 16).chars()[0].glyph.missing, false);
}

// On a full or read-only disk the atlas cannot be written: the game says so
// once and tries again with the next new glyph, not on every frame.
TEST_F(BitmapTextTest, AnAtlasThatCannotBeWrittenIsTriedAgainOnlyWithNewGlyphs) {
  auto font = bmfont::get_font("SourceSans");
  const auto page = *fs::path_for("bmfonts/SourceSans_0.png", fs::Folder::Caches);
  std::filesystem::remove(page);
  std::filesystem::create_directory(page);  // nothing can be renamed onto it
  const char* warning = "cannot write the atlas of font 'SourceSans'";
  font->glyph(0x0416);
  // Starts the wait at 0, so the write is due at 2000. The loop runs on to 4000, 125 more frames
  // in which no second warning may come.
  bmfont::flush_caches(0);
  for (double t = 2000; t <= 4000; t += 16) bmfont::flush_caches(t);
  EXPECT_EQ(count_lines(warning), 1);
  font->glyph(0x0417);
  // The new glyph is first seen at 4016, so the second attempt falls at 6016, inside this loop.
  for (double t = 4016; t <= 7000; t += 16) bmfont::flush_caches(t);
  EXPECT_EQ(count_lines(warning), 2);
  // Room again: the next new glyph's write takes them all.
  std::filesystem::remove(page);
  font->glyph(0x0418);
  for (double t = 7016; t <= 9100; t += 16) bmfont::flush_caches(t);
  EXPECT_EQ(count_lines(warning), 2);
  bmfont::reset();
  // Equal counts show that the glyphs from both failed attempts reached the disk with the third.
  EXPECT_EQ(bmfont::get_font("SourceSans")->glyph_count(), font->glyph_count());
}

// A page lets its pixels go once the renderer has uploaded it; what is drawn
// again (for a new glyph, a pixel read, another upload) must be the page as
// it was, the glyphs added since included, for plain and outlined fonts,
// made afresh or read from the cached atlas.
TEST_F(BitmapTextTest, APageThatLetItsPixelsGoIsDrawnAgainAsItWas) {
  for (const char* name : {"SourceSans", "SourceHanSans_outline"}) {
    SCOPED_TRACE(name);
    // Looks the page up by name at each call, so it follows the font through every reset below.
    auto page = [&] { return bmfont::get_font(name)->page(0); };
    for (int pass = 0; pass < 2; ++pass) {  // made, then read from the cache
      SCOPED_TRACE(pass ? "cached" : "made");
      bmfont::reset();
      auto font = bmfont::get_font(name);
      const std::vector<std::uint8_t> whole = page()->pixels;
      display::drop_uploaded_pixels(*page());
      EXPECT_TRUE(page()->pixels.empty()) << "let go after the upload";
      ASSERT_TRUE(display::ensure_pixels(*page()));
      EXPECT_TRUE(page()->pixels == whole);
      // Dropped again, so that the next glyphs are added to a page without pixels, the case under
      // test.
      display::drop_uploaded_pixels(*page());
      const auto version = page()->version;
      font->glyph(0x0416);
      font->glyph(0xE000);  // the missing mark
      EXPECT_NE(page()->version, version) << "uploaded again";
      const std::vector<std::uint8_t> grown = page()->pixels;
      display::drop_uploaded_pixels(*page());
      font->glyph(0x0417);
      const std::vector<std::uint8_t> later = page()->pixels;

      // The same glyphs on a page that never let go.
      font.reset();
      bmfont::reset();
      // Without the files the atlas is made afresh. That also writes the cache which the second
      // pass then reads.
      std::filesystem::remove_all(*fs::path_for("bmfonts", fs::Folder::Caches));
      auto kept = bmfont::get_font(name);
      EXPECT_TRUE(page()->pixels == whole);
      // The glyphs come in the same order as above, since a page can match byte for byte only if
      // each one lands in the same place.
      kept->glyph(0x0416);
      kept->glyph(0xE000);
      EXPECT_TRUE(page()->pixels == grown);
      kept->glyph(0x0417);
      EXPECT_TRUE(page()->pixels == later);
    }
  }
}

TEST_F(BitmapTextTest, EveryNamedFontDrawsLatinText) {
  for (const auto& name : bmfont::font_names()) {
    SCOPED_TRACE(name);
    bmfont::set_missing_glyph_flag(false);
    BitmapText t("Hello", name, 16);
    // An unknown name would come back as SourceSans, so this also shows that each listed name is
    // really known.
    EXPECT_EQ(t.font(), name);
    EXPECT_FALSE(bmfont::missing_glyph_flag());
    EXPECT_GT(t.width(), 10);
  }
  EXPECT_TRUE(bmfont::get_font("SourceHanSans_outline")->outline());
  EXPECT_FALSE(bmfont::get_font("SourceSans")->outline());
}
