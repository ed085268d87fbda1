#pragma once
// The serialiser's front: Serialize<T> / Deserialize<T> with the formatter that the options' resolver finds
// for T. Errors: every failure (no formatter for T, input that does not hold a T, a corrupt compressed value)
// throws Engine::MessagePackError; callers that must not fail catch it and take their fall-back.
//
// Compression (MessagePackCompression::Lz4Block) applies to the top-level value only: a fixed-size primitive
// (int, float, bool, ...) is written plainly; any other value is serialised plainly and, when that takes 64
// bytes or more, replaced by one LZ4 extension value (see Lz4Extension.h). Reading with compression
// decompresses a top-level extension of type 99 and decodes the result; reading without compression treats
// such an extension as a value of the wrong kind.
//
// Absent values: read std::optional<T> to accept nil (it yields no value); reading nil as a plain T fails.
#include "engine/serialization/IFormatterResolver.h"
#include "engine/serialization/Lz4Extension.h"
#include "engine/serialization/MessagePackReader.h"
#include "engine/serialization/MessagePackSerializerOptions.h"
#include "engine/serialization/MessagePackWriter.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace Engine {

// Types that compression never touches: their plain form is already a few bytes.
template <class T> inline constexpr bool IsFixedSizePrimitive = std::is_arithmetic_v<T> || std::is_enum_v<T>;

class MessagePackSerializer {
public:
    // The process-wide options used when none are given; the standard options until the game sets its own.
    static MessagePackSerializerOptions DefaultOptions();
    static void SetDefaultOptions(MessagePackSerializerOptions options);

    template <class T> static std::vector<uint8_t> Serialize(const T& value) {
        return Serialize(value, DefaultOptions());
    }

    template <class T>
    static std::vector<uint8_t> Serialize(const T& value, const MessagePackSerializerOptions& options) {
        MessagePackWriter writer;
        Serialize(writer, value, options);
        return writer.TakeBytes();
    }

    template <class T>
    static void Serialize(MessagePackWriter& writer, const T& value,
                          const MessagePackSerializerOptions& options) {
        const IMessagePackFormatter<T>& formatter = GetFormatterWithVerify<T>(options);
        if constexpr (!IsFixedSizePrimitive<T>) {
            if (options.Compression() == MessagePackCompression::Lz4Block) {
                MessagePackWriter plain;
                formatter.Serialize(plain, value, options);
                Lz4Extension::WriteMaybeCompressed(writer, plain.Bytes());
                return;
            }
        }
        formatter.Serialize(writer, value, options);
    }

    template <class T> static T Deserialize(std::span<const uint8_t> bytes) {
        return Deserialize<T>(bytes, DefaultOptions());
    }

    // Reads the first value of `bytes`; bytes after it are ignored.
    template <class T>
    static T Deserialize(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
        MessagePackReader reader(bytes);
        return Deserialize<T>(reader, options);
    }

    template <class T>
    static T Deserialize(MessagePackReader& reader, const MessagePackSerializerOptions& options) {
        const IMessagePackFormatter<T>& formatter = GetFormatterWithVerify<T>(options);
        if (options.Compression() == MessagePackCompression::Lz4Block) {
            if (std::optional<std::vector<uint8_t>> plain = Lz4Extension::TryRead(reader)) {
                MessagePackReader inner(*plain);
                return formatter.Deserialize(inner, options);
            }
        }
        return formatter.Deserialize(reader, options);
    }
};

} // namespace Engine
