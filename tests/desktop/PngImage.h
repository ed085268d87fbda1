#pragma once
// Reads back the desktop host's screenshots: 8-bit RGB or RGBA PNGs whose image data is in stored deflate
// blocks with no row filters, which is what the host writes. Every chunk's CRC and the Adler-32 check are
// verified; anything else is refused with a message.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace DesktopTest {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct PngImage {
    int width = 0, height = 0;
    std::vector<Rgb> pixels; // top row first

    Rgb At(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Returns an error text, empty when `image` was read.
std::string ReadPng(const std::filesystem::path& path, PngImage& image);

// How far apart two colours are: the largest difference of a channel.
int ColourDistance(Rgb a, Rgb b);
// Pixels in the rectangle (x, y from the top-left, inclusive of x0/y0, exclusive of x1/y1) that are further
// than `tolerance` from `background`.
int PixelsUnlike(const PngImage& image, int x0, int y0, int x1, int y1, Rgb background, int tolerance);

// The share (0 to 1) of the image's pixels that have its most common colour.
double DominantColourShare(const PngImage& image);

} // namespace DesktopTest
