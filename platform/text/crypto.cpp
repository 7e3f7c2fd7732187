/*
 * Computes MD5 digests and runs AES-256-CBC over whole strings held in memory. Both directions
 * share run_cipher, with Base64 applied after encrypting and removed before decrypting. The
 * text-key variants first derive a key and an IV, then follow the same path as the variants given
 * raw ones.
 */
#include "platform/text/crypto.hpp"

#include <openssl/evp.h>

#include <memory>

#include "platform/log/log.hpp"
#include "platform/text/codec.hpp"

namespace platform::text {
namespace {

constexpr std::string_view kCryptoModule = "crypto";
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kIvSize = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes_of(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::optional<std::string> run_cipher(std::string_view input, std::string_view key, std::string_view iv,
                                      bool encrypt) {
  // OpenSSL receives bare pointers and reads 32 and 16 bytes from them, so shorter strings would
  // be read past their end.
  if (key.size() != kKeySize || iv.size() != kIvSize) {
    log::debug(kCryptoModule, "aes-256-cbc needs a 32-byte key and a 16-byte iv, got " + std::to_string(key.size()) +
                            " and " + std::to_string(iv.size()));
    return std::nullopt;
  }
  CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) return std::nullopt;
  // Room for one extra block, which is also 16 bytes: padding adds 1 to 16 bytes, so a 16-byte
  // input grows to 32.
  std::string out(input.size() + kIvSize, '\0');
  int written = 0;
  int tail = 0;
  auto* out_bytes = reinterpret_cast<unsigned char*>(out.data());
  // The steps must run in this order, and && stops at the first failure. The final step writes
  // behind what the update wrote: encrypting 20 bytes gives written 16 and tail 16. When
  // decrypting, it also checks and removes the padding.
  const bool ok =
      EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, bytes_of(key), bytes_of(iv), encrypt ? 1 : 0) == 1 &&
      EVP_CipherUpdate(ctx.get(), out_bytes, &written, bytes_of(input), static_cast<int>(input.size())) == 1 &&
      EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &tail) == 1;
  if (!ok) {
    log::debug(kCryptoModule, encrypt ? "aes-256-cbc encryption failed" : "aes-256-cbc decryption failed (wrong key or padding)");
    return std::nullopt;
  }
  // Cuts the spare room off; in the 20-byte case the buffer shrinks from 36 bytes to 32.
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

bool derive(std::string_view key_text, std::string& key, std::string& iv) {
  key.assign(kKeySize, '\0');
  iv.assign(kIvSize, '\0');
  // The call returns the key length on success. One MD5 digest has 16 bytes, so three chained
  // digests supply the 32 key bytes and then the 16 IV bytes. With no salt the same text gives the
  // same pair, which lets the decrypting side derive it again; a change of digest or round count
  // would make earlier output undecryptable.
  return EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), nullptr, bytes_of(key_text), static_cast<int>(key_text.size()),
                        1, reinterpret_cast<unsigned char*>(key.data()),
                        reinterpret_cast<unsigned char*>(iv.data())) == static_cast<int>(kKeySize);
}

}  // namespace

std::string md5_hex(std::string_view bytes, HexCase letters) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1) {
    log::debug(kCryptoModule, "md5 failed");
    // An empty result means failure, as even empty input has a 32-digit digest.
    return {};
  }
  const char* hex = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

std::optional<std::string> aes256_cbc_encrypt(std::string_view data, std::string_view key, std::string_view iv) {
  auto cipher = run_cipher(data, key, iv, true);
  if (!cipher) return std::nullopt;
  return base64_encode(*cipher);
}

std::optional<std::string> aes256_cbc_decrypt(std::string_view base64, std::string_view key, std::string_view iv) {
  auto cipher = base64_decode(base64);
  if (!cipher) return std::nullopt;
  return run_cipher(*cipher, key, iv, false);
}

std::optional<std::string> aes256_cbc_encrypt_text_key(std::string_view data, std::string_view key_text) {
  std::string key, iv;
  if (!derive(key_text, key, iv)) {
    log::debug(kCryptoModule, "key derivation failed");
    return std::nullopt;
  }
  return aes256_cbc_encrypt(data, key, iv);
}

std::optional<std::string> aes256_cbc_decrypt_text_key(std::string_view base64, std::string_view key_text) {
  std::string key, iv;
  if (!derive(key_text, key, iv)) {
    log::debug(kCryptoModule, "key derivation failed");
    return std::nullopt;
  }
  return aes256_cbc_decrypt(base64, key, iv);
}

}  // namespace platform::text
