#pragma once
// A small PNG encoder for the host's screenshots: 8-bit RGB, no filtering, and the image data in stored
// (uncompressed) deflate blocks, so it needs no compression library. Files are large but exact.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace App {

// `rgb` holds height rows of width pixels, top row first, three bytes a pixel.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgb);

// Writes the PNG to `path`; returns an error text, empty on success.
std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgb);

} // namespace App
