// Byte images of the generated resources: packed DIBs (the game's bitmap resources),
// ordinary BMP files (for people to look at) and RIFF WAVE sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/assets/canvas.h"

namespace kelvorn::assets {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDibHeaderSize = 40;
constexpr int kColourTableSize = 1024;
constexpr int kBmpFileHeaderSize = 14;
constexpr int kWaveHeaderSize = 44;
constexpr int kSampleRate = 8000;

// Little-endian integers of 16 and 32 bits, as the bitmap and sound formats store them.
void Put16(Bytes& out, std::uint32_t v);
void Put32(Bytes& out, std::uint32_t v);

// 40-byte header, the 256-entry colour table, then the rows TOP ROW FIRST: the game reads
// the first stored row as row 0, unlike ordinary bitmaps. Widths must be multiples of 4.
Bytes PackedDib(const IndexedImage& image);

// An icon: the same, with a negative height that says so, as every reader of icons expects.
Bytes PackedIcon(const IndexedImage& image);

// The same picture as a .bmp file with a file header and bottom-up rows.
Bytes BmpFile(const IndexedImage& image);

// PCM, one channel, 8000 samples per second, 8-bit unsigned samples, 44-byte header.
Bytes WaveFile(const std::vector<std::uint8_t>& samples);

// Writes the whole file; on failure returns false and says why in `error`.
bool WriteWholeFile(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace kelvorn::assets
