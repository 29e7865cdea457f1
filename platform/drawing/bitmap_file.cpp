/*
 * Turns bitmap bytes into a Picture, and a Picture into an 8-bit bitmap section. Both decoders
 * read the info header, work out where the colour table and the pixels lie, and share one
 * unpacking step that checks the rows before it allocates. LoadBitmap chains the stages: it finds
 * the resource, picks a decoder by the first two bytes and builds the section. A 24-bit picture
 * keeps its full colours until that last stage, where they are reduced to the screen's palette.
 */
#include "platform/drawing/bitmap_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/drawing/detail.h"

namespace plat {

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// Puts the value together byte by byte, low byte first, so p needs no alignment and the host's
// byte order does not matter. The caller must have checked that the bytes exist.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The result is false in every case, so a check can report and leave in one return statement.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

// Where the parts of a picture lie in its bytes, read from the headers.
struct Layout {
    int width = 0;
    // Positive once read: the sign of the stored height moves into topDown.
    int height = 0;
    bool topDown = false;
    int bits = 0;
    std::size_t tableStart = 0;
    std::size_t tableEntries = 0;  // entries present in the bytes
    std::size_t pixelStart = 0;
    // Bytes from one stored row to the next, padding included.
    std::size_t rowBytes = 0;
};

// Reads the info header at data[start] and checks everything but where the table and the
// pixels lie.
bool ReadInfoHeader(const std::uint8_t* data, std::size_t size, std::size_t start, Layout* layout,
                    std::uint32_t* headerSize, std::uint32_t* colorsUsed, std::string* error) {
    // Four bytes are enough to read the header's own size. Once that is known to be at least 40
    // and to fit in the data, the fixed fields below need no further bounds checks.
    if (size < start + 4) return Fail(error, "too short for a bitmap header");
    *headerSize = U32(data + start);
    if (*headerSize < InfoHeaderSize) {
        return Fail(error, "unsupported bitmap header of " + std::to_string(*headerSize) +
                               " bytes (40 or more expected)");
    }
    // Compared by subtraction because start + *headerSize could wrap where size_t has 32 bits; the
    // first check ensures that size - start cannot.
    if (*headerSize > size - start) return Fail(error, "the bitmap header reaches past the end");
    const std::uint8_t* h = data + start;
    const auto width = static_cast<std::int32_t>(U32(h + 4));
    const auto height = static_cast<std::int32_t>(U32(h + 8));
    const int bits = U16(h + 14);
    const std::uint32_t compression = U32(h + 16);
    *colorsUsed = U32(h + 32);
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24) {
        return Fail(error, "unsupported depth of " + std::to_string(bits) + " bits per pixel");
    }
    if (compression != 0) return Fail(error, "compressed bitmaps are not supported");
    // The lower bound on height must come before the negation below, since the most negative
    // 32-bit value has no positive counterpart.
    if (width <= 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        height < -kMaxPictureSide) {
        return Fail(error, "unsupported size " + std::to_string(width) + " by " +
                               std::to_string(height) + " (sides 1 to " +
                               std::to_string(kMaxPictureSide) + ")");
    }
    const int rows = height < 0 ? -height : height;
    // The side limit alone is not enough: 8192 by 8192 passes it but has 67108864 pixels, four
    // times the limit. 4096 by 4096 is just allowed.
    if (static_cast<std::int64_t>(width) * rows > kMaxPicturePixels) {
        return Fail(error,
                    "too many pixels: " + std::to_string(width) + " by " + std::to_string(rows));
    }
    layout->width = width;
    layout->height = rows;
    layout->topDown = height < 0;
    layout->bits = bits;
    // Rounds the row up to whole 32-bit words. Five pixels of 24 bits take 120 bits: (120 + 31) /
    // 32 = 4 words, so 16 bytes for 15 used.
    layout->rowBytes = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    return true;
}

std::size_t WantedEntries(int bits, std::uint32_t colorsUsed) {
    if (bits > 8) return 0;
    const std::size_t full = std::size_t{1} << bits;
    // The cap keeps the table within the colours an index can reach: a count of 300 at 8 bits
    // becomes 256.
    return colorsUsed == 0 ? full : std::min<std::size_t>(colorsUsed, full);
}

