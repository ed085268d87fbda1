/*
 * Checks the compressed form of a MessagePack value: an extension of type 99 whose payload is the
 * plain length followed by one LZ4 block. Split takes such a value apart and checks its framing,
 * while Frame builds one from chosen parts, so a test can damage a single part and keep the rest
 * valid. The tests cover when compression applies, what a reader accepts, and that damaged input
 * ends in a MessagePackError. The last one tests the block functions directly.
 */
#include "serialization/HexBytes.h"

#include "engine/serialization/Lz4Block.h"
#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackSerializer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class Compression : public testing::Test {
protected:
    // The standard options are used here, so these tests do not depend on the process-wide
    // defaults.
    const MessagePackSerializerOptions plain = MessagePackSerializerOptions::Standard();
    // Built from the member above, which therefore has to be declared first.
    const MessagePackSerializerOptions lz4 = plain.WithCompression(MessagePackCompression::Lz4Block);

    // The extension header that the format prescribes for a payload of `length` bytes, with type 99.
    static std::vector<uint8_t> ExtensionHeader(uint32_t length) {
        // Payloads of exactly 1, 2, 4, 8 or 16 bytes have their own codes, which imply the size
        // and leave out the length bytes.
        switch (length) {
        case 1:
            return {0xD4, 0x63};
        case 2:
            return {0xD5, 0x63};
        case 4:
            return {0xD6, 0x63};
        case 8:
            return {0xD7, 0x63};
        case 16:
            return {0xD8, 0x63};
        default:
            break;
        }
        // Other sizes take the smallest length field that fits, highest byte first: 105 gives C7
        // 69 63 and 320 gives C8 01 40 63. 0x63 is the type, 99.
        if (length <= 0xFF) return {0xC7, static_cast<uint8_t>(length), 0x63};
        if (length <= 0xFFFF)
            return {0xC8, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x63};
        return {0xC9,
                static_cast<uint8_t>(length >> 24),
                static_cast<uint8_t>(length >> 16),
                static_cast<uint8_t>(length >> 8),
                static_cast<uint8_t>(length),
                0x63};
    }

    // Splits a compressed value into its announced length field and LZ4 block, checking the framing.
    struct Parts {
        std::vector<uint8_t> lengthField;
        std::vector<uint8_t> block;
    };
    static Parts Split(const std::vector<uint8_t>& value) {
        MessagePackReader reader(value);
        const MessagePackExtension ext = reader.ReadExtension();
        EXPECT_TRUE(reader.End());
        EXPECT_EQ(ext.type, 99);
        EXPECT_GE(ext.payload.size(), 5u);
        // Rebuilding the header from the payload size and comparing it with the actual bytes also
        // proves that the shortest header was used, which reading alone would not show.
        const auto header = ExtensionHeader(static_cast<uint32_t>(ext.payload.size()));
        EXPECT_EQ(TestHex::Text(std::span(value).first(header.size())), TestHex::Text(header));
        return {{ext.payload.begin(), ext.payload.begin() + 5}, {ext.payload.begin() + 5, ext.payload.end()}};
    }

    // A compressed value with the given length field and block, framed by the format's rules.
    static std::vector<uint8_t> Frame(const std::vector<uint8_t>& lengthField,
                                      const std::vector<uint8_t>& block) {
        // The header is computed from the parts as given, so a damaged length field or block still
        // sits in a correct extension.
        std::vector<uint8_t> out = ExtensionHeader(static_cast<uint32_t>(lengthField.size() + block.size()));
        out.insert(out.end(), lengthField.begin(), lengthField.end());
        out.insert(out.end(), block.begin(), block.end());
        return out;
    }
};

TEST_F(Compression, FixedSizePrimitivesStayPlain) {
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(1, lz4)), "01");
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(2147483647, lz4)), "CE 7F FF FF FF");
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(0.5f, lz4)), "CA 3F 00 00 00");
}

// This is the longest text that stays plain; one more letter reaches the threshold.
TEST_F(Compression, ValuesBelow64BytesStayPlain) {
    const std::string text(61, 'a'); // D9 3D + 61 bytes = 63
    EXPECT_EQ(MessagePackSerializer::Serialize(text, lz4), MessagePackSerializer::Serialize(text, plain));
}

TEST_F(Compression, ValuesOf64BytesOrMoreBecomeOneLz4Extension) {
    // 62 letters and a two-byte header give exactly 64 bytes, the smallest size that is
    // compressed. 70000 letters with a five-byte header give 70005, which puts a nonzero value in
    // the third length byte as well: D2 00 01 11 75.
    for (size_t length : {62u, 200u, 70000u}) {
        const std::string text(length, 'a');
        const auto plainBytes = MessagePackSerializer::Serialize(text, plain);
        const auto compressed = MessagePackSerializer::Serialize(text, lz4);
        const Parts parts = Split(compressed);
        const auto n = static_cast<uint32_t>(plainBytes.size());
        EXPECT_EQ(TestHex::Text(parts.lengthField),
                  TestHex::Text(std::vector<uint8_t>{0xD2, static_cast<uint8_t>(n >> 24),
                                                     static_cast<uint8_t>(n >> 16),
                                                     static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)}));
        // Decompressing the block separately shows that it holds the complete plain encoding,
        // header included, and not just the text.
        EXPECT_EQ(Lz4Block::Decompress(parts.block, plainBytes.size()), plainBytes) << length;
        EXPECT_EQ(MessagePackSerializer::Deserialize<std::string>(compressed, lz4), text) << length;
    }
}

