/*
 * Feeds hand-written MessagePack bytes to the reader and checks the values, the position it stops
 * at and the errors it raises. Tables of hex literals drive the parameterized suites for integers,
 * floats and malformed input; the single tests walk longer sequences in which each read must leave
 * the reader exactly at the next value. End() at the close of such a walk proves that nothing was
 * left over or read twice. Failures are expected as MessagePackError, whether the kind is wrong,
 * the number does not fit or the input stops early.
 */
#include "serialization/HexBytes.h"

#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackReader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Engine::MessagePackError;
using Engine::MessagePackReader;
using Engine::MessagePackType;

namespace {

struct IntCase {
    const char* hex;
    int32_t value;
};

class ReadInt32Accepts : public testing::TestWithParam<IntCase> {};

// End() matters as much as the value: a 64-bit form takes nine bytes, and a reader that stopped
// after the low part would still have the right number in some cases.
TEST_P(ReadInt32Accepts, AnyIntegerFormThatFits32Bits) {
    const auto bytes = TestHex::Bytes(GetParam().hex);
    MessagePackReader reader(bytes);
    EXPECT_EQ(reader.ReadInt32(), GetParam().value);
    EXPECT_TRUE(reader.End());
}

// The value decides, not the width or sign of the form: CD 03 E7 is 3 * 256 + 231 = 999, a 5 is
// accepted even from a uint64 or int8, and each end of the int32 range is read from a 32-bit form.
INSTANTIATE_TEST_SUITE_P(Forms, ReadInt32Accepts,
                         testing::Values(IntCase{"05", 5}, IntCase{"FF", -1}, IntCase{"CC FA", 250},
                                         IntCase{"CD 03 E7", 999}, IntCase{"CE 7F FF FF FF", 2147483647},
                                         IntCase{"CF 00 00 00 00 00 00 00 05", 5}, IntCase{"D0 80", -128},
                                         IntCase{"D0 05", 5}, IntCase{"D1 80 00", -32768},
                                         IntCase{"D2 80 00 00 00", std::numeric_limits<int32_t>::min()},
                                         IntCase{"D3 FF FF FF FF FF FF FF FF", -1},
                                         IntCase{"D3 00 00 00 00 00 00 00 07", 7}));

struct RejectCase {
    const char* name;
    const char* hex;
};

// GoogleTest appends this text to the test's name, so the names must be unique within one
// instantiation and hold only letters, digits and underscores.
std::string RejectName(const testing::TestParamInfo<RejectCase>& info) {
    return info.param.name;
}

class ReadInt32Rejects : public testing::TestWithParam<RejectCase> {};

TEST_P(ReadInt32Rejects, WithMessagePackError) {
    const auto bytes = TestHex::Bytes(GetParam().hex);
    // The reader is built outside the EXPECT_THROW, so even for empty input the error has to come
    // from the read and not from the constructor.
    MessagePackReader reader(bytes);
    EXPECT_THROW(reader.ReadInt32(), MessagePackError);
}

// The numeric cases lie just outside the range or would pass if cut to 32 bits: CE 80 00 00 00 is
// 2147483648, one too many; the int64 is -2147483649, one too few; the uint64 is 4294967296, whose
// low 32 bits are 0.
INSTANTIATE_TEST_SUITE_P(Cases, ReadInt32Rejects,
                         testing::Values(RejectCase{"uint32_above_int_max", "CE 80 00 00 00"},
                                         RejectCase{"uint64_large", "CF 00 00 00 01 00 00 00 00"},
                                         RejectCase{"int64_below_int_min", "D3 FF FF FF FF 7F FF FF FF"},
                                         RejectCase{"text", "A1 78"}, RejectCase{"float", "CA 3F 80 00 00"},
                                         RejectCase{"nil", "C0"}, RejectCase{"bool", "C3"},
                                         RejectCase{"array", "91 01"}, RejectCase{"empty_input", ""},
                                         RejectCase{"truncated_uint16", "CD 01"}),
                         RejectName);

struct FloatCase {
    const char* hex;
    float value;
};

class ReadSingleAccepts : public testing::TestWithParam<FloatCase> {};

TEST_P(ReadSingleAccepts, AnyNumber) {
    const auto bytes = TestHex::Bytes(GetParam().hex);
    MessagePackReader reader(bytes);
    EXPECT_EQ(reader.ReadSingle(), GetParam().value);
}

// Exact comparison works because each finite value here has an exact float form. CB 3F E8 ... is
// 1.5 * 2^-1 = 0.75 as a float 64, and integers convert too: CD 04 B0 is 4 * 256 + 176 = 1200.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadSingleAccepts,
    testing::Values(FloatCase{"CA 3F 40 00 00", 0.75f}, FloatCase{"CB 3F E8 00 00 00 00 00 00", 0.75f},
                    FloatCase{"01", 1.0f}, FloatCase{"FF", -1.0f}, FloatCase{"CD 04 B0", 1200.0f},
                    FloatCase{"D2 80 00 00 00", -2147483648.0f},
                    // a float 64 beyond the float range saturates instead of overflowing
                    FloatCase{"CB 7F EF FF FF FF FF FF FF", std::numeric_limits<float>::infinity()},
                    FloatCase{"CB FF EF FF FF FF FF FF FF", -std::numeric_limits<float>::infinity()}));