// Checks that every row is there, then fills the picture.
bool Unpack(const std::uint8_t* data, std::size_t size, const Layout& l, Picture* picture,
            std::string* error) {
    // The last row may lack its padding, so it needs only its used bytes and the other rows need
    // full ones. Two rows of five 24-bit pixels need 16 + 15 = 31 bytes: (31 - 15) / 16 = 1 covers
    // the row before the last. Dividing avoids a product that could overflow.
    const std::size_t usedBytes = (static_cast<std::size_t>(l.width) * l.bits + 7) / 8;
    if (l.pixelStart > size || size - l.pixelStart < usedBytes ||
        (size - l.pixelStart - usedBytes) / l.rowBytes < static_cast<std::size_t>(l.height - 1)) {
        return Fail(error, "the picture's rows reach past the end of the data");
    }
    Picture out;
    out.width = l.width;
    out.height = l.height;
    out.bitsPerPixel = l.bits;
    if (l.bits <= 8) {
        const std::size_t count = std::size_t{1} << l.bits;
        // Sized for every value an index can take, so no pixel can point past the colours even
        // when the table is short.
        out.colors.assign(count, RgbQuad{});
        // An indexed picture has no entries only when a file's pixel offset leaves no room for
        // them; packed bitmaps count at least one.
        if (l.tableEntries > 0) {
            for (std::size_t i = 0; i < l.tableEntries; ++i) {
                // Entries take four bytes each, in the order blue, green, red; the fourth is
                // ignored.
                const std::uint8_t* q = data + l.tableStart + 4 * i;
                out.colors[i] = RgbQuad{q[0], q[1], q[2], 0};
            }
        } else if (l.bits == 2) {
            // The handheld's four greys.
            static const std::uint8_t greys[4] = {0, 128, 192, 255};
            for (std::size_t i = 0; i < 4; ++i)
                out.colors[i] = RgbQuad{greys[i], greys[i], greys[i], 0};
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                // Spreads the levels evenly from 0 to 255: at 4 bits, entry 5 becomes 5 * 255 / 15
                // = 85. With at least 1 bit, count - 1 is never zero.
                auto level = static_cast<std::uint8_t>(i * 255 / (count - 1));
                out.colors[i] = RgbQuad{level, level, level, 0};
            }
        }
    }
    const std::size_t bytesPerPixel = l.bits == 24 ? 3 : 1;
    out.pixels.resize(static_cast<std::size_t>(l.width) * l.height * bytesPerPixel);
    const unsigned mask = (1u << (l.bits > 8 ? 8 : l.bits)) - 1;
    for (int y = 0; y < l.height; ++y) {
        // Bottom-up data is flipped here: with three rows, the top row (y = 0) is read from stored
        // row 2.
        const int stored = l.topDown ? y : l.height - 1 - y;
        const std::uint8_t* row =
            data + l.pixelStart + static_cast<std::size_t>(stored) * l.rowBytes;
        std::uint8_t* dest =
            out.pixels.data() + static_cast<std::size_t>(y) * l.width * bytesPerPixel;
        if (l.bits == 24) {
            for (int x = 0; x < l.width; ++x) {
                // Stored pixels begin with blue, while a Picture begins with red, so the outer two
                // bytes change places.
                dest[3 * x + 0] = row[3 * x + 2];
                dest[3 * x + 1] = row[3 * x + 1];
                dest[3 * x + 2] = row[3 * x + 0];
            }
        } else if (l.bits == 8) {
            std::memcpy(dest, row, static_cast<std::size_t>(l.width));
        } else {
            for (int x = 0; x < l.width; ++x) {
                const std::size_t bit = static_cast<std::size_t>(x) * l.bits;
                // The leftmost pixel sits in the highest bits. At 2 bits, x = 5 starts at bit 10:
                // byte 1, shift 8 - 2 - 2 = 4. Depths of 1, 2 and 4 divide 8, so no pixel
                // straddles two bytes.
                const unsigned shift = 8 - l.bits - static_cast<unsigned>(bit % 8);
                dest[x] = static_cast<std::uint8_t>((row[bit / 8] >> shift) & mask);
            }
        }
    }
    *picture = std::move(out);
    return true;
}

// Colour-to-index cache for mapping RGB pictures onto one palette.
struct NearestCache {
    // Held by reference: the surface must outlive the cache, and its colours must stay fixed
    // because remembered indices are not checked again.
    const detail::Surface& palette;
    std::unordered_map<std::uint32_t, std::uint8_t> known;
    std::uint8_t operator()(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        const std::uint32_t key = r | (g << 8) | (b << 16);
        auto it = known.find(key);
        if (it != known.end()) return it->second;
        const std::uint8_t index = detail::NearestIndex(palette, Rgb(r, g, b));
        known.emplace(key, index);
        return index;
    }
};

}  // namespace

bool DecodeBitmapFile(const std::uint8_t* data, std::size_t size, Picture* picture,
                      std::string* error) {
    if (data == nullptr || size < FileHeaderSize || data[0] != 'B' || data[1] != 'M') {
        return Fail(error, "not a bitmap file (no \"BM\" signature)");
    }
    Layout layout;
    std::uint32_t headerSize = 0;
    std::uint32_t colorsUsed = 0;
    if (!ReadInfoHeader(data, size, FileHeaderSize, &layout, &headerSize, &colorsUsed, error)) {
        return false;
    }
    layout.tableStart = FileHeaderSize + headerSize;
    const std::size_t wanted = WantedEntries(layout.bits, colorsUsed);
    const std::uint32_t offBits = U32(data + 10);
    if (offBits == 0) {
        // No offset given: the pixels follow a full table.
        layout.tableEntries = wanted;
        layout.pixelStart = layout.tableStart + 4 * wanted;
    } else {
        if (offBits < layout.tableStart) {
            return Fail(error, "the pixel offset points into the header");
        }
        layout.pixelStart = offBits;
        // The table ends where the pixels begin. With a 40-byte header it starts at 54, so an
        // offset of 118 leaves (118 - 54) / 4 = 16 entries even if 256 are wanted. Unpack rejects
        // a pixel start past the end before it reads the table, which keeps these entries inside
        // the data too.
        layout.tableEntries = std::min(wanted, (offBits - layout.tableStart) / 4);
    }
    return Unpack(data, size, layout, picture, error);
}

