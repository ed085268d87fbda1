#pragma once
// Hashes, the AES-128-CBC cipher and Base64, as thin wrappers over OpenSSL's libcrypto (EVP interfaces).
// Nothing here throws for bad input: decoding and decryption report failure with an empty optional.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::size_t kAesBlockSize = 16;
using AesKey = std::array<std::uint8_t, 16>;
using AesIv = std::array<std::uint8_t, kAesBlockSize>;

// Lowercase hexadecimal text of the bytes, two characters a byte.
std::string ToHex(ByteView data);

// MD5 digest as 32 lowercase hexadecimal characters. The text form hashes the UTF-8 bytes as given.
std::string Md5Hex(ByteView data);
std::string Md5Hex(std::string_view text);

// SHA-256 digest: the raw 32 bytes, or 64 lowercase hexadecimal characters.
std::array<std::uint8_t, 32> Sha256(ByteView data);
std::array<std::uint8_t, 32> Sha256(std::string_view text);
std::string Sha256Hex(ByteView data);
std::string Sha256Hex(std::string_view text);

// AES-128-CBC with PKCS#7 padding: the ciphertext is always a whole number of blocks, one to sixteen bytes
// longer than the plaintext.
Bytes AesEncrypt(ByteView plaintext, const AesKey& key, const AesIv& iv);
// Empty when the ciphertext is empty, not a whole number of blocks, or its padding is wrong (which is also
// what a wrong key usually gives).
std::optional<Bytes> AesDecrypt(ByteView ciphertext, const AesKey& key, const AesIv& iv);

// Base64 with the standard alphabet and '=' padding, no line breaks.
std::string Base64Encode(ByteView data);
std::string Base64Encode(std::string_view text);
// Empty when the text is not canonical padded Base64: a length that is not a multiple of four, a character
// outside the alphabet (white space included), or misplaced padding.
std::optional<Bytes> Base64Decode(std::string_view text);

// The bytes of a text, for the functions above.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace Engine::Crypto
