#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/core/testing.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/sound_internal.h"
#include "platform/runtime/wave.h"

namespace plat {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes* b, std::uint32_t v) {
    b->push_back(static_cast<std::uint8_t>(v));
    b->push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(Bytes* b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void PutTag(Bytes* b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b->push_back(static_cast<std::uint8_t>(tag[i]));
}

struct Fmt {
    std::uint32_t format = 1;
    std::uint32_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint32_t bits = 8;
    std::uint32_t blockAlign = 0;  // 0: channels * bits / 8
    std::uint32_t size = 16;
};

Bytes FmtChunk(const Fmt& f) {
    Bytes b;
    PutTag(&b, "fmt ");
    Put32(&b, f.size);
    const std::uint32_t align = f.blockAlign ? f.blockAlign : f.channels * f.bits / 8;
    Put16(&b, f.format);
    Put16(&b, f.channels);
    Put32(&b, f.rate);
    Put32(&b, f.rate * align);
    Put16(&b, align);
    Put16(&b, f.bits);
    b.resize(8 + f.size, 0);
    return b;
}

// A chunk with its pad byte when `pad` and the size is odd.
Bytes Chunk(const char* tag, std::size_t size, std::uint8_t fill, bool pad = true) {
    Bytes b;
    PutTag(&b, tag);
    Put32(&b, static_cast<std::uint32_t>(size));
    b.insert(b.end(), size, fill);
    if (pad && (size & 1)) b.push_back(0);
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes b;
    PutTag(&b, "RIFF");
    Put32(&b, 0);
    PutTag(&b, "WAVE");
    for (const Bytes& c : chunks)
        b.insert(b.end(), c.begin(), c.end());
    const auto size = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return b;
}

// The game's kind of sound: 8-bit mono at 8 kHz.
Bytes GameSound(std::size_t samples) {
    return Riff({FmtChunk({}), Chunk("data", samples, 0x80)});
}

TEST(Wave, GameSoundGivesFormatAndSamples) {
    const Bytes image = GameSound(1042);
    ASSERT_EQ(image.size(), 1086u);  // the size of the game's shot sound
    WaveImage wave;
    std::string error;
    ASSERT_TRUE(ParseWave(image.data(), image.size(), &wave, &error)) << error;
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.sampleRate, 8000);
    EXPECT_EQ(wave.format.bitsPerSample, 8);
    EXPECT_EQ(wave.samples, image.data() + 44);
    EXPECT_EQ(wave.sampleBytes, 1042u);
    EXPECT_EQ(WaveImageSize(image.data()), image.size());
}

TEST(Wave, ChunksInAnyOrderWithPaddingAndExtras) {
    // data before fmt, an odd chunk with its pad byte, a longer fmt, a second data chunk ignored.
    const Bytes image = Riff({Chunk("LIST", 5, 'x'), Chunk("data", 11, 0x10),
                              FmtChunk({1, 2, 44100, 16, 0, 18}), Chunk("data", 4, 0x20)});
    WaveImage wave;
    std::string error;
    ASSERT_TRUE(ParseWave(image.data(), image.size(), &wave, &error)) << error;
    EXPECT_EQ(wave.format.channels, 2);
    EXPECT_EQ(wave.format.sampleRate, 44100);
    EXPECT_EQ(wave.format.bitsPerSample, 16);
    EXPECT_EQ(wave.samples, image.data() + 12 + 14 + 8);
    EXPECT_EQ(wave.sampleBytes, 8u);  // 11 bytes hold two whole 4-byte frames
    EXPECT_EQ(wave.samples[0], 0x10);

    // The last chunk may leave out its pad byte; bytes after the RIFF size are not looked at.
    Bytes unpadded = Riff({FmtChunk({}), Chunk("data", 7, 0x33, false)});
    unpadded.push_back('J');
    ASSERT_TRUE(ParseWave(unpadded.data(), unpadded.size(), &wave, &error)) << error;
    EXPECT_EQ(wave.sampleBytes, 7u);
}

struct Damaged {
    const char* label;
    Bytes image;
    const char* reason;
};

Bytes Patched(Bytes b, std::size_t at, const char* bytes, std::size_t count) {
    std::memcpy(b.data() + at, bytes, count);
    return b;
}

TEST(Wave, DamagedImagesAreRefused) {
    const Bytes good = GameSound(100);
    Bytes truncated = good;
    truncated.resize(good.size() - 1);
    Bytes smallRiff = good;
    smallRiff[4] = 3;  // RIFF size of 3: less than "WAVE"
    smallRiff[5] = 0;
    const Damaged cases[] = {
        {"empty", {}, "shorter"},
        {"header only", Bytes(good.begin(), good.begin() + 11), "shorter"},
        {"truncated", truncated, "RIFF size past the end"},
        {"RIFF size too small", smallRiff, "too small"},
        {"RIFX", Patched(good, 0, "RIFX", 4), "no RIFF tag"},
        {"AVI", Patched(good, 8, "AVI ", 4), "no WAVE tag"},
        {"data size past end", Patched(good, 40, "\x65\x00\x00\x00", 4), "chunk size past the end"},
        {"huge chunk size", Patched(good, 16, "\xff\xff\xff\xff", 4), "chunk size past the end"},
        {"no fmt", Riff({Chunk("data", 8, 0)}), "no fmt"},
        {"no data", Riff({FmtChunk({})}), "no data"},
        {"short fmt", Riff({FmtChunk({1, 1, 8000, 8, 0, 14}), Chunk("data", 8, 0)}), "shorter"},
        {"zero channels", Riff({FmtChunk({1, 0, 8000, 8, 1, 16}), Chunk("data", 8, 0)}),
         "channels"},
        {"three channels", Riff({FmtChunk({1, 3, 8000, 8, 0, 16}), Chunk("data", 8, 0)}),
         "channels"},
        {"12 bits", Riff({FmtChunk({1, 1, 8000, 12, 2, 16}), Chunk("data", 8, 0)}), "bits"},
        {"float", Riff({FmtChunk({3, 1, 8000, 16, 0, 16}), Chunk("data", 8, 0)}), "not PCM"},
        {"zero rate", Riff({FmtChunk({1, 1, 0, 8, 0, 16}), Chunk("data", 8, 0)}), "rate"},
        {"bad alignment", Riff({FmtChunk({1, 2, 8000, 16, 2, 16}), Chunk("data", 8, 0)}),
         "alignment"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.label);
        // An exactly sized copy, so that a read past the end shows under the sanitizers.
        const Bytes exact = c.image;
        WaveImage wave;
        std::string error;
        EXPECT_FALSE(ParseWave(exact.data(), exact.size(), &wave, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Wave, EveryCutOfAnImageStaysInBounds) {
    const Bytes good = Riff({Chunk("LIST", 3, 'x'), FmtChunk({}), Chunk("data", 9, 0x80)});
    for (std::size_t n = 0; n <= good.size(); ++n) {
        // Cut to n bytes, with the RIFF size claiming exactly what is left.
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        if (n >= 8) {
            const auto size = static_cast<std::uint32_t>(n - 8);
            for (int i = 0; i < 4; ++i)
                cut[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
        WaveImage wave;
        const bool ok = ParseWave(cut.data(), cut.size(), &wave, nullptr);
        // Only the whole image, or the one without the data chunk's pad byte, is complete.
        EXPECT_EQ(ok, n >= good.size() - 1) << n;
    }
}

TEST(Wave, ImageSizeComesFromTheRiffHeaderWithinBounds) {
    Bytes header;
    PutTag(&header, "RIFF");
    Put32(&header, static_cast<std::uint32_t>(kMaxWaveImage - 8));
    EXPECT_EQ(WaveImageSize(header.data()), kMaxWaveImage);
    header[4] += 1;
    EXPECT_EQ(WaveImageSize(header.data()), 0u);
    header[4] = header[5] = header[6] = header[7] = 0xFF;
    EXPECT_EQ(WaveImageSize(header.data()), 0u);
    EXPECT_EQ(WaveImageSize("RIFX\x10\0\0\0"), 0u);
    EXPECT_EQ(WaveImageSize(nullptr), 0u);
}

TEST(Wave, TranscriptLineNamesTheResource) {
    EXPECT_EQ(SoundEventJson(101), "{\"event\":\"sound\",\"id\":101}");
    EXPECT_EQ(SoundEventJson(-1), "{\"event\":\"sound\",\"id\":null}");
}

// Run without StartAudio(), as a headless run is: silent, but validated and recorded.
TEST(PlaySound, RecordsEachValidSoundWithItsResourceNumber) {
    static const Bytes shot = GameSound(1042);
    static const ResourceEntry table[] = {
        {ResName("WAVE"), ResName(101), shot.data(), shot.size()}};
    CreateInstance(table);
    const Bytes loose = GameSound(10);
    Bytes damaged = GameSound(10);
    damaged[22] = 0;  // zero channels

    testing::CaptureTranscript(true);
    testing::TakeTranscript();
    EXPECT_TRUE(PlaySound(shot.data(), nullptr, SND_ASYNC | SND_MEMORY));
    EXPECT_TRUE(PlaySound(loose.data(), nullptr, SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(PlaySound(damaged.data(), nullptr, SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(PlaySound(shot.data(), nullptr, SND_ASYNC));  // not a file name
    EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));
    EXPECT_EQ(testing::TakeTranscript(),
              (std::vector<std::string>{"{\"event\":\"sound\",\"id\":101}",
                                        "{\"event\":\"sound\",\"id\":null}"}));
    testing::CaptureTranscript(false);
}

// Whether or not the machine has a sound card, opening the audio writes nothing of the audio
// libraries' own on standard error, and sounds can be played either way.
TEST(AudioDevice, OpensOrStaysSilentWithoutANoise) {
    std::string pattern = ::testing::TempDir() + "/sound_test_stderr_XXXXXX";
    const int capture = ::mkstemp(pattern.data());
    ASSERT_GE(capture, 0);
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture, STDERR_FILENO);
    StartAudio();
    std::fputs("still ours\n", stderr);
    StopAudio();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string written(4096, '\0');
    const ssize_t got = ::pread(capture, written.data(), written.size(), 0);
    ::close(capture);
    ::unlink(pattern.c_str());
    ASSERT_GE(got, 0);
    written.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(written, "still ours\n");
}

}  // namespace
}  // namespace plat