bool DecodePackedBitmap(const std::uint8_t* data, std::size_t size, Picture* picture,
                        std::string* error) {
    if (data == nullptr) return Fail(error, "no data");
    Layout layout;
    std::uint32_t headerSize = 0;
    std::uint32_t colorsUsed = 0;
    if (!ReadInfoHeader(data, size, 0, &layout, &headerSize, &colorsUsed, error)) return false;
    layout.tableStart = headerSize;
    layout.tableEntries = WantedEntries(layout.bits, colorsUsed);
    // There is no offset field, so the entry count alone places the pixels: a 40-byte header and a
    // full 4-bit table put them at 40 + 64 = 104.
    layout.pixelStart = layout.tableStart + 4 * layout.tableEntries;
    return Unpack(data, size, layout, picture, error);
}

ColorRef PictureColor(const Picture& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return 0;
    const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
    if (picture.bitsPerPixel == 24) {
        const std::uint8_t* p = picture.pixels.data() + 3 * at;
        return Rgb(p[0], p[1], p[2]);
    }
    const std::uint8_t index = picture.pixels[at];
    // Decoded pictures have a colour for each index; this guards a Picture filled in by other
    // means.
    if (index >= picture.colors.size()) return 0;
    const RgbQuad& c = picture.colors[index];
    return Rgb(c.red, c.green, c.blue);
}

Hbitmap CreatePictureBitmap(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return nullptr;
    const std::size_t bytesPerPixel = picture.bitsPerPixel == 24 ? 3 : 1;
    // The copy loops below trust the dimensions, so a buffer of any other size is refused first.
    if (picture.pixels.size() !=
        static_cast<std::size_t>(picture.width) * picture.height * bytesPerPixel) {
        return nullptr;
    }
    auto info = std::make_unique<BitmapInfo>();
    info->header.width = picture.width;
    // A negative height asks for top-down rows, the order a Picture already has.
    info->header.height = -picture.height;
    info->header.bitCount = 8;
    detail::Surface palette;
    if (picture.bitsPerPixel == 24) {
        detail::Screen& screen = detail::TheScreen();
        // The palette is copied under the lock, which ends with this block. The mapping below
        // works from the copy, so it neither holds up drawing nor sees the colours change midway.
        std::lock_guard lock(detail::ScreenMutex());
        std::copy(screen.palette, screen.palette + 256, info->colors);
        info->header.clrUsed = 256;
    } else {
        const std::size_t count = std::min<std::size_t>(picture.colors.size(), 256);
        std::copy_n(picture.colors.begin(), count, info->colors);
        info->header.clrUsed = static_cast<std::uint32_t>(count);
    }
    void* bits = nullptr;
    Hbitmap bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return nullptr;
    // Section rows are padded to 4 bytes and Picture rows are not: a width of 5 gives a stride of
    // 8. That is why rows are copied one at a time.
    const std::size_t stride = (static_cast<std::size_t>(picture.width) + 3) & ~std::size_t{3};
    auto* out = static_cast<std::uint8_t*>(bits);
    if (picture.bitsPerPixel == 24) {
        // Only the colours are filled in; this surface serves as a lookup palette and has no
        // pixels.
        palette.colors = info->colors;
        palette.colorCount = 256;
        NearestCache nearest{palette, {}};
        for (int y = 0; y < picture.height; ++y) {
            const std::uint8_t* in =
                picture.pixels.data() + 3 * static_cast<std::size_t>(y) * picture.width;
            for (int x = 0; x < picture.width; ++x)
                out[y * stride + x] = nearest(in[3 * x], in[3 * x + 1], in[3 * x + 2]);
        }
    } else {
        for (int y = 0; y < picture.height; ++y) {
            std::memcpy(out + y * stride,
                        picture.pixels.data() + static_cast<std::size_t>(y) * picture.width,
                        static_cast<std::size_t>(picture.width));
        }
    }
    return bitmap;
}

Hbitmap LoadBitmap(Hinstance instance, ResName name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_BITMAP);
    if (entry == nullptr || entry->data == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto* data = static_cast<const std::uint8_t*>(entry->data);
    Picture picture;
    // A packed bitmap begins with its header size. The letters "BM" there would mean a size whose
    // low 16 bits are 19778, far from the usual 40, 108 or 124, so the two forms are told apart by
    // these bytes.
    const bool decoded = entry->size >= 2 && data[0] == 'B' && data[1] == 'M'
                             ? DecodeBitmapFile(data, entry->size, &picture, nullptr)
                             : DecodePackedBitmap(data, entry->size, &picture, nullptr);
    Hbitmap bitmap = decoded ? CreatePictureBitmap(picture) : nullptr;
    // A failed decode and a failed section both report this code.
    if (bitmap == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return bitmap;
}

}  // namespace plat
