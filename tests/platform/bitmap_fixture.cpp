/*
 * Builds an uncompressed .bmp in memory from rows of palette indices or 24-bit colours, so tests
 * need no picture files on disk. The rows are packed first, since the headers need their byte
 * count, and then headers, colour table and pixels are appended in file order.
 */
#include "tests/platform/bitmap_fixture.h"

namespace {

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> BitmapFile(int bits, const std::vector<std::vector<std::uint32_t>>& rows,
                                     const std::vector<std::uint32_t>& colors, bool topDown) {
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so no later row may be shorter.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    // Rows are padded to whole 32-bit words: nine 1-bit pixels take 4 bytes, three 24-bit pixels
    // take 12 rather than 9.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < height; ++i) {
        const auto& row = rows[topDown ? i : height - 1 - i];
        std::vector<std::uint8_t> bytes(rowBytes, 0);
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                bytes[3 * x + 0] = static_cast<std::uint8_t>(row[x]);
                bytes[3 * x + 1] = static_cast<std::uint8_t>(row[x] >> 8);
                bytes[3 * x + 2] = static_cast<std::uint8_t>(row[x] >> 16);
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel goes in the highest bits: at 2 bits, indices 0, 1, 2, 3 give
                // 0x1B. An index too big for the depth could spill into its neighbour.
                bytes[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits - bit % 8));
            }
        }
        pixels.insert(pixels.end(), bytes.begin(), bytes.end());
    }
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(colors.size());
    std::vector<std::uint8_t> out{'B', 'M'};
    Put(out, offset + static_cast<std::uint32_t>(pixels.size()), 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    Put(out, 40, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    // A negative height marks rows stored top first.
    Put(out, static_cast<std::uint32_t>(topDown ? -height : height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(bits), 2);
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(pixels.size()), 4);
    Put(out, 2835, 4);
    Put(out, 2835, 4);
    Put(out, static_cast<std::uint32_t>(colors.size()), 4);
    Put(out, 0, 4);
    for (std::uint32_t c : colors) {
        out.push_back(static_cast<std::uint8_t>(c));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(0);
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
