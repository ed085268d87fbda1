/*
 * Builds a PNG in memory and writes it to disk in one go. The rows, each with a filter byte in
 * front, are wrapped as a zlib stream, and that stream becomes the single IDAT chunk between IHDR
 * and IEND. WritePng checks the dimensions against the pixel count before encoding, while
 * EncodePng relies on its caller for that.
 */
#include "desktop/PngWriter.h"

#include <array>
#include <fstream>

namespace App {
namespace {

// Each entry is the CRC of one byte value, worked out bit by bit, low bit first. For 128, seven
// plain shifts leave 1, and the eighth step turns that into 0xEDB88320. The table is built once,
// on the first call.
const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = CrcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the CRC covers the type and the data, so an empty IEND
// still has a CRC over four bytes.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    // An index rather than a pointer, because the inserts below may move the buffer.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian32(out, Crc32(out.data() + typeAt, data.size() + 4));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each) with its Adler-32 check.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
    constexpr size_t kMaxBlock = 65535;
    std::vector<std::uint8_t> out;
    out.reserve(raw.size() + raw.size() / kMaxBlock * 5 + 16);
    out.push_back(0x78); // deflate, 32 KiB window
    out.push_back(0x01); // no preset dictionary, fastest; 0x7801 is a multiple of 31
    size_t at = 0;
    // Runs at least once, so that empty input still gets the final block the format needs. 70000
    // bytes make a block of 65535 and a last one of 4465.
    do {
        const size_t len = std::min(kMaxBlock, raw.size() - at);
        const bool last = at + len == raw.size();
        out.push_back(last ? 1 : 0); // BFINAL, BTYPE 00 (stored)
        // The length and then its complement, low byte first: 4465 is 0x1171 and gives 71 11 8E
        // EE.
        out.push_back(static_cast<std::uint8_t>(len & 0xFF));
        out.push_back(static_cast<std::uint8_t>(len >> 8));
        out.push_back(static_cast<std::uint8_t>(~len & 0xFF));
        out.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + len));
        at += len;
    } while (at < raw.size());
    // The check covers the raw bytes, not the block headers, and is stored high byte first, unlike
    // the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, (b << 16) | a);
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgb) {
    const size_t stride = static_cast<size_t>(width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        const auto row = rgb.subspan(static_cast<size_t>(y) * stride, stride);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    std::vector<std::uint8_t> header;
    PutBigEndian32(header, static_cast<std::uint32_t>(width));
    PutBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filtering, no interlace

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

std::string WritePng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> rgb) {
    // Multiplied as size_t, so that large dimensions do not overflow int.
    if (width <= 0 || height <= 0 ||
        rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
        return "the image has no pixels or the wrong number of them";
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgb);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return "cannot open " + path.string() + " for writing";
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught by the check
    // below.
    out.close();
    if (!out) return "cannot write " + path.string();
    return {};
}

} // namespace App
