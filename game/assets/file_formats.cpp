/*
 * Builds bitmap and sound images in memory by appending bytes to a vector, and writes such a
 * vector to disk. The three bitmap builders share one routine for the header and colour table and
 * one for a row of pixels; they differ in the sign of the height, the order of the rows and
 * whether a file header comes first. Integers are split by shifting, so the output doesn't depend
 * on the byte order of the machine that runs this.
 */
#include "game/assets/file_formats.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "game/assets/palette.h"

namespace kelvorn::assets {

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The low half goes first: 640 (0x0280) comes out as 80 02 00 00.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

namespace {

// Reads exactly four characters and writes no terminator, so a three-letter tag needs its trailing
// space, as in "fmt ".
void PutTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void PutInfoHeaderAndColours(Bytes& out, const IndexedImage& image, bool topDown = false) {
    Put32(out, kDibHeaderSize);
    Put32(out, static_cast<std::uint32_t>(image.width));
    // The cast wraps a negative height into two's complement: -32 is stored as E0 FF FF FF.
    Put32(out, static_cast<std::uint32_t>(topDown ? -image.height : image.height));
    Put16(out, 1);     // planes
    Put16(out, 8);     // bits per pixel
    Put32(out, 0);     // no compression
    Put32(out, 0);     // image size, may be 0 when uncompressed
    Put32(out, 2834);  // 72 dots per inch
    Put32(out, 2834);
    Put32(out, 0);  // all 256 colours
    Put32(out, 0);
    for (int i = 0; i < 256; ++i) {
        // Each entry is blue, green, red and a zero byte; 256 of them fill the 1024 bytes of
        // kColourTableSize.
        const PaletteEntry e = PaletteColour(i);
        out.push_back(e.blue);
        out.push_back(e.green);
        out.push_back(e.red);
        out.push_back(0);
    }
}

void PutRow(Bytes& out, const IndexedImage& image, int row) {
    // No padding follows a row. Bitmap rows must end on a 4-byte boundary, hence the rule about
    // widths.
    const auto first = image.pixels.begin() + static_cast<std::ptrdiff_t>(row * image.width);
    out.insert(out.end(), first, first + image.width);
}

}  // namespace

Bytes PackedDib(const IndexedImage& image) {
    Bytes out;
    out.reserve(kDibHeaderSize + kColourTableSize + image.pixels.size());
    PutInfoHeaderAndColours(out, image);
    for (int row = 0; row < image.height; ++row)
        PutRow(out, image, row);
    return out;
}

Bytes PackedIcon(const IndexedImage& image) {
    Bytes out;
    out.reserve(kDibHeaderSize + kColourTableSize + image.pixels.size());
    PutInfoHeaderAndColours(out, image, true);
    for (int row = 0; row < image.height; ++row)
        PutRow(out, image, row);
    return out;
}

Bytes BmpFile(const IndexedImage& image) {
    // The pixels start at 14 + 40 + 1024 = 1078.
    const std::uint32_t offset = kBmpFileHeaderSize + kDibHeaderSize + kColourTableSize;
    Bytes out;
    out.reserve(offset + image.pixels.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + static_cast<std::uint32_t>(image.pixels.size()));
    Put32(out, 0);  // reserved
    Put32(out, offset);
    PutInfoHeaderAndColours(out, image);
    // A positive height means bottom-up rows in a .bmp file, so the last row goes first.
    for (int row = image.height - 1; row >= 0; --row)
        PutRow(out, image, row);
    return out;
}

Bytes WaveFile(const std::vector<std::uint8_t>& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    Bytes out;
    out.reserve(kWaveHeaderSize + samples.size());
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 8000 samples give 8036.
    Put32(out, dataSize + kWaveHeaderSize - 8);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);           // format chunk size
    Put16(out, 1);            // PCM
    Put16(out, 1);            // mono
    Put32(out, kSampleRate);  // samples per second
    Put32(out, kSampleRate);  // bytes per second
    Put16(out, 1);            // block align
    Put16(out, 8);            // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool flushed = std::fflush(file) == 0;
    // Saved before fclose, which may change errno. A zero here is reported as EIO.
    const int savedErrno = errno;
    // Closes the file even after a failed write, so the handle isn't leaked.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !flushed || !closed) {
        error = "cannot write " + path + ": " + std::strerror(savedErrno != 0 ? savedErrno : EIO);
        return false;
    }
    return true;
}

}  // namespace kelvorn::assets