// Short values are written plain even with compression on, so a reader with these options has to
// accept both forms.
TEST_F(Compression, ReadingWithCompressionTakesPlainValuesToo) {
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::string>(TestHex::Bytes("A1 78"), lz4), "x");
    EXPECT_EQ(MessagePackSerializer::Deserialize<int>(TestHex::Bytes("CD 03 E7"), lz4), 999);
}

TEST_F(Compression, WithoutCompressionTheExtensionIsTheWrongKind) {
    const auto compressed = MessagePackSerializer::Serialize(std::string(100, 'b'), lz4);
    EXPECT_THROW(MessagePackSerializer::Deserialize<std::string>(compressed, plain), MessagePackError);
}

TEST_F(Compression, AnotherExtensionTypeIsTheWrongKind) {
    // D4 05 00 is an extension of type 5 with one data byte. Only type 99 is unpacked, so it is
    // not a text.
    EXPECT_THROW(MessagePackSerializer::Deserialize<std::string>(TestHex::Bytes("D4 05 00"), lz4),
                 MessagePackError);
}

TEST_F(Compression, TheLengthFieldMayUseAnyIntegerForm) {
    const std::string text(100, 'c');
    const auto plainBytes = MessagePackSerializer::Serialize(text, plain);
    const Parts parts = Split(MessagePackSerializer::Serialize(text, lz4));
    // The 102 plain bytes fit in the single byte 66, which here replaces the usual D2 00 00 00 66.
    const auto shortForm = Frame({static_cast<uint8_t>(plainBytes.size())}, parts.block); // fixint 102
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::string>(shortForm, lz4), text);
}

TEST_F(Compression, CorruptExtensionsFailCleanly) {
    const std::string text(300, 'd');
    const auto plainBytes = MessagePackSerializer::Serialize(text, plain);
    const Parts good = Split(MessagePackSerializer::Serialize(text, lz4));
    // 300 letters need a three-byte header, so n is 303 and the two near misses below announce 304
    // and 302.
    const auto n = static_cast<uint32_t>(plainBytes.size());
    auto field = [](uint32_t v) {
        return std::vector<uint8_t>{0xD2, static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                    static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    };
    // With at least three block bytes, the cuts below take bytes from the block alone and leave
    // the header and length field whole.
    ASSERT_GT(good.block.size(), 2u);
    const std::vector<uint8_t> cutBlock(good.block.begin(), good.block.end() - 1);
    std::vector<uint8_t> garbage(good.block.size(), 0xFF);
    const auto whole = Frame(good.lengthField, good.block);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // FF FF FF FF after D2 is a signed field and reads as -1. 50 MiB is far more than this block
    // could produce, as LZ4 yields at most about 255 bytes for each block byte. C7 00 63 is an
    // extension with an empty payload, so it has no length field to read.
    const std::vector<Case> cases = {
        {"length_one_too_long", Frame(field(n + 1), good.block)},
        {"length_one_too_short", Frame(field(n - 1), good.block)},
        {"negative_length", Frame(field(0xFFFFFFFF), good.block)},
        {"length_above_64_MiB", Frame(field(64u * 1024 * 1024 + 1), good.block)},
        {"length_the_block_cannot_hold", Frame(field(50u * 1024 * 1024), good.block)},
        {"block_truncated", Frame(good.lengthField, cutBlock)},
        {"block_garbage", Frame(good.lengthField, garbage)},
        {"block_missing", Frame(good.lengthField, {})},
        {"length_field_missing", TestHex::Bytes("C7 00 63")},
        {"length_field_is_text", Frame({0xA1, 0x78}, good.block)},
        {"input_cut_inside_the_extension", std::vector<uint8_t>(whole.begin(), whole.end() - 3)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(MessagePackSerializer::Deserialize<std::string>(c.bytes, lz4), MessagePackError)
            << c.name;
}

TEST_F(Compression, DecompressedBytesMustHoldTheWholeValue) {
    // A valid block whose content is a truncated string.
    const auto truncated = TestHex::Bytes("D9 50 61 61");
    const auto block = Lz4Block::Compress(truncated);
    const auto value = Frame({static_cast<uint8_t>(truncated.size())}, block);
    EXPECT_THROW(MessagePackSerializer::Deserialize<std::string>(value, lz4), MessagePackError);
}

TEST(Lz4Block, RoundTripsAndRefusesAWrongLength) {
    std::vector<uint8_t> data(5000);
    // The values repeat every 13 bytes, which gives LZ4 long matches and makes the block smaller
    // than the data.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 % 13);
    const auto block = Lz4Block::Compress(data);
    EXPECT_LT(block.size(), data.size());
    EXPECT_EQ(Lz4Block::Decompress(block, data.size()), data);
    // The length must match exactly: both 4999 and 5001 are refused for a block that holds 5000
    // bytes.
    EXPECT_THROW(Lz4Block::Decompress(block, data.size() - 1), MessagePackError);
    EXPECT_THROW(Lz4Block::Decompress(block, data.size() + 1), MessagePackError);
}

} // namespace
