#pragma once
// A saved value as the bytes of its file: the MessagePack of the value under the serialiser's default
// options. The file layer and the saveable components both encode and decode through these two.
#include "engine/serialization/MessagePackSerializer.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

namespace Ostrel::SaveUtility::RecordBytes {

using Bytes = std::vector<uint8_t>;

// Throws when the value cannot be serialised.
template <class T> Bytes Encode(const T& value) {
    return Engine::MessagePackSerializer::Serialize(value, Engine::MessagePackSerializer::DefaultOptions());
}

// False, leaving `out` as it was, when the bytes do not decode; a nil decodes as no value.
template <class T> bool DecodeInto(const Bytes& bytes, std::optional<T>& out) {
    try {
        out = Engine::MessagePackSerializer::Deserialize<std::optional<T>>(
            bytes, Engine::MessagePackSerializer::DefaultOptions());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Ostrel::SaveUtility::RecordBytes