// A boolean does not count as 1, and an empty array or empty binary does not count as 0. The
// literal is streamed so that a failure tells which input was accepted.
TEST(MessagePackReader, ReadSingleRejectsOtherKinds) {
    for (const char* hex : {"A1 78", "C0", "C3", "90", "C4 00"}) {
        const auto bytes = TestHex::Bytes(hex);
        MessagePackReader reader(bytes);
        EXPECT_THROW(reader.ReadSingle(), MessagePackError) << hex;
    }
}

TEST(MessagePackReader, ReadsStringsInEveryForm) {
    // The same kind of value with its length in the lead byte (A3), then in one, two and four
    // bytes (D9, DA, DB), and a nil at the end.
    const auto bytes = TestHex::Bytes("A3 61 62 63 D9 01 78 DA 00 01 79 DB 00 00 00 01 7A C0");
    MessagePackReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), "abc");
    EXPECT_EQ(reader.ReadString(), "x");
    EXPECT_EQ(reader.ReadStringOrNil(), "y");
    EXPECT_EQ(reader.ReadStringOrNil(), "z");
    // The nil is consumed as well as reported, otherwise End() below would be false.
    EXPECT_EQ(reader.ReadStringOrNil(), std::nullopt);
    EXPECT_TRUE(reader.End());
}

TEST(MessagePackReader, ReadStringRefusesNilAndOtherKinds) {
    // The last input is binary holding the letter a: bytes that would be valid text are still
    // refused when the form is not a string.
    for (const char* hex : {"C0", "05", "C4 01 61"}) {
        const auto bytes = TestHex::Bytes(hex);
        MessagePackReader reader(bytes);
        EXPECT_THROW(reader.ReadString(), MessagePackError) << hex;
    }
}

TEST(MessagePackReader, SkipsWholeNestedValues) {
    // [[1, "x"], {1: nil, "k": [2, 3]}, 5]
    const auto bytes = TestHex::Bytes("93 92 01 A1 78 82 01 C0 A1 6B 92 02 03 05");
    MessagePackReader reader(bytes);
    ASSERT_EQ(reader.ReadArrayHeader(), 3u);
    // Passes 92 01 A1 78 as one value, with both elements, so that the reader stands on the 82 of
    // the map.
    reader.Skip();
    // Peeking must not move the reader, or the next Skip would start inside the map and the 5
    // would not be found.
    EXPECT_EQ(reader.PeekType(), MessagePackType::Map);
    reader.Skip();
    EXPECT_EQ(reader.ReadInt32(), 5);
    EXPECT_TRUE(reader.End());
}

TEST(MessagePackReader, WalksMapsAsKeyValuePairs) {
    const auto bytes = TestHex::Bytes("82 A1 61 01 A1 62 C4 01 FF");
    MessagePackReader reader(bytes);
    // The header counts pairs, so 2 means four values to read, key before value.
    ASSERT_EQ(reader.ReadMapHeader(), 2u);
    EXPECT_EQ(reader.ReadString(), "a");
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.ReadString(), "b");
    const auto binary = reader.ReadBinary();
    // Stops the test here if the size is wrong, since the next line indexes the first byte.
    ASSERT_EQ(binary.size(), 1u);
    EXPECT_EQ(binary[0], 0xFF);
    EXPECT_TRUE(reader.End());
}

