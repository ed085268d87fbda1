/*
 * Hashes bytes, encrypts and decrypts them, and turns them into hex or Base64 text, with no state
 * kept between calls. The text overloads view their characters as bytes and forward to the byte
 * forms, and the hex digests pass a raw digest through ToHex. Both cipher directions share one
 * path: NewAesContext fixes key, IV and direction, then RunCipher feeds the data through.
 * RunCipher only reports false; its callers decide whether that means bad_alloc (encryption) or an
 * empty optional (decryption).
 */
#include "engine/crypto/Crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

namespace Engine::Crypto {
namespace {

// Lets unique_ptr own the context, so it is freed on every way out, exceptions included.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// One-shot digest; the EVP calls fail only when memory runs out, which is reported as bad_alloc like any
// other allocation failure.
template <std::size_t Size> std::array<std::uint8_t, Size> Digest(const EVP_MD* type, ByteView data) {
    std::array<std::uint8_t, Size> out{};
    unsigned int length = 0;
    // Size must be the digest length of `type`: EVP_Digest writes the whole digest into `out`
    // before the length can be compared.
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, type, nullptr) != 1 || length != Size)
        throw std::bad_alloc();
    return out;
}

// EVP takes int lengths; larger inputs go through in chunks.
constexpr std::size_t kChunk = 1u << 30;

bool RunCipher(EVP_CIPHER_CTX* context, ByteView input, Bytes& output) {
    // One block of slack covers the padding. Encrypting 20 bytes reserves 36; the update writes
    // 16, the final call 16 more, and the result is cut to 32.
    output.resize(input.size() + kAesBlockSize);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < input.size(); offset += kChunk) {
        int chunk = static_cast<int>(std::min(kChunk, input.size() - offset));
        int length = 0;
        if (EVP_CipherUpdate(context, output.data() + written, &length, input.data() + offset, chunk) != 1)
            return false;
        // The context holds back incomplete blocks, so the output position can lag behind `offset`
        // and is counted separately.
        written += static_cast<std::size_t>(length);
    }
    int length = 0;
    // When encrypting, this writes the padded last block; when decrypting, it checks the padding
    // and releases the held-back block. On failure `output` keeps its oversized length, so callers
    // must drop it.
    if (EVP_CipherFinal_ex(context, output.data() + written, &length) != 1) return false;
    output.resize(written + static_cast<std::size_t>(length));
    return true;
}

CipherContext NewAesContext(const AesKey& key, const AesIv& iv, bool encrypt) {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw std::bad_alloc();
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1)
        throw std::bad_alloc();
    // With padding on, the final call in RunCipher adds or strips it, and input of any length can
    // be encrypted.
    EVP_CIPHER_CTX_set_padding(context.get(), 1);
    return context;
}

// '=' is left out on purpose: Base64Decode counts the trailing padding first and rejects it
// anywhere else.
bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string ToHex(ByteView data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(data.size() * 2, '0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        // High four bits first: 0x3C becomes "3c".
        text[2 * i] = kDigits[data[i] >> 4];
        text[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    return text;
}

std::string Md5Hex(ByteView data) {
    return ToHex(Digest<16>(EVP_md5(), data));
}
std::string Md5Hex(std::string_view text) {
    return Md5Hex(AsBytes(text));
}

std::array<std::uint8_t, 32> Sha256(ByteView data) {
    return Digest<32>(EVP_sha256(), data);
}
std::array<std::uint8_t, 32> Sha256(std::string_view text) {
    return Sha256(AsBytes(text));
}
std::string Sha256Hex(ByteView data) {
    return ToHex(Sha256(data));
}
std::string Sha256Hex(std::string_view text) {
    return Sha256Hex(AsBytes(text));
}

Bytes AesEncrypt(ByteView plaintext, const AesKey& key, const AesIv& iv) {
    auto context = NewAesContext(key, iv, true);
    Bytes out;
    if (!RunCipher(context.get(), plaintext, out)) throw std::bad_alloc(); // encryption has no other failure
    return out;
}

std::optional<Bytes> AesDecrypt(ByteView ciphertext, const AesKey& key, const AesIv& iv) {
    // Padding makes even an empty plaintext one full block, so valid ciphertext is never empty.
    if (ciphertext.empty() || ciphertext.size() % kAesBlockSize != 0) return std::nullopt;
    auto context = NewAesContext(key, iv, false);
    Bytes out;
    if (!RunCipher(context.get(), ciphertext, out)) return std::nullopt;
    return out;
}

std::string Base64Encode(ByteView data) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((data.size() + 2) / 3 * 4);
    // Whole groups of three bytes per chunk keep the chunks' texts joinable without padding in between.
    constexpr std::size_t kEncodeChunk = 3u << 20;
    // The extra character takes the terminating zero EVP_EncodeBlock writes, which its returned
    // length does not count.
    std::string buffer(kEncodeChunk / 3 * 4 + 1, '\0');
    for (std::size_t offset = 0; offset < data.size(); offset += kEncodeChunk) {
        int chunk = static_cast<int>(std::min(kEncodeChunk, data.size() - offset));
        int length =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buffer.data()), data.data() + offset, chunk);
        text.append(buffer.data(), static_cast<std::size_t>(length));
    }
    return text;
}
std::string Base64Encode(std::string_view text) {
    return Base64Encode(AsBytes(text));
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock takes its length as an int.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    std::size_t padding = 0;
    // Reading the second-last character is in range, since a non-empty text has at least four
    // here.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // Checked here because EVP_DecodeBlock itself skips some surrounding white space. In "A==="
    // two characters count as padding and the '=' at index 1 is refused.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsBase64Character(text[i])) return std::nullopt;
    Bytes out(text.size() / 4 * 3);
    // EVP_DecodeBlock decodes the padding characters as zero bytes; they are cut off below.
    int length = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0 || static_cast<std::size_t>(length) != out.size()) return std::nullopt;
    // "TQ==" decodes to 3 bytes, of which 2 are padding, leaving 1.
    out.resize(out.size() - padding);
    return out;
}

} // namespace Engine::Crypto
