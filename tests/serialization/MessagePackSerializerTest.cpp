/*
 * Checks the serializer from typed values to bytes and back, including how formatters are chosen.
 * Two helpers carry most tests: one turns a value into hex text, the other turns hex text into a
 * value, both with explicitly passed standard options. Later tests add a formatter and resolver of
 * their own whose output differs visibly from the standard one, which shows who answered in a
 * chain. One test replaces the process-wide default options and has to put them back for the tests
 * that follow.
 */
#include "serialization/HexBytes.h"

#include "engine/math/Vector.h"
#include "engine/serialization/MessagePackError.h"
#include "engine/serialization/MessagePackSerializer.h"
#include "engine/serialization/Resolvers.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Built once and passed explicitly, so the tests using it do not depend on the default options
// that one test below replaces.
const MessagePackSerializerOptions& Standard() {
    static const MessagePackSerializerOptions options = MessagePackSerializerOptions::Standard();
    return options;
}

template <class T> std::string Hex(const T& value) {
    return TestHex::Text(MessagePackSerializer::Serialize(value, Standard()));
}

// T cannot be deduced from the hex text, so callers name it, as in Read<bool>("C2").
template <class T> T Read(const char* hex) {
    return MessagePackSerializer::Deserialize<T>(TestHex::Bytes(hex), Standard());
}

TEST(MessagePackSerializer, WritesBuiltinTypes) {
    EXPECT_EQ(Hex(250), "CC FA");
    EXPECT_EQ(Hex(-1), "FF");
    EXPECT_EQ(Hex(0.75f), "CA 3F 40 00 00");
    EXPECT_EQ(Hex(true), "C3");
    EXPECT_EQ(Hex(std::string("Hidden")), "A6 48 69 64 64 65 6E");
    // A vector of uint8_t becomes one binary value (C4, length, bytes), unlike the vector of int
    // below, which becomes an array of separately encoded numbers.
    EXPECT_EQ(Hex(std::vector<uint8_t>{1, 2}), "C4 02 01 02");
    // A vector is an array of its components, each a float 32 even when it is a whole number: 1 is
    // written as CA 3F 80 00 00 and not as 01.
    EXPECT_EQ(Hex(Vector3(1, 0, -3.5f)), "93 CA 3F 80 00 00 CA 00 00 00 00 CA C0 60 00 00");
    EXPECT_EQ(Hex(Quaternion(0, 0, 0, 1)), "94 CA 00 00 00 00 CA 00 00 00 00 CA 00 00 00 00 CA 3F 80 00 00");
    // Each element takes its own shortest form: 1 fits in one byte, while 300 = 0x012C needs the
    // uint16 form.
    EXPECT_EQ(Hex(std::vector<int>{1, 300}), "92 01 CD 01 2C");
    EXPECT_EQ(Hex(std::optional<int>()), "C0");
    EXPECT_EQ(Hex(std::optional<std::string>("x")), "A1 78");
    EXPECT_EQ(Hex(std::map<std::string, int>{{"a", 1}}), "81 A1 61 01");
}

TEST(MessagePackSerializer, ReadsBackWhatItWrites) {
    // An empty inner list and a number beyond 16 bits are included, so the round trip covers more
    // than the smallest forms.
    const std::vector<std::vector<int>> nested = {{1, 2}, {}, {-70000}};
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::vector<std::vector<int>>>(
                  MessagePackSerializer::Serialize(nested, Standard()), Standard()),
              nested);
    // 300 bytes exceed the 255 that a one-byte length can state, so the longer binary header is
    // used.
    const std::vector<uint8_t> bytes(300, 0xAB);
    EXPECT_EQ(MessagePackSerializer::Deserialize<std::vector<uint8_t>>(
                  MessagePackSerializer::Serialize(bytes, Standard()), Standard()),
              bytes);
    EXPECT_EQ(Read<std::string>("A3 61 62 63"), "abc");
    EXPECT_FALSE(Read<bool>("C2"));
}

TEST(MessagePackSerializer, ReadsVectorsByPosition) {
    // Components missing at the end become 0, while elements beyond the third are passed over
    // whatever their kind, as the text in the next line shows.
    EXPECT_EQ(Read<Vector3>("92 01 02"), Vector3(1, 2, 0));
    EXPECT_EQ(Read<Vector3>("94 01 02 03 A1 78"), Vector3(1, 2, 3));
    // The three components come as float 64, float 32 and integer; each is read as a number on its
    // own.
    EXPECT_EQ(Read<Vector3>("93 CB 3F E8 00 00 00 00 00 00 CA 3F 40 00 00 FF"), Vector3(0.75f, 0.75f, -1));
    // A missing w is 0, not the identity's 1.
    EXPECT_EQ(Read<Quaternion>("93 01 02 03"), Quaternion(1, 2, 3, 0));
    EXPECT_THROW(Read<Vector3>("C0"), MessagePackError);
    EXPECT_THROW(Read<Quaternion>("C0"), MessagePackError);
    // A wrong kind among the needed components is an error, unlike the same text behind them two
    // checks above.
    EXPECT_THROW(Read<Vector3>("93 01 A1 78 03"), MessagePackError);
}

