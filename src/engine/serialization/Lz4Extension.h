#pragma once
// The compressed form of a serialised value: one extension value of type 99 whose payload is the plain
// length as an int 32 (always written 0xD2 + 4 bytes big-endian), then one LZ4 block of the plain bytes.
#include "engine/serialization/MessagePackReader.h"
#include "engine/serialization/MessagePackWriter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine::Lz4Extension {

inline constexpr int8_t TypeCode = 99;
// Plain values shorter than this are written as they are.
inline constexpr size_t Threshold = 64;

// Writes already-serialised bytes: as they are when shorter than Threshold, otherwise compressed.
void WriteMaybeCompressed(MessagePackWriter& writer, std::span<const uint8_t> plain);
void WriteCompressed(MessagePackWriter& writer, std::span<const uint8_t> plain);

// When the next value is an extension of type 99: consumes it and returns the plain bytes it holds.
// Otherwise consumes nothing and returns no value. Throws MessagePackError when the extension is corrupt
// (a bad length, a length above Lz4Block::MaxUncompressedLength, a block that does not decode to it).
std::optional<std::vector<uint8_t>> TryRead(MessagePackReader& reader);

} // namespace Engine::Lz4Extension
