/*
 * Runs the writer through a table of calls and compares the size and the leading bytes of what it
 * produced. Each case carries a function that performs the write, so integers, scalars, strings,
 * containers and extensions share one test body. The cases sit on both sides of the limits where
 * MessagePack changes its form, because that is where a wrong comparison would choose a longer or
 * too narrow encoding.
 */
#include "serialization/HexBytes.h"

#include "engine/serialization/MessagePackWriter.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using Engine::MessagePackWriter;

namespace {

struct WriteCase {
    std::string name;
    std::function<void(MessagePackWriter&)> write;
    std::string expectedStart; // the header, or the whole value when it is short
    // Counts header and content together, so a long payload is checked by its size without being
    // spelled out.
    size_t expectedSize;
};

// For values short enough to write in full. The size is taken before the text is moved away in the
// return.
WriteCase Whole(std::string name, std::function<void(MessagePackWriter&)> write, std::string hex) {
    const size_t size = TestHex::Bytes(hex).size();
    return {std::move(name), std::move(write), std::move(hex), size};
}

std::string CaseName(const testing::TestParamInfo<WriteCase>& info) {
    return info.param.name;
}

class MessagePackWriterForms : public testing::TestWithParam<WriteCase> {};

TEST_P(MessagePackWriterForms, WritesTheShortestForm) {
    const WriteCase& c = GetParam();
    MessagePackWriter writer;
    c.write(writer);
    const auto start = TestHex::Bytes(c.expectedStart);
    // Must stop the test on a mismatch: taking the first start.size() bytes below is only defined
    // if the output is at least that long.
    ASSERT_EQ(writer.Size(), c.expectedSize);
    EXPECT_EQ(TestHex::Text(std::span(writer.Bytes()).first(start.size())), TestHex::Text(start));
}

// These helpers return functions that run only later, inside the test, so the argument is captured
// by value.
auto Int(int v) {
    return [v](MessagePackWriter& w) { w.WriteInt32(v); };
}
auto Str(size_t n) {
    return [n](MessagePackWriter& w) { w.WriteString(std::string(n, 'x')); };
}
auto Bin(size_t n) {
    return [n](MessagePackWriter& w) { w.WriteBinary(std::vector<uint8_t>(n, 7)); };
}
auto Ext(uint32_t n) {
    return [n](MessagePackWriter& w) {
        w.WriteExtensionHeader(99, n);
        // The header only announces the length; the payload has to follow as raw bytes, in exactly
        // the announced number.
        w.WriteRaw(std::vector<uint8_t>(n, 0));
    };
}

// The cases come in pairs around each limit. 127 still fits in the lead byte and 128 needs CC; -32
// is E0 in one byte, while -33 takes D0 DF. Numbers from 128 up use the unsigned forms, so 255
// stays at two bytes where a signed form would need three.
INSTANTIATE_TEST_SUITE_P(
    Integers, MessagePackWriterForms,
    testing::Values(Whole("zero", Int(0), "00"), Whole("fixint_max", Int(127), "7F"),
                    Whole("uint8_min", Int(128), "CC 80"), Whole("uint8_250", Int(250), "CC FA"),
                    Whole("uint8_max", Int(255), "CC FF"), Whole("uint16_min", Int(256), "CD 01 00"),
                    Whole("uint16_999", Int(999), "CD 03 E7"), Whole("uint16_max", Int(65535), "CD FF FF"),
                    Whole("uint32_min", Int(65536), "CE 00 01 00 00"),
                    Whole("int_max", Int(std::numeric_limits<int>::max()), "CE 7F FF FF FF"),
                    Whole("minus_one", Int(-1), "FF"), Whole("negative_fixint_min", Int(-32), "E0"),
                    Whole("int8_first", Int(-33), "D0 DF"), Whole("int8_min", Int(-128), "D0 80"),
                    Whole("int16_first", Int(-129), "D1 FF 7F"), Whole("int16_min", Int(-32768), "D1 80 00"),
                    Whole("int32_first", Int(-32769), "D2 FF FF 7F FF"),
                    Whole("int_min", Int(std::numeric_limits<int>::min()), "D2 80 00 00 00")),
    CaseName);

// A float keeps its five-byte form even when a whole number would fit in one byte, so the reader
// of the data can still tell the kinds apart.
INSTANTIATE_TEST_SUITE_P(
    Scalars, MessagePackWriterForms,
    testing::Values(
        Whole(
            "nil", [](MessagePackWriter& w) { w.WriteNil(); }, "C0"),
        Whole(
            "true", [](MessagePackWriter& w) { w.WriteBoolean(true); }, "C3"),
        Whole(
            "false", [](MessagePackWriter& w) { w.WriteBoolean(false); }, "C2"),
        Whole(
            "float_three_quarters", [](MessagePackWriter& w) { w.WriteSingle(0.75f); }, "CA 3F 40 00 00"),
        Whole(
            "float_one_is_still_float32", [](MessagePackWriter& w) { w.WriteSingle(1.0f); },
            "CA 3F 80 00 00"),
        Whole(
            "float_negative", [](MessagePackWriter& w) { w.WriteSingle(-3.5f); }, "CA C0 60 00 00")),
    CaseName);

// The size is lead byte, length field and content: 32 characters give 1 + 1 + 32 = 34, and 65536
// give 1 + 4 + 65536 = 65541. Binary has no form with the length in the lead byte, so even an
// empty one takes two bytes. For arrays and maps only the header is written, which is why their
// sizes stay at 1, 3 or 5.
INSTANTIATE_TEST_SUITE_P(
    Lengths, MessagePackWriterForms,
    testing::Values(
        WriteCase{"str_empty", Str(0), "A0", 1}, WriteCase{"fixstr_max", Str(31), "BF", 32},
        WriteCase{"str8_min", Str(32), "D9 20", 34}, WriteCase{"str8_max", Str(255), "D9 FF", 257},
        WriteCase{"str16_min", Str(256), "DA 01 00", 259},
        WriteCase{"str32_min", Str(65536), "DB 00 01 00 00", 65541},
        WriteCase{"bin8_empty", Bin(0), "C4 00", 2}, WriteCase{"bin8_max", Bin(255), "C4 FF", 257},
        WriteCase{"bin16_min", Bin(256), "C5 01 00", 259},
        WriteCase{"bin32_min", Bin(65536), "C6 00 01 00 00", 65541},
        WriteCase{"fixarray_max", [](MessagePackWriter& w) { w.WriteArrayHeader(15); }, "9F", 1},
        WriteCase{"array16", [](MessagePackWriter& w) { w.WriteArrayHeader(16); }, "DC 00 10", 3},
        WriteCase{"array32", [](MessagePackWriter& w) { w.WriteArrayHeader(65536); }, "DD 00 01 00 00", 5},
        WriteCase{"fixmap_max", [](MessagePackWriter& w) { w.WriteMapHeader(15); }, "8F", 1},
        WriteCase{"map16", [](MessagePackWriter& w) { w.WriteMapHeader(16); }, "DE 00 10", 3},
        WriteCase{"map32", [](MessagePackWriter& w) { w.WriteMapHeader(65536); }, "DF 00 01 00 00", 5}),
    CaseName);

// Only the lengths 1, 2, 4, 8 and 16 have a form without a length field. Three bytes therefore
// cost a longer header than four: C7 03 63 and 3 bytes make 6, just as D6 63 and 4 bytes do. The
// type, 99 = 0x63, comes after the length.
INSTANTIATE_TEST_SUITE_P(ExtensionHeaders, MessagePackWriterForms,
                         testing::Values(WriteCase{"fixext1", Ext(1), "D4 63", 3},
                                         WriteCase{"fixext2", Ext(2), "D5 63", 4},
                                         WriteCase{"fixext4", Ext(4), "D6 63", 6},
                                         WriteCase{"fixext8", Ext(8), "D7 63", 10},
                                         WriteCase{"fixext16", Ext(16), "D8 63", 18},
                                         WriteCase{"ext8_three", Ext(3), "C7 03 63", 6},
                                         WriteCase{"ext8_seventeen", Ext(17), "C7 11 63", 20},
                                         WriteCase{"ext8_max", Ext(255), "C7 FF 63", 258},
                                         WriteCase{"ext16_min", Ext(256), "C8 01 00 63", 260},
                                         WriteCase{"ext32_min", Ext(65536), "C9 00 01 00 00 63", 65542}),
                         CaseName);

} // namespace
