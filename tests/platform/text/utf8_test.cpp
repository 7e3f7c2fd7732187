#include "platform/text/utf8.hpp"

#include <gtest/gtest.h>

namespace {

namespace utf8 = platform::text::utf8;

// "Grüße, Ελλάδα!" has 14 characters in 21 bytes.
const std::string kMixed = "Gr\xC3\xBC\xC3\x9F" "e, \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1!";

TEST(Utf8, LengthCountsCharacters) {
  EXPECT_EQ(utf8::length(""), 0u);
  EXPECT_EQ(utf8::length("abc"), 3u);
  EXPECT_EQ(utf8::length(kMixed), 14u);
  EXPECT_EQ(utf8::length("\xE2\x82\xAC\xF0\x9F\x90\xB1"), 2u);  // euro sign, cat face
}

TEST(Utf8, SubCountsFromOneAndFromTheEnd) {
  struct Case {
    long i, j;
    const char* expected;
  };
  const Case cases[] = {
      {1, 3, "Gr\xC3\xBC"},
      {3, 4, "\xC3\xBC\xC3\x9F"},
      {8, -1, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1!"},
      {-3, -2, "\xCE\xB4\xCE\xB1"},
      {-1, -1, "!"},
      {0, 2, "Gr"},
      {-100, 1, "G"},
      {13, 100, "\xCE\xB1!"},
      {5, 4, ""},
      {15, 20, ""},
      {1, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::sub(kMixed, c.i, c.j), c.expected) << c.i << ".." << c.j;
  }
  EXPECT_EQ(utf8::sub(kMixed, 1), kMixed);
  EXPECT_EQ(utf8::sub("", 1, 5), "");
}

TEST(Utf8, CaseMappingCoversTheEuropeanScripts) {
  struct Case {
    const char* small;
    const char* capital;
  };
  const Case pairs[] = {
      {"hello, world 42", "HELLO, WORLD 42"},
      {"\xC3\xA0\xC3\xA9\xC3\xB6\xC3\xB8\xC3\xBE", "\xC3\x80\xC3\x89\xC3\x96\xC3\x98\xC3\x9E"},  // àéöøþ
      {"\xC4\x81\xC4\x8D\xC5\x82\xC5\x84\xC5\x91\xC5\xBE", "\xC4\x80\xC4\x8C\xC5\x81\xC5\x83\xC5\x90\xC5\xBD"},  // āčłńőž
      {"\xC3\xBF", "\xC5\xB8"},                                                      // ÿ Ÿ
      {"\xCE\xB1\xCE\xB2\xCF\x89\xCE\xAC\xCF\x8E", "\xCE\x91\xCE\x92\xCE\xA9\xCE\x86\xCE\x8F"},  // αβωάώ
      {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},  // привет
      {"\xD1\x91\xD1\x97\xD2\x91", "\xD0\x81\xD0\x87\xD2\x90"},                   // ёїґ
  };
  for (const Case& c : pairs) {
    EXPECT_EQ(utf8::upper(c.small), c.capital) << c.small;
    EXPECT_EQ(utf8::lower(c.capital), c.small) << c.capital;
  }
  // One-way mappings and characters without a simple partner.
  EXPECT_EQ(utf8::upper("\xCF\x82"), "\xCE\xA3");              // final sigma
  EXPECT_EQ(utf8::lower("\xCE\xA3"), "\xCF\x83");
  EXPECT_EQ(utf8::upper("\xC3\x9F"), "\xC3\x9F");              // ß stays
  EXPECT_EQ(utf8::upper("\xC3\xB7\xC3\x97"), "\xC3\xB7\xC3\x97");  // ÷ × are no letters
  EXPECT_EQ(utf8::lower("\xC4\xB0"), "i");                     // İ
  EXPECT_EQ(utf8::upper("\xC4\xB1"), "I");                     // ı
  EXPECT_EQ(utf8::upper("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xE4\xBD\xA0\xE5\xA5\xBD");
}

// Each byte that starts nothing well-formed is one character, kept as it is.
TEST(Utf8, MalformedBytesCountAsOneCharacterEach) {
  struct Case {
    std::string text;
    std::size_t length;
  };
  const Case cases[] = {
      {"1\x80" "2", 3},         // stray continuation byte
      {"\xC3", 1},              // truncated at the end
      {"\xC3" "1", 2},          // lead byte without its continuation
      {"\xE2\x82", 2},          // truncated three-byte sequence
      {"\xC0\xAF", 2},          // overlong '/'
      {"\xE0\x80\xAF", 3},      // overlong three-byte form
      {"\xED\xA0\x80", 3},      // surrogate
      {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
      {"\xFF\xFE", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::length(c.text), c.length) << testing::PrintToString(c.text);
    EXPECT_FALSE(utf8::valid(c.text)) << testing::PrintToString(c.text);
    EXPECT_EQ(utf8::sub(c.text, 1, -1), c.text);
    EXPECT_EQ(utf8::upper(c.text), c.text);
  }
  // Good characters around a bad byte keep their place and their case mapping.
  const std::string broken = "\xC3\xA9\xC3\x80\xFFx";  // é À, a lone 0xFF, x
  EXPECT_EQ(utf8::length(broken), 4u);
  EXPECT_EQ(utf8::sub(broken, 3, 3), "\xFF");
  EXPECT_EQ(utf8::sub(broken, -2), "\xFFx");
  EXPECT_EQ(utf8::upper(broken), "\xC3\x89\xC3\x80\xFFX");
  EXPECT_EQ(utf8::lower(broken), "\xC3\xA9\xC3\xA0\xFFx");
  EXPECT_EQ(utf8::length(std::string("a\0b", 3)), 3u);
}

TEST(Utf8, Validation) {
  EXPECT_TRUE(utf8::valid(""));
  EXPECT_TRUE(utf8::valid(kMixed));
  EXPECT_TRUE(utf8::valid("\xF0\x9F\x90\xB1\xEF\xBF\xBF\xF4\x8F\xBF\xBF"));
  for (const char* bad : {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "ok\xFE"}) {
    EXPECT_FALSE(utf8::valid(bad)) << testing::PrintToString(std::string(bad));
  }
}

}  // namespace
