#pragma once
// Formatters of primitives, texts, byte arrays and the engine's value types.
// - int: shortest integer form; reads any integer form whose value fits 32 bits.
// - float: always float 32; reads any number.
// - bool: true / false.
// - std::string: string; nil fails (read std::optional<std::string> where a text may be absent).
// - std::vector<uint8_t>: binary; nil fails (read std::optional<std::vector<uint8_t>> to accept it).
// - Vector2, Vector3, Quaternion, Color: an array of floats by position (x, y, z, w / r, g, b, a); missing
//   components read as 0, extra elements are skipped, nil fails.
#include "engine/math/Vector.h"
#include "engine/serialization/IMessagePackFormatter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class IntFormatter : public IMessagePackFormatter<int> {
public:
    void Serialize(MessagePackWriter& writer, const int& value,
                   const MessagePackSerializerOptions&) const override;
    int Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override;
};

class SingleFormatter : public IMessagePackFormatter<float> {
public:
    void Serialize(MessagePackWriter& writer, const float& value,
                   const MessagePackSerializerOptions&) const override;
    float Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override;
};

class BooleanFormatter : public IMessagePackFormatter<bool> {
public:
    void Serialize(MessagePackWriter& writer, const bool& value,
                   const MessagePackSerializerOptions&) const override;
    bool Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override;
};

class StringFormatter : public IMessagePackFormatter<std::string> {
public:
    void Serialize(MessagePackWriter& writer, const std::string& value,
                   const MessagePackSerializerOptions&) const override;
    std::string Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override;
};

class ByteArrayFormatter : public IMessagePackFormatter<std::vector<uint8_t>> {
public:
    void Serialize(MessagePackWriter& writer, const std::vector<uint8_t>& value,
                   const MessagePackSerializerOptions&) const override;
    std::vector<uint8_t> Deserialize(MessagePackReader& reader,
                                     const MessagePackSerializerOptions&) const override;
};

// An engine value type written as an array of its float members, in the order listed.
template <class T, float T::*... Members> class FloatArrayFormatter : public IMessagePackFormatter<T> {
public:
    void Serialize(MessagePackWriter& writer, const T& value,
                   const MessagePackSerializerOptions&) const override {
        writer.WriteArrayHeader(sizeof...(Members));
        (writer.WriteSingle(value.*Members), ...);
    }

    T Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions&) const override {
        constexpr float T::*members[] = {Members...};
        T value;
        for (float T::*member : members)
            value.*member = 0.0f;
        const uint32_t count = reader.ReadArrayHeader();
        for (uint32_t i = 0; i < count; ++i) {
            if (i < sizeof...(Members))
                value.*members[i] = reader.ReadSingle();
            else
                reader.Skip();
        }
        return value;
    }
};

using Vector2Formatter = FloatArrayFormatter<Vector2, &Vector2::x, &Vector2::y>;
using Vector3Formatter = FloatArrayFormatter<Vector3, &Vector3::x, &Vector3::y, &Vector3::z>;
using QuaternionFormatter =
    FloatArrayFormatter<Quaternion, &Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w>;
using ColorFormatter = FloatArrayFormatter<Color, &Color::r, &Color::g, &Color::b, &Color::a>;

} // namespace Engine
