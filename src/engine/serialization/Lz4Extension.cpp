/*
 * Stores serialised bytes either raw or as an LZ4 extension, and unpacks that extension again.
 * WriteCompressed puts the plain length before the block because decompression needs it; TryRead
 * reads it back, then hands the rest of the payload to Lz4Block.
 */
#include "engine/serialization/Lz4Extension.h"

#include "engine/serialization/Lz4Block.h"
#include "engine/serialization/MessagePackError.h"

#include <limits>
#include <string>

namespace Engine::Lz4Extension {

static constexpr size_t LengthFieldSize = 5; // 0xD2 + 4 bytes

void WriteMaybeCompressed(MessagePackWriter& writer, std::span<const uint8_t> plain) {
    // Size alone decides: 63 bytes are written raw, 64 are compressed.
    if (plain.size() < Threshold)
        writer.WriteRaw(plain);
    else
        WriteCompressed(writer, plain);
}

void WriteCompressed(MessagePackWriter& writer, std::span<const uint8_t> plain) {
    // TryRead reads the length as a signed 32-bit integer, so larger values could not be read
    // back.
    if (plain.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw MessagePackError("MessagePack write failed: value too large to compress");
    const std::vector<uint8_t> block = Lz4Block::Compress(plain);
    const auto length = static_cast<uint32_t>(plain.size());
    // Big-endian, so a length of 1000 (0x3E8) becomes D2 00 00 03 E8.
    const uint8_t lengthField[LengthFieldSize] = {
        0xD2, static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
        static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    writer.WriteExtensionHeader(TypeCode, static_cast<uint32_t>(LengthFieldSize + block.size()));
    writer.WriteRaw(lengthField);
    writer.WriteRaw(block);
}

std::optional<std::vector<uint8_t>> TryRead(MessagePackReader& reader) {
    // The kind is tested first because PeekExtension throws on anything but an extension. Peeking
    // leaves the value in place for the caller when the type differs.
    if (reader.PeekType() != MessagePackType::Extension || reader.PeekExtension().type != TypeCode)
        return std::nullopt;
    const MessagePackExtension extension = reader.ReadExtension();
    MessagePackReader header(extension.payload);
    const int32_t announced = header.ReadInt32();
    // Must precede the cast to size_t, which would turn -1 into a huge length.
    if (announced < 0)
        throw MessagePackError("compressed value announces a negative length (" + std::to_string(announced) +
                               ")");
    // The block starts where the length field ended; Consumed() gives that offset even if the
    // integer was stored in a shorter form than the 5 bytes written here.
    return Lz4Block::Decompress(extension.payload.subspan(header.Consumed()), static_cast<size_t>(announced));
}

} // namespace Engine::Lz4Extension
