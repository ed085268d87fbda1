#pragma once
// The LZ4 block format (no frame, no checksum), through liblz4. Decompression needs the exact uncompressed
// length, as the compressed MessagePack value announces it, and refuses lengths no block could produce.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Engine::Lz4Block {

// Largest uncompressed length accepted when decompressing; anything above is treated as corrupt.
inline constexpr size_t MaxUncompressedLength = 64u * 1024u * 1024u;

// Throws MessagePackError when the input is too large for one block.
std::vector<uint8_t> Compress(std::span<const uint8_t> plain);

// Throws MessagePackError unless `block` is a valid LZ4 block of exactly `uncompressedLength` bytes.
std::vector<uint8_t> Decompress(std::span<const uint8_t> block, size_t uncompressedLength);

} // namespace Engine::Lz4Block
