/*
 * Walks a RIFF image in place and hands back a view of its samples without copying them. ParseWave
 * checks the header first, so that the claimed RIFF size bounds the rest of the walk, then gives
 * the first "fmt " body to ReadFormat and notes where the first "data" body lies, whichever comes
 * first. The samples in the result point into the caller's bytes, which must outlive it.
 */
#include "platform/runtime/wave.h"

#include <cstring>

namespace plat {
namespace {

constexpr int kMaxSampleRate = 384000;
constexpr std::uint16_t kFormatPcm = 1;

// Put together byte by byte, so p needs no alignment and the host's byte order does not matter.
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Reads the first 16 bytes only, so a longer fmt chunk passes with its extra fields ignored.
bool ReadFormat(const std::uint8_t* p, std::size_t size, WaveFormat* format, std::string* error) {
    if (size < 16) return Fail(error, "fmt chunk shorter than 16 bytes");
    if (Le16(p) != kFormatPcm) return Fail(error, "not PCM");
    const int channels = Le16(p + 2);
    const std::uint32_t rate = Le32(p + 4);
    const int blockAlign = Le16(p + 12);
    const int bits = Le16(p + 14);
    if (channels < 1 || channels > 2) return Fail(error, "not 1 or 2 channels");
    // Compared while unsigned: 0x80000000 is too large here, where as an int it would be negative.
    if (rate < 1 || rate > kMaxSampleRate) return Fail(error, "sample rate out of range");
    if (bits != 8 && bits != 16) return Fail(error, "not 8 or 16 bits per sample");
    if (blockAlign != channels * bits / 8) return Fail(error, "block alignment does not match");
    format->channels = channels;
    format->sampleRate = static_cast<int>(rate);
    format->bitsPerSample = bits;
    return true;
}

}  // namespace

bool ParseWave(const std::uint8_t* data, std::size_t size, WaveImage* image, std::string* error) {
    if (data == nullptr || size < 12) return Fail(error, "shorter than a RIFF header");
    if (!Tag(data, "RIFF")) return Fail(error, "no RIFF tag");
    if (!Tag(data + 8, "WAVE")) return Fail(error, "no WAVE tag");
    // In 64 bits, since a size field of 0xFFFFFFFF plus 8 would wrap to 7 in 32.
    const std::uint64_t claimed = static_cast<std::uint64_t>(Le32(data + 4)) + 8;
    if (claimed > size) return Fail(error, "RIFF size past the end of the image");
    if (claimed < 12) return Fail(error, "RIFF size too small");
    const std::size_t end = static_cast<std::size_t>(claimed);

    bool haveFormat = false;
    bool haveData = false;
    // Filled in here and copied out at the end, so a failure leaves *image as it was.
    WaveImage found;
    std::size_t pos = 12;
    while (end - pos >= 8) {
        const std::uint8_t* chunk = data + pos;
        const std::uint32_t chunkSize = Le32(chunk + 4);
        // Compared with the space left, as adding a huge chunkSize to pos could wrap where size_t
        // has 32 bits.
        if (chunkSize > end - pos - 8) return Fail(error, "chunk size past the end of the image");
        const std::uint8_t* body = chunk + 8;
        if (Tag(chunk, "fmt ") && !haveFormat) {
            if (!ReadFormat(body, chunkSize, &found.format, error)) return false;
            haveFormat = true;
        } else if (Tag(chunk, "data") && !haveData) {
            found.samples = body;
            found.sampleBytes = chunkSize;
            haveData = true;
        }
        // Odd chunks carry a pad byte, which the last chunk may leave out.
        const std::size_t step = 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1);
        // A last chunk of 5 bytes without its pad gives a step of 14 where 13 are left; stopping
        // here keeps pos below end, so end - pos cannot wrap.
        if (step >= end - pos) break;
        pos += step;
    }
    if (!haveFormat) return Fail(error, "no fmt chunk");
    if (!haveData) return Fail(error, "no data chunk");
    const std::size_t frame =
        static_cast<std::size_t>(found.format.channels * found.format.bitsPerSample / 8);
    // Drops a partial frame at the end: 1003 bytes of 16-bit stereo become 1000.
    found.sampleBytes -= found.sampleBytes % frame;
    *image = found;
    return true;
}

// A size field below 4 gives 8 to 11, which ParseWave then refuses as too short.
std::size_t WaveImageSize(const void* data) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (p == nullptr || !Tag(p, "RIFF")) return 0;
    const std::uint64_t size = static_cast<std::uint64_t>(Le32(p + 4)) + 8;
    return size > kMaxWaveImage ? 0 : static_cast<std::size_t>(size);
}

std::string SoundEventJson(int resourceId) {
    return std::string("{\"event\":\"sound\",\"id\":") +
           (resourceId < 0 ? std::string("null") : std::to_string(resourceId)) + "}";
}

}  // namespace plat
