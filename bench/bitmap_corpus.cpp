/*
 * Builds test pictures in memory as complete BMP files and cuts file bytes into blocks.
 * BitmapCorpus hands MakeBmp a function from pixel position to colour index, and MakeBmp writes
 * the headers, a grey palette and the packed rows. The photo and noise pictures draw from one
 * shared generator with a fixed seed, so their bytes repeat from run to run but depend on the
 * order in which the pictures are made. CutIntoBlocks works on finished files, headers included.
 */
#include "bench/bitmap_corpus.h"

#include <cmath>

#include "swapper/codec/codec.h"
#ifdef BENCH_HAVE_ATLAS
#include "game/assets/embedded.h"
#endif

namespace {

constexpr int Width = 640;
constexpr int Height = 240;

// Xorshift generator. The state must start non-zero, because shifts and xors of zero give zero for
// ever.
struct Rng {
    std::uint32_t x;
    std::uint32_t Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
};

// Low byte first, as BMP fields are stored; bits above the low 16 are dropped.
void Put16(std::vector<std::uint8_t>* v, std::uint32_t x) {
    v->push_back(static_cast<std::uint8_t>(x));
    v->push_back(static_cast<std::uint8_t>(x >> 8));
}
void Put32(std::vector<std::uint8_t>* v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A bottom-up BMP file of `bits` per pixel whose pixel (x, y) has index pixel(x, y).
template <typename Pixel>
std::vector<std::uint8_t> MakeBmp(int bits, Pixel pixel) {
    const std::uint32_t colours = 1u << bits;
    // Rows are padded to a multiple of 4 bytes: 640 bytes at 8 bits, and (1280 + 31) / 32 * 4 =
    // 160 at 2 bits.
    const std::uint32_t rowBytes = ((Width * bits + 31) / 32) * 4;
    // File header, info header and 4 bytes per colour: 1078 at 8 bits, 70 at 2 bits.
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    std::vector<std::uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    Put32(&v, offset + rowBytes * Height);
    Put32(&v, 0);
    Put32(&v, offset);
    Put32(&v, 40);
    Put32(&v, Width);
    Put32(&v, Height);
    Put16(&v, 1);
    Put16(&v, static_cast<std::uint32_t>(bits));
    // The remaining header fields stay zero: no compression, and a colour count of zero stands for
    // the full 1 << bits entries.
    for (int i = 0; i < 6; ++i)
        Put32(&v, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        // An even grey ramp from black to white; 2 bits give 0, 85, 170 and 255.
        const std::uint8_t level = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        v.insert(v.end(), {level, level, level, 0});
    }
    // The positive height in the header means bottom row first. The pixel functions are therefore
    // called from y = 239 down to 0, which fixes where each random number lands.
    for (int y = Height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (int x = 0; x < Width; ++x) {
            const std::uint32_t index = pixel(x, y) & (colours - 1);
            const int bit = x * bits;
            // The leftmost pixel takes the highest bits of its byte. At 2 bits, x = 5 gives bit
            // 10, so byte 1 and a shift of 8 - 2 - 2 = 4.
            row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
        }
        v.insert(v.end(), row.begin(), row.end());
    }
    return v;
}

// Desktop-like picture: a plain background, windows with title bars, icons and text lines.
std::uint32_t FlatScene(int x, int y, int levels) {
    const bool window = x > 60 && x < 420 && y > 30 && y < 200;
    const bool title = window && y < 46;
    const bool textLine = window && y > 60 && (y % 12) < 7 && x > 80 && x < 380 &&
                          ((x / 5 + y / 12) % 7 != 0) && ((x * 7 + y * 3) % 5 < 3);
    const bool icon = x > 480 && x < 600 && (y % 60) > 10 && (y % 60) < 42 && (x % 60) > 20;
    // Title and text lie inside the window, so both must be tested before it. With 4 levels the
    // title is 1, text 0, window 3 and desktop 2.
    if (title) return static_cast<std::uint32_t>(levels / 3);
    if (textLine) return 0;
    if (window) return static_cast<std::uint32_t>(levels - 1);
    if (icon) return static_cast<std::uint32_t>((x / 60 + y / 60) % levels);
    return static_cast<std::uint32_t>(levels / 2);
}

// 4x4 ordered dither of a value in 0..1 to `levels` levels.
std::uint32_t Dither(double v, int x, int y, int levels) {
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double scaled = v * (levels - 1);
    const double threshold = (bayer[y & 3][x & 3] + 0.5) / 16.0;
    const int base = static_cast<int>(scaled);
    // The fraction decides how many cells round up: v = 0.5 with 4 levels scales to 1.5, so 8 of
    // the 16 cells give 2 and the others 1.
    return static_cast<std::uint32_t>(std::min(levels - 1, base + (scaled - base > threshold)));
}

}  // namespace

std::vector<CorpusPicture> BitmapCorpus() {
    std::vector<CorpusPicture> pictures;
    // Captured by reference below, so a new picture that draws numbers changes every later picture
    // that does too.
    Rng rng{0x2545F491};
    pictures.push_back({"flat8", MakeBmp(8, [](int x, int y) { return FlatScene(x, y, 256); })});
    pictures.push_back({"gradient8", MakeBmp(8, [](int x, int y) {
                            return static_cast<std::uint32_t>(x * 255 / Width / 2 + y / 2);
                        })});
    pictures.push_back({"photo8", MakeBmp(8, [&rng](int x, int y) {
                            const double v = 0.5 + 0.4 * std::sin(x / 40.0) * std::cos(y / 30.0);
                            return static_cast<std::uint32_t>(v * 250) + rng.Next() % 6;
                        })});
    pictures.push_back({"noise8", MakeBmp(8, [&rng](int, int) { return rng.Next() >> 24; })});
    pictures.push_back({"flat2", MakeBmp(2, [](int x, int y) { return FlatScene(x, y, 4); })});
    pictures.push_back({"dither2", MakeBmp(2, [](int x, int y) {
                            return Dither((x + y) / double(Width + Height), x, y, 4);
                        })});
    pictures.push_back({"noise2", MakeBmp(2, [&rng](int, int) { return rng.Next() >> 30; })});
#ifdef BENCH_HAVE_ATLAS
    const plat::EmbeddedBytes atlas = EmbeddedTextureAtlas();
    pictures.push_back({"atlas", std::vector<std::uint8_t>(atlas.data, atlas.data + atlas.size)});
#endif
    return pictures;
}

std::vector<std::vector<std::uint8_t>> CutIntoBlocks(const std::vector<CorpusPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const CorpusPicture& p : pictures) {
        for (std::size_t at = 0; at < p.bytes.size(); at += SwpBlockSize) {
            // The last block of a picture may be short, and no block spans two pictures. With
            // 8096-byte blocks, an 8-bit picture of 154678 bytes gives 19 full blocks and one of
            // 854.
            const std::size_t n = std::min<std::size_t>(SwpBlockSize, p.bytes.size() - at);
            blocks.emplace_back(p.bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                p.bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
    }
    return blocks;
}