TEST(MessagePackSerializer, NilIsOnlyAcceptedThroughOptional) {
    EXPECT_THROW(Read<std::string>("C0"), MessagePackError);
    EXPECT_THROW(Read<std::vector<int>>("C0"), MessagePackError);
    EXPECT_THROW(Read<std::vector<uint8_t>>("C0"), MessagePackError);
    EXPECT_EQ(Read<std::optional<std::string>>("C0"), std::nullopt);
    EXPECT_EQ(Read<std::optional<std::vector<int>>>("C0"), std::nullopt);
    // With a value present, the optional hands over to the formatter of its content, here the
    // binary one.
    EXPECT_EQ(Read<std::optional<std::vector<uint8_t>>>("C4 01 09"), std::vector<uint8_t>{9});
}

// The input has three pairs, a:1, b:2 and a:3. The repeated key is no error, but its later value
// is read and dropped, leaving two entries.
TEST(MessagePackSerializer, MapKeepsTheFirstValueOfARepeatedKey) {
    const auto map = Read<std::map<std::string, int>>("83 A1 61 01 A1 62 02 A1 61 03");
    EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST(MessagePackSerializer, TextReadAsIntFailsAndIntReadAsFloatKeepsTheNumber) {
    EXPECT_THROW(MessagePackSerializer::Deserialize<int>(
                     MessagePackSerializer::Serialize(std::string("5"), Standard()), Standard()),
                 MessagePackError);
    // 1200 is written in an integer form, so this shows that a float can be read from data whose
    // writer used an int. There is no such bridge from the text "5" to a number.
    EXPECT_EQ(MessagePackSerializer::Deserialize<float>(MessagePackSerializer::Serialize(1200, Standard()),
                                                        Standard()),
              1200.0f);
}

TEST(MessagePackSerializer, EmptyInputFails) {
    EXPECT_THROW(MessagePackSerializer::Deserialize<int>(std::span<const uint8_t>(), Standard()),
                 MessagePackError);
}

// Has no formatter in the standard resolver, and must not get one, or the test below loses its
// meaning.
struct Unregistered {};

TEST(MessagePackSerializer, ATypeWithoutFormatterFailsWithItsName) {
    try {
        MessagePackSerializer::Serialize(Unregistered{}, Standard());
        FAIL() << "no error";
    } catch (const MessagePackError& e) {
        // Searches for the name instead of comparing the whole message, because the spelling of a
        // type name, for example its namespace, may differ between compilers.
        EXPECT_NE(std::string(e.what()).find("Unregistered"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Read<Unregistered>("C0"), MessagePackError);
}

// Writes ints as float 32, to tell which resolver answered.
class IntAsFloatFormatter : public IMessagePackFormatter<int> {
public:
    void Serialize(MessagePackWriter& writer, const int& value,
                   const MessagePackSerializerOptions&) const override {
        writer.WriteSingle(static_cast<float>(value));
    }
    int Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override {
        // The cast drops any fraction, which does not matter for values that WriteSingle wrote
        // from small whole numbers.
        return static_cast<int>(reader.ReadSingle());
    }
};

class IntAsFloatResolver : public IFormatterResolver {
public:
    IntAsFloatResolver() { registry_.Add<int>(std::make_shared<IntAsFloatFormatter>()); }
    // The result is an untyped pointer; the type in the request is what ties it to the right
    // formatter. A type not added in the constructor is left to the next resolver in a chain.
    const void* Find(const FormatterRequest& request) const override { return registry_.Find(request.type); }

private:
    FormatterRegistry registry_;
};

// Both chains hold the same two resolvers and differ only in order. An int 2 therefore comes out
// as CA 40 00 00 00 (2.0 as a float 32) or as 02, depending on who is asked first.
TEST(CompositeResolver, TheFirstResolverThatKnowsATypeWins) {
    auto custom = std::make_shared<IntAsFloatResolver>();
    const MessagePackSerializerOptions customFirst(std::make_shared<CompositeResolver>(
        std::vector<std::shared_ptr<const IFormatterResolver>>{custom, StandardResolver::Instance()}));
    const MessagePackSerializerOptions standardFirst(std::make_shared<CompositeResolver>(
        std::vector<std::shared_ptr<const IFormatterResolver>>{StandardResolver::Instance(), custom}));

    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(2, customFirst)), "CA 40 00 00 00");
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(2, standardFirst)), "02");
    // Element formatters are found through the same chain, so a list of ints follows the first resolver too.
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(std::vector<int>{2}, customFirst)),
              "91 CA 40 00 00 00");
    // Types the first resolver does not know fall through to the next.
    EXPECT_EQ(TestHex::Text(MessagePackSerializer::Serialize(std::string("a"), customFirst)), "A1 61");
}

TEST(MessagePackSerializer, DefaultOptionsAreStandardWithoutCompressionUntilReplaced) {
    // Kept as a copy, because the defaults are shared by the whole process and must be restored at
    // the end.
    const MessagePackSerializerOptions before = MessagePackSerializer::DefaultOptions();
    EXPECT_EQ(before.Compression(), MessagePackCompression::None);

    MessagePackSerializer::SetDefaultOptions(before.WithCompression(MessagePackCompression::Lz4Block));
    EXPECT_EQ(MessagePackSerializer::DefaultOptions().Compression(), MessagePackCompression::Lz4Block);
    const std::string longText(100, 'a');
    const auto compressed = MessagePackSerializer::Serialize(longText);
    // A non-fatal check, so that the restoring call below is reached even when it fails.
    EXPECT_EQ(MessagePackReader(compressed).PeekType(), MessagePackType::Extension)
        << "default options are used when none are given";

    MessagePackSerializer::SetDefaultOptions(before);
    const auto plain = MessagePackSerializer::Serialize(longText);
    EXPECT_EQ(MessagePackReader(plain).PeekType(), MessagePackType::String);
}

} // namespace