TEST(MessagePackReader, ReadsConsecutiveTopLevelValues) {
    const auto bytes = TestHex::Bytes("01 92 02 03 C0");
    MessagePackReader reader(bytes);
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.Consumed(), 1u);
    // Reading the header enters the array and nothing has to be called to leave it: after its two
    // elements the reader is at the nil that follows at top level.
    EXPECT_EQ(reader.ReadArrayHeader(), 2u);
    EXPECT_EQ(reader.ReadInt32(), 2);
    EXPECT_EQ(reader.ReadInt32(), 3);
    EXPECT_FALSE(reader.End());
    EXPECT_TRUE(reader.TryReadNil());
    EXPECT_TRUE(reader.End());
}

TEST(MessagePackReader, ReadsExtensionsWithoutTouchingThePayload) {
    // D6 is a four-byte extension of type 0x63 = 99; C7 00 05 gives its length first, here 0, and
    // then type 5.
    const auto bytes = TestHex::Bytes("D6 63 01 02 03 04 C7 00 05");
    MessagePackReader reader(bytes);
    // The peek leaves the extension in place, and the read below returns the same type together
    // with the payload.
    EXPECT_EQ(reader.PeekExtension().type, 99);
    const auto ext = reader.ReadExtension();
    EXPECT_EQ(ext.type, 99);
    EXPECT_EQ(TestHex::Text(ext.payload), "01 02 03 04");
    const auto empty = reader.ReadExtension();
    EXPECT_EQ(empty.type, 5);
    EXPECT_TRUE(empty.payload.empty());
}

// Malformed input fails with MessagePackError before any element is read; the announced counts and lengths
// are far beyond the input, so an allocation sized by them would show under the sanitizers.
class MalformedInput : public testing::TestWithParam<RejectCase> {};

// Skip has to walk through the whole value, so it also reaches faults that lie behind a valid
// header, such as the C1 after the first element in 92 01 C1.
TEST_P(MalformedInput, FailsCleanly) {
    const auto bytes = TestHex::Bytes(GetParam().hex);
    MessagePackReader reader(bytes);
    EXPECT_THROW(reader.Skip(), MessagePackError);
}

// Each input but the reserved bytes promises more than it holds: A5 announces five characters and
// two follow, and DD FF FF FF FF announces 4294967295 elements with one byte behind it. For the
// map of that size, keys and values together would not even be countable in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    testing::Values(
        RejectCase{"reserved_byte", "C1"}, RejectCase{"reserved_byte_inside_array", "92 01 C1"},
        RejectCase{"array_missing_elements", "93 01 02"}, RejectCase{"string_cut_short", "A5 41 42"},
        RejectCase{"binary_cut_short", "C4 05 00"}, RejectCase{"array16_header_cut", "DC 00"},
        RejectCase{"huge_array32", "DD FF FF FF FF 00"}, RejectCase{"huge_map32", "DF FF FF FF FF 00 00"},
        RejectCase{"huge_str32", "DB FF FF FF FF 41"}, RejectCase{"huge_ext32", "C9 FF FF FF FF 63 00"},
        RejectCase{"nested_huge_array", "91 91 DD 7F FF FF FF"}, RejectCase{"fixext16_cut", "D8 63 00 00"}),
    RejectName);

TEST(MessagePackReader, RefusesNestingDeeperThanTheUnpackerAllows) {
    // 200 arrays of one element each, closed by a 0 in the innermost. The input is complete and
    // well formed, so only its depth can cause the error.
    std::vector<uint8_t> bytes(200, 0x91);
    bytes.push_back(0x00);
    MessagePackReader reader(bytes);
    EXPECT_THROW(reader.Skip(), MessagePackError);
}

TEST(MessagePackReader, WrongKindErrorNamesBothKinds) {
    const auto bytes = TestHex::Bytes("A1 78");
    MessagePackReader reader(bytes);
    try {
        reader.ReadArrayHeader();
        FAIL() << "no error";
    } catch (const MessagePackError& e) {
        // The full message is compared, so a change of its wording has to be made here too.
        EXPECT_STREQ(e.what(), "MessagePack read failed: expected array, found string");
    }
}

} // namespace
