#pragma once
// Digests and the one cipher the game uses, through OpenSSL's libcrypto.
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

enum class HexCase { Lower, Upper };

// 32 hexadecimal digits.
std::string md5_hex(std::string_view bytes, HexCase letters = HexCase::Lower);

// AES-256-CBC with PKCS#7 padding; the cipher text comes back as Base64.
// `key` must be 32 bytes and `iv` 16 bytes, otherwise nullopt + debug line.
std::optional<std::string> aes256_cbc_encrypt(std::string_view data, std::string_view key, std::string_view iv);
// The inverse: Base64 in, plain bytes out; nullopt for bad Base64, bad sizes or bad padding.
std::optional<std::string> aes256_cbc_decrypt(std::string_view base64, std::string_view key, std::string_view iv);

// The same cipher keyed by a text of any length. Key and IV come from the text
// the way `openssl enc -aes-256-cbc -md md5 -nosalt -pass pass:TEXT` derives
// them (EVP_BytesToKey, MD5, no salt, one round), so a server can reproduce
// the token with stock OpenSSL.
std::optional<std::string> aes256_cbc_encrypt_text_key(std::string_view data, std::string_view key_text);
std::optional<std::string> aes256_cbc_decrypt_text_key(std::string_view base64, std::string_view key_text);

}  // namespace platform::text
