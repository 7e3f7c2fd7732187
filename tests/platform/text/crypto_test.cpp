/*
 * Checks MD5 digests and AES-256-CBC encryption against known results, then by round trips and
 * refusals. Ciphertext travels as Base64, so the tests decode it with the codec when they need its
 * raw size or bytes. Failures come back as empty optionals.
 */
#include "platform/text/crypto.hpp"

#include <gtest/gtest.h>

#include "platform/log/log.hpp"
#include "platform/text/codec.hpp"

namespace {

using namespace platform::text;

std::string from_hex(std::string_view hex) {
  std::string out;
  // Digits are taken in pairs, and the bound i + 1 < size drops an odd last digit instead of
  // reading past the end.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

TEST(Md5, KnownDigestsInBothCases) {
  EXPECT_EQ(md5_hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(md5_hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_EQ(md5_hex("The quick brown fox jumps over the lazy dog", HexCase::Upper),
            "9E107D9D372BB6826BD81D3542A419D6");
  // The length is given so that one zero byte is hashed; a plain literal would be read as the
  // empty string.
  EXPECT_EQ(md5_hex(std::string("\0", 1)), "93b885adfe0da089cdf634904fd59f71");
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt): four blocks, then our PKCS#7 block.
TEST(Aes256Cbc, NistVector) {
  const std::string key = from_hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const std::string iv = from_hex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = from_hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  const std::string expected = from_hex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

  auto coded = aes256_cbc_encrypt(plain, key, iv);
  ASSERT_TRUE(coded);
  auto cipher = base64_decode(*coded);
  ASSERT_TRUE(cipher);
  // The 64 bytes of text fill four blocks exactly, and the padding then adds a whole block: 64 +
  // 16 = 80. The comparison below covers the four published blocks and leaves out the fifth.
  ASSERT_EQ(cipher->size(), 80u);
  EXPECT_EQ(cipher->substr(0, 64), expected);
  EXPECT_EQ(aes256_cbc_decrypt(*coded, key, iv), plain);
}

TEST(Aes256Cbc, RoundTripsAndPadsEveryLength) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const std::string plain(n, static_cast<char>('a' + n % 26));
    auto coded = aes256_cbc_encrypt(plain, key, iv);
    ASSERT_TRUE(coded);
    // Padding always adds 1 to 16 bytes: 15 becomes 16, 16 becomes 32 and 100 becomes 112.
    EXPECT_EQ(base64_decode(*coded)->size(), (n / 16 + 1) * 16) << n;
    EXPECT_EQ(aes256_cbc_decrypt(*coded, key, iv), plain) << n;
  }
}

TEST(Aes256Cbc, RefusesWrongSizesAndWrongKeys) {
  const std::string key(32, 'k');
  const std::string iv(16, 'i');
  platform::log::clear();
  EXPECT_FALSE(aes256_cbc_encrypt("x", std::string(31, 'k'), iv));
  EXPECT_TRUE(platform::log::contains("32-byte key"));
  EXPECT_FALSE(aes256_cbc_encrypt("x", key, std::string(15, 'i')));
  EXPECT_FALSE(aes256_cbc_decrypt("not base64!", key, iv));
  auto coded = aes256_cbc_encrypt("some secret text", key, iv);
  ASSERT_TRUE(coded);
  // The inputs are fixed, so what the wrong key makes of the padding is the same on every run.
  EXPECT_FALSE(aes256_cbc_decrypt(*coded, std::string(32, 'K'), iv));
  // Valid Base64, but its 5 bytes are not a whole number of 16-byte blocks.
  EXPECT_FALSE(aes256_cbc_decrypt(base64_encode("short"), key, iv));
}

// Tokens keyed by a text match what stock OpenSSL gives for
// `printf %s DATA | openssl enc -aes-256-cbc -md md5 -nosalt -pass pass:KEY -base64 -A`.
TEST(Aes256Cbc, TextKeyMatchesTheOpensslCommandLine) {
  const std::string null_id = "00000000-0000-0000-0000-000000000000";
  // The data comes first and the key text second. No salt is involved, so equal inputs give equal
  // tokens and a fixed string can be compared.
  EXPECT_EQ(aes256_cbc_encrypt_text_key(null_id, null_id),
            "R/VZBnPg1J0133bo82uMYpezWpWm5rTMkoWNyKw2Uai7mhhKxyp2E0Cfw8xjN7mT");
  const std::string id = "3f2c1a9e-1111-4abc-8def-0123456789ab";
  auto token = aes256_cbc_encrypt_text_key(id + "com.example.pets", id);
  EXPECT_EQ(token, "6uKQn7RmA/03z5inicYfCkXM73swOhNKi+ZlMlsaA4O4kUhhej7sJ8+NDjDFl+E75b8O3fjgeIj7PsnNKemwlA==");
  EXPECT_EQ(aes256_cbc_decrypt_text_key(*token, id), id + "com.example.pets");
  EXPECT_FALSE(aes256_cbc_decrypt_text_key(*token, null_id));
}

}  // namespace
