/*
 * Connects the formatter interface to the MessagePack writer and reader for ints, floats, bools,
 * strings and byte vectors. Each method forwards to one writer or reader call, so range and kind
 * checks happen in the reader, whose errors pass through unchanged. The options go unused because
 * these types have no elements that need a formatter of their own.
 */
#include "engine/serialization/BuiltinFormatters.h"

namespace Engine {

void IntFormatter::Serialize(MessagePackWriter& writer, const int& value,
                             const MessagePackSerializerOptions&) const {
    writer.WriteInt32(value);
}
// Any integer width is accepted as long as the value fits: 2147483647 reads, 2147483648 throws.
int IntFormatter::Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const {
    return reader.ReadInt32();
}

void SingleFormatter::Serialize(MessagePackWriter& writer, const float& value,
                                const MessagePackSerializerOptions&) const {
    writer.WriteSingle(value);
}
// Integers are accepted too, and a finite double beyond float range reads as an infinity.
float SingleFormatter::Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const {
    return reader.ReadSingle();
}

void BooleanFormatter::Serialize(MessagePackWriter& writer, const bool& value,
                                 const MessagePackSerializerOptions&) const {
    writer.WriteBoolean(value);
}
bool BooleanFormatter::Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const {
    return reader.ReadBoolean();
}

void StringFormatter::Serialize(MessagePackWriter& writer, const std::string& value,
                                const MessagePackSerializerOptions&) const {
    writer.WriteString(value);
}
std::string StringFormatter::Deserialize(MessagePackReader& reader,
                                         const MessagePackSerializerOptions&) const {
    return reader.ReadString();
}

void ByteArrayFormatter::Serialize(MessagePackWriter& writer, const std::vector<uint8_t>& value,
                                   const MessagePackSerializerOptions&) const {
    writer.WriteBinary(value);
}
std::vector<uint8_t> ByteArrayFormatter::Deserialize(MessagePackReader& reader,
                                                     const MessagePackSerializerOptions&) const {
    const auto bytes = reader.ReadBinary();
    // ReadBinary returns a span that owns nothing, so the bytes are copied for the caller to keep.
    return {bytes.begin(), bytes.end()};
}

} // namespace Engine
