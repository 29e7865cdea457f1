/*
 * Turns a packed bitmap in memory into one index per pixel with a colour table, or into RGB
 * triples for 24 bits. DecodeDib reads the header fields through Le32 and Le16 and tests them
 * before it touches *out, so a false result leaves the caller's picture as it was. Rows come out
 * top first and without padding, whichever way they were stored.
 */
#include "platform/drawing/dib.h"

#include <cstring>

namespace plat::detail {

namespace {

// Each byte is widened before the shift, because p[3] << 24 on a plain int could reach the sign
// bit.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool Fail(std::string* error, const char* why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

bool DecodeDib(const std::uint8_t* data, std::size_t size, DecodedDib* out, std::string* error) {
    if (data == nullptr || size < 40) return Fail(error, "shorter than a bitmap header");
    const std::uint32_t headerSize = Le32(data);
    const auto width = static_cast<std::int32_t>(Le32(data + 4));
    const auto height = static_cast<std::int32_t>(Le32(data + 8));
    const std::uint16_t bits = Le16(data + 14);
    const std::uint32_t compression = Le32(data + 16);
    const std::uint32_t clrUsed = Le32(data + 32);
    if (headerSize < 40 || headerSize > size) return Fail(error, "unknown bitmap header");
    if (compression != 0) return Fail(error, "compressed bitmaps are not supported");
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24) {
        return Fail(error, "unsupported number of bits per pixel");
    }
    if (width <= 0 || width > kMaxDibSide || height == 0 || height > kMaxDibSide ||
        height < -kMaxDibSide) {
        return Fail(error, "bitmap size out of range");
    }
    const int rows = height < 0 ? -height : height;
    std::size_t colors = 0;
    if (bits <= 8) {
        colors = clrUsed != 0 ? clrUsed : (std::size_t{1} << bits);
        if (colors > 256) return Fail(error, "colour table too large");
    }
    const std::size_t tableEnd = headerSize + colors * 4;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 words, so 32 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The table is tested first, or the unsigned subtraction would wrap. Dividing what is left by
    // the stride avoids a product that could overflow.
    if (tableEnd > size || (size - tableEnd) / stride < static_cast<std::size_t>(rows)) {
        return Fail(error, "bitmap data ends early");
    }
    out->width = width;
    out->height = rows;
    out->colors.assign(colors, RgbQuad{});
    if (colors > 0) std::memcpy(out->colors.data(), data + headerSize, colors * 4);
    out->indices.clear();
    out->rgb.clear();
    if (bits == 24) {
        out->rgb.resize(static_cast<std::size_t>(width) * rows * 3);
    } else {
        out->indices.resize(static_cast<std::size_t>(width) * rows);
    }
    for (int y = 0; y < rows; ++y) {
        // With 10 rows stored bottom-up, output row 0 comes from stored row 9.
        const int stored = height > 0 ? rows - 1 - y : y;
        const std::uint8_t* row = data + tableEnd + stride * static_cast<std::size_t>(stored);
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                std::uint8_t* pixel =
                    out->rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
                pixel[0] = row[x * 3 + 2];
                pixel[1] = row[x * 3 + 1];
                pixel[2] = row[x * 3];
                continue;
            }
            const int bitIndex = x * bits;
            const std::uint8_t byte = row[bitIndex / 8];
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bitIndex 4 and
            // shift 0, the low half of byte 0.
            const int shift = 8 - bits - (bitIndex % 8);
            std::uint8_t index = static_cast<std::uint8_t>((byte >> shift) & ((1 << bits) - 1));
            // A table shorter than 2^bits leaves some indices without a colour; they become 0 so
            // that lookups in colors stay in range.
            if (index >= colors) index = 0;
            out->indices[static_cast<std::size_t>(y) * width + x] = index;
        }
    }
    return true;
}

}  // namespace plat::detail
