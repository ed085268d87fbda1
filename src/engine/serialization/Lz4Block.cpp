/*
 * Wraps liblz4's block calls in vectors and MessagePackError. Compress sizes its buffer for the
 * worst case and trims it afterwards. Decompress checks the announced length against the limits
 * before allocating, then requires the decoder to produce exactly that many bytes.
 */
#include "engine/serialization/Lz4Block.h"

#include "engine/serialization/MessagePackError.h"

#include <lz4.h>
#include <string>

namespace Engine::Lz4Block {

// LZ4 encodes at most 255 output bytes per input byte, so a longer announcement is corrupt; checking it
// first keeps a few hostile bytes from reserving the full 64 MiB.
static constexpr uint64_t MaxRatio = 255;

std::vector<uint8_t> Compress(std::span<const uint8_t> plain) {
    // liblz4 takes int sizes, so this check must come before the cast below.
    if (plain.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
        throw MessagePackError("LZ4 compression failed: input of " + std::to_string(plain.size()) +
                               " bytes is too large");
    const int inputSize = static_cast<int>(plain.size());
    // The worst case exceeds the input, since incompressible data grows slightly: 1000 bytes need
    // room for 1000 + 1000/255 + 16 = 1019.
    std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(inputSize)));
    const int written = LZ4_compress_default(reinterpret_cast<const char*>(plain.data()),
                                             reinterpret_cast<char*>(block.data()), inputSize,
                                             static_cast<int>(block.size()));
    if (written <= 0) throw MessagePackError("LZ4 compression failed");
    block.resize(static_cast<size_t>(written));
    return block;
}

std::vector<uint8_t> Decompress(std::span<const uint8_t> block, size_t uncompressedLength) {
    if (uncompressedLength > MaxUncompressedLength)
        throw MessagePackError("LZ4 block announces " + std::to_string(uncompressedLength) +
                               " bytes, above the limit of " + std::to_string(MaxUncompressedLength));
    // Even empty input compresses to one token byte, so a block without bytes is never valid.
    if (block.empty()) throw MessagePackError("LZ4 block is empty");
    // A 10-byte block can announce at most 2550 bytes; 2551 is refused before any allocation.
    if (uncompressedLength > block.size() * MaxRatio)
        throw MessagePackError("LZ4 block of " + std::to_string(block.size()) + " bytes cannot hold " +
                               std::to_string(uncompressedLength) + " bytes");
    if (block.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
        throw MessagePackError("LZ4 block is too large");
    std::vector<uint8_t> plain(uncompressedLength);
    // A zero-length destination still needs a valid pointer.
    uint8_t none = 0;
    char* destination =
        plain.empty() ? reinterpret_cast<char*>(&none) : reinterpret_cast<char*>(plain.data());
    // The capacity passed is the announced length, so a block that decodes to more gives a
    // negative result instead of writing past the buffer.
    const int produced = LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), destination,
                                             static_cast<int>(block.size()), static_cast<int>(plain.size()));
    if (produced < 0) throw MessagePackError("LZ4 block is corrupt");
    // Catches blocks that end early: with 100 bytes announced, one that decodes to 90 fails here.
    if (static_cast<size_t>(produced) != uncompressedLength)
        throw MessagePackError("LZ4 block holds " + std::to_string(produced) + " bytes, " +
                               std::to_string(uncompressedLength) + " announced");
    return plain;
}

} // namespace Engine::Lz4Block
