/*
 * Checks hashing, AES-128 in CBC mode and Base64 against published examples, and the reversible
 * ones also by round trip. Expected values are written as text: hex digits are turned into bytes
 * by small helpers, while Base64 is compared as it stands. Decrypting and decoding return an
 * optional, so tests assert that it holds a value before reading it, and malformed input must come
 * back as an empty optional.
 */
#include "engine/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine::Crypto;

namespace {

// Reads two digits at a time in base 16, so "2b7e" becomes 0x2b, 0x7e. A single digit left over at
// the end is ignored, and a pair that does not start with a hex digit makes std::stoi throw.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The text must not decode to more than N bytes, since the copy has no bound of its own: 32 digits
// fill an array of 16. Shorter text leaves zeros at the end.
template <std::size_t N> std::array<std::uint8_t, N> ArrayFromHex(std::string_view hex) {
    std::array<std::uint8_t, N> out{};
    Bytes bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

struct TextVector {
    const char* input;
    const char* expected;
};

} // namespace

TEST(Md5, MatchesTheReferenceSuite) {
    const TextVector vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The 62 and 80 character inputs need a second 64-byte block. For the first, the text fits in
    // one, but the marker byte and the 8-byte length bring it to 71.
    for (const auto& v : vectors) {
        EXPECT_EQ(Md5Hex(std::string_view(v.input)), v.expected) << '"' << v.input << '"';
        // The text and byte overloads must agree on the same input.
        EXPECT_EQ(Md5Hex(AsBytes(v.input)), v.expected) << '"' << v.input << '"';
    }
}

TEST(Md5, HashesTextAsItsUtf8Bytes) {
    // Escapes spell out the two UTF-8 bytes of the accented letter, five bytes in all, so the
    // result does not depend on the encoding of the source.
    EXPECT_EQ(Md5Hex("caf\xC3\xA9"), "07117fe4a1ebd544965dc19573183da2");
}

TEST(Sha256, MatchesTheStandardExamples) {
    const TextVector vectors[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    // The longest input has 56 characters; with the marker byte and 8-byte length that makes 65,
    // one more than a block holds.
    for (const auto& v : vectors) {
        EXPECT_EQ(Sha256Hex(std::string_view(v.input)), v.expected) << '"' << v.input << '"';
        // Comparing the raw digest too separates a hashing error from one in the hex formatting.
        auto raw = Sha256(std::string_view(v.input));
        EXPECT_EQ(Bytes(raw.begin(), raw.end()), FromHex(v.expected)) << '"' << v.input << '"';
    }
}

class Aes128Cbc : public testing::Test {
protected:
    // The CBC-AES128 example of the NIST block cipher modes recommendation.
    const AesKey key = ArrayFromHex<16>("2b3f4c92420bce57e3989dce43c2c7c5");
    const AesIv iv = ArrayFromHex<16>("000102030405060708090a0b0c0d0e0f");
    const Bytes plaintext = FromHex("6bc1bee22e409f96e93d7e117393172a"
                                    "ae2d8a571e03ac9c9eb76fac45af8e51"
                                    "30c81c46a35ce411e5fbc1191a0a52ef"
                                    "f69f2445df4f9b17ad2b417be66c3710");
    // Four blocks for four blocks of plaintext: the reference has no padding, so it matches only
    // the start of what AesEncrypt returns.
    const Bytes ciphertext = FromHex("7649abac8119b246cee98e9b12e9197d"
                                     "5086cb9b507219ee95db113a917678b2"
                                     "73bed6b8e3c1743b7116e69e22229516"
                                     "3ff1caa1681fac09120eca307586e1a7");
};

TEST_F(Aes128Cbc, EncryptsTheReferenceBlocksThenOnePaddingBlock) {
    Bytes out = AesEncrypt(plaintext, key, iv);
    // A plaintext of whole blocks still gets a full padding block, so 64 bytes become 80. This is
    // asserted because the next line reads the first 64.
    ASSERT_EQ(out.size(), plaintext.size() + kAesBlockSize);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(ciphertext.size())), ciphertext);

    auto back = AesDecrypt(out, key, iv);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, plaintext);
}

// In CBC a block depends on itself and the blocks before it, so cutting the plaintext short leaves
// the earlier ciphertext unchanged. The padding block that follows is not compared.
TEST_F(Aes128Cbc, EachPrefixOfTheReferenceEncryptsToTheReferencePrefix) {
    for (std::size_t blocks = 1; blocks <= 3; ++blocks) {
        auto length = static_cast<std::ptrdiff_t>(blocks * kAesBlockSize);
        Bytes out = AesEncrypt(ByteView(plaintext).first(blocks * kAesBlockSize), key, iv);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + length),
                  Bytes(ciphertext.begin(), ciphertext.begin() + length))
            << blocks << " blocks";
    }
}

TEST_F(Aes128Cbc, RoundTripsEveryLengthAroundTheBlockSize) {
    for (std::size_t length = 0; length <= 3 * kAesBlockSize + 1; ++length) {
        Bytes data(length);
        for (std::size_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(i * 37 + 11);
        Bytes out = AesEncrypt(data, key, iv);
        // Padding adds 1 to 16 bytes: length 0 gives 16, 15 gives 16, 16 gives 32 and 49 gives 64.
        EXPECT_EQ(out.size(), (length / kAesBlockSize + 1) * kAesBlockSize) << length;
        auto back = AesDecrypt(out, key, iv);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, data) << length;
    }
}

// Lengths 15 and 17 lie on either side of one block, and no bytes at all is also an error because
// encryption yields at least one block. In the padding case, a last byte of 0x10 claims sixteen
// padding bytes, but the block begins with 0xf6.
TEST_F(Aes128Cbc, DecryptReportsBadLengthAndBadPadding) {
    EXPECT_FALSE(AesDecrypt(Bytes{}, key, iv).has_value());
    EXPECT_FALSE(AesDecrypt(Bytes(15, 0xAB), key, iv).has_value());
    EXPECT_FALSE(AesDecrypt(Bytes(17, 0xAB), key, iv).has_value());
    // The reference ciphertext alone ends in a plaintext block whose last byte (0x10) is not valid padding.
    EXPECT_FALSE(AesDecrypt(ciphertext, key, iv).has_value());
}

TEST(Base64, MatchesTheStandardExamples) {
    const TextVector vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Lengths up to six cover each remainder of three: one byte left over gives two padding
    // characters, two give one, and none gives no padding.
    for (const auto& v : vectors) {
        EXPECT_EQ(Base64Encode(std::string_view(v.input)), v.expected) << '"' << v.input << '"';
        auto decoded = Base64Decode(v.expected);
        ASSERT_TRUE(decoded.has_value()) << v.expected;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), v.input);
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    // 256 is 85 groups of three plus one byte, so the text also ends in padding.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::string text = Base64Encode(all);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    auto back = Base64Decode(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, all);
}

TEST(Base64, DecodeReportsTextThatIsNotBase64) {
    // The decoder must be strict rather than skip what it does not know. The last entry is two
    // valid texts joined: its 12 characters are a multiple of four, but padding appears before the
    // end.
    const char* bad[] = {
        "Zg=",      // length not a multiple of four
        "Zm9v!A==", // character outside the alphabet
        "Zm-_",     // URL-safe alphabet
        "Zm9v\n",   // line break
        " Zm9",     // white space
        "Zg=a",     // padding in the middle
        "Z===",     // three padding characters
        "====",     // padding only
        "Zm9vYg==Zm8=",
    };
    for (const char* text : bad)
        EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
}
