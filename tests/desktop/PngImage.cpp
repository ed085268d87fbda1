/*
 * Decodes a PNG held wholly in memory, then measures its pixels. ReadPng walks the chunks, gathers
 * the image data, has Inflate unwrap it and copies the rows into the image as RGB. Each step
 * depends on the size checks before it, and the first failed check ends the read with its message.
 * The pixel measures work on the decoded image alone.
 */
#include "PngImage.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace DesktopTest {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Works bit by bit, low bit first, with no lookup table.
std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string Inflate(const std::vector<std::uint8_t>& z, std::vector<std::uint8_t>& out) {
    // The low four bits must name deflate, and the two bytes read as one big-endian number must
    // divide by 31: 0x78 0x01 is 30721, or 31 * 991.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) return "not a zlib stream";
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return "the deflate data ends early";
        const std::uint8_t head = z[at];
        last = head & 1;
        // A stored block ends on a byte boundary, so the next header has a whole byte: the
        // last-block flag, two type bits and padding, all zero above the flag.
        if ((head >> 1) != 0) return "a compressed deflate block (this reader takes stored blocks only)";
        // These lengths are little-endian, unlike PNG's own numbers. nlen is the complement of
        // len: 5 pairs with 0xFFFA.
        const unsigned len = z[at + 1] | (z[at + 2] << 8), nlen = z[at + 3] | (z[at + 4] << 8);
        if ((len ^ 0xFFFF) != nlen) return "a stored block's length check fails";
        at += 5;
        if (at + len > z.size()) return "a stored block runs past the data";
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at),
                   z.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    }
    if (at + 4 > z.size()) return "the Adler-32 check is missing";
    // The sum starts at 1, so no data gives 1, and a single byte of 1 gives 0x00020002.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    if (BigEndian32(&z[at]) != ((b << 16) | a)) return "the Adler-32 check fails";
    return {};
}

} // namespace

std::string ReadPng(const std::filesystem::path& path, PngImage& image) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open " + path.string();
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return "not a PNG file";
    int channels = 0;
    std::vector<std::uint8_t> idat;
    bool ended = false;
    for (size_t at = 8; !ended;) {
        // Twelve bytes is the smallest chunk: length, type and CRC, four each, with no data.
        if (at + 12 > file.size()) return "the file ends inside a chunk";
        const std::uint32_t length = BigEndian32(&file[at]);
        if (at + 12 + length > file.size()) return "a chunk runs past the end of the file";
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &file[at + 8];
        // The CRC covers the type and the data but not the length field, hence the start at the
        // type and the four extra bytes.
        if (Crc32(&file[at + 4], length + 4) != BigEndian32(data + length))
            return "the CRC of " + type + " fails";
        if (type == "IHDR") {
            if (length != 13) return "IHDR has the wrong length";
            image.width = static_cast<int>(BigEndian32(data));
            image.height = static_cast<int>(BigEndian32(data + 4));
            if (data[8] != 8 || (data[9] != 2 && data[9] != 6) || data[12] != 0)
                return "not an 8-bit RGB or RGBA image without interlacing";
            channels = data[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            // The zlib stream may be split at any byte between chunks, so it is joined here and
            // inflated only after the loop.
            idat.insert(idat.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (channels == 0 || image.width <= 0 || image.height <= 0) return "no image header";
    std::vector<std::uint8_t> raw;
    if (std::string error = Inflate(idat, raw); !error.empty()) return error;
    const size_t stride = static_cast<size_t>(image.width) * static_cast<size_t>(channels);
    // Each row has a filter byte before its pixels: 2 x 2 RGB needs (6 + 1) * 2 = 14 bytes. This
    // keeps the row reads below in bounds.
    if (raw.size() != (stride + 1) * static_cast<size_t>(image.height))
        return "the image data has the wrong size";
    image.pixels.clear();
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = &raw[static_cast<size_t>(y) * (stride + 1)];
        if (row[0] != 0) return "a filtered row (this reader takes unfiltered rows only)";
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = row + 1 + static_cast<size_t>(x) * static_cast<size_t>(channels);
            // Alpha is dropped, so a transparent pixel counts by its stored colour.
            image.pixels.push_back({p[0], p[1], p[2]});
        }
    }
    return {};
}

int ColourDistance(Rgb a, Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

int PixelsUnlike(const PngImage& image, int x0, int y0, int x1, int y1, Rgb background, int tolerance) {
    int count = 0;
    // Clamping to the image lets a rectangle hang over an edge; one wholly outside counts 0.
    for (int y = std::max(0, y0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.width); ++x)
            if (ColourDistance(image.At(x, y), background) > tolerance) ++count;
    return count;
}

double DominantColourShare(const PngImage& image) {
    if (image.pixels.empty()) return 0;
    std::unordered_map<int, int> counts;
    int most = 0;
    for (const Rgb& p : image.pixels)
        most = std::max(most, ++counts[(p.r << 16) | (p.g << 8) | p.b]);
    return static_cast<double>(most) / static_cast<double>(image.pixels.size());
}

} // namespace DesktopTest
