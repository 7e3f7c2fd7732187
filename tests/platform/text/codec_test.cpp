/*
 * Checks the Base64 and URL codecs with tables of input and expected text, and with round trips
 * over raw bytes. Encoding gives plain text back, while Base64 decoding gives an optional that is
 * empty on bad input and leaves a line in the log.
 */
#include "platform/text/codec.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"

namespace {

using namespace platform::text;

TEST(Base64, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(base64_encode(plain), coded);
    EXPECT_EQ(base64_decode(coded), plain);
  }
}

TEST(Base64, ArbitraryBytesRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  // The sizes leave 1, 2 and 0 bytes in the last group of three, covering both padding forms and
  // none.
  for (std::size_t n : {1u, 2u, 3u, 255u, 256u}) {
    const std::string bytes = all.substr(0, n);
    EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes) << n;
  }
  EXPECT_EQ(base64_encode("\xFB\xFF"), "+/8=");
}

TEST(Base64, DecodingToleratesMissingPaddingAndWhiteSpace) {
  const std::pair<const char*, const char*> cases[] = {
      {"Zg", "f"}, {"Zg=", "f"}, {"Zm8", "fo"}, {"Zm9v\nYmFy", "foobar"}, {" Zm 9v\r\n\tYg = = ", "foob"},
  };
  for (const auto& [coded, plain] : cases) {
    EXPECT_EQ(base64_decode(coded), plain) << coded;
  }
}

TEST(Base64, DecodingRefusesOtherBytes) {
  // Refused are foreign symbols, the URL-safe "-" and "_", data after padding, surplus padding,
  // and a lone last symbol, whose 6 bits cannot fill a byte.
  for (const char* bad : {"Zm9v!", "Zm-v", "Zm_v", "Zg==Zg==", "Z", "Zm9vY", "Zg===", "Zm9v="}) {
    platform::log::clear();
    EXPECT_FALSE(base64_decode(bad)) << bad;
    EXPECT_TRUE(platform::log::contains("base64")) << bad;
  }
  // The explicit length keeps the zero byte, which would otherwise end the string.
  EXPECT_FALSE(base64_decode(std::string("Zm\0v", 4)));
}

TEST(Url, DecodeAndEncode) {
  // Broken escapes stay as they are: in "%%41" the first "%" is kept and "%41" becomes "A".
  const std::pair<const char*, const char*> decodes[] = {
      {"a+b%20c", "a b c"},   {"%41%62%c3%a9", "Ab\xC3\xA9"}, {"100%", "100%"},    {"%zz%4", "%zz%4"},
      {"%%41", "%A"},          {"plain", "plain"},             {"%2B+", "+ "},
  };
  for (const auto& [coded, plain] : decodes) {
    EXPECT_EQ(url_decode(coded), plain) << coded;
  }
  EXPECT_EQ(url_encode("a b&c=d/\xC3\xA9~-_."), "a%20b%26c%3Dd%2F%C3%A9~-_.");
  const std::string tricky = "x+y %z\xFF";
  EXPECT_EQ(url_decode(url_encode(tricky)), tricky);
}

}  // namespace
