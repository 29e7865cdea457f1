// RIFF WAVE images of PCM sound: validation and the span of their samples. Pure functions on
// bytes; playing them is sound.cpp's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Largest image PlaySound accepts; its size comes from the image's own RIFF header.
constexpr std::size_t kMaxWaveImage = 16u << 20;

struct WaveFormat {
    int channels = 0;       // 1 or 2
    int sampleRate = 0;     // samples per second per channel
    int bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
};

struct WaveImage {
    WaveFormat format;
    const std::uint8_t* samples = nullptr;  // inside the image given to ParseWave
    std::size_t sampleBytes = 0;            // whole frames only
};

// ParseWave() :
//  Checks the image at `data` of `size` bytes: "RIFF", its size, "WAVE", then chunks in any
//  order (odd sizes padded to even), of which "fmt " (PCM, 1 or 2 channels, 8 or 16 bits, a rate
//  from 1 to 384000, a block alignment that matches) and "data" are required; the first of each
//  counts and other chunks are skipped. Bytes after the RIFF size are ignored.
//  Returns true and fills *image, or false with a one-line reason in *error (if given) when the
//  image is truncated, mislabelled, has a chunk reaching past the end, or an unplayable format.
//  Never reads outside data[0 .. size-1].
bool ParseWave(const std::uint8_t* data, std::size_t size, WaveImage* image, std::string* error);

// WaveImageSize() :
//  The size an image in memory claims for itself: 8 plus its RIFF size field. Reads 8 bytes.
//  Returns 0 when the bytes do not start with "RIFF" or the size is above kMaxWaveImage.
std::size_t WaveImageSize(const void* data);

// SoundEventJson() :
//  The transcript line of a sound played: {"event":"sound","id":N}, with null for an id below 0
//  (a sound that is not a resource).
std::string SoundEventJson(int resourceId);

}  // namespace plat
