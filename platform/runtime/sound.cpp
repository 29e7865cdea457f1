// Sounds from memory through one SDL audio device. Each sound is converted whole to the
// device's format and queued; a new sound clears the queue first, which cuts the old one off.
#include "platform/runtime/sound.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/sound_internal.h"
#include "platform/runtime/wave.h"

namespace plat {
namespace {

constexpr int kDeviceRate = 22050;
constexpr SDL_AudioFormat kDeviceFormat = AUDIO_S16SYS;
constexpr Uint8 kDeviceChannels = 1;

std::mutex gAudioMutex;  // guards gDevice and the device's queue
SDL_AudioDeviceID gDevice = 0;

// The samples of `image` in the device's format, or empty when SDL cannot convert them.
std::vector<Uint8> Convert(const WaveImage& image) {
    std::vector<Uint8> out;
    const SDL_AudioFormat from = image.format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(from, static_cast<Uint8>(image.format.channels), image.format.sampleRate,
                           kDeviceFormat, kDeviceChannels, kDeviceRate);
    if (stream == nullptr) return out;
    if (SDL_AudioStreamPut(stream, image.samples, static_cast<int>(image.sampleBytes)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)));
        const int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size()));
        out.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    return out;
}

bool DeviceOpen() {
    std::lock_guard<std::mutex> hold(gAudioMutex);
    return gDevice != 0;
}

void WaitUntilPlayed() {
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(gAudioMutex);
            if (gDevice == 0 || SDL_GetQueuedAudioSize(gDevice) == 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs `open` with standard error sent nowhere: the audio libraries below SDL write lines of
// their own there when a machine has no sound card, and the game then just runs silent.
// Called before the program's other threads write anything there.
template <class Open>
auto Quietly(Open open) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    auto result = open();
    std::fflush(stderr);
    if (saved >= 0 && nowhere >= 0) ::dup2(saved, STDERR_FILENO);
    if (saved >= 0) ::close(saved);
    if (nowhere >= 0) ::close(nowhere);
    return result;
}

}  // namespace

bool StartAudio() {
    std::lock_guard<std::mutex> hold(gAudioMutex);
    if (gDevice != 0) return true;
    if (IsHeadless()) return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kDeviceRate;
    want.format = kDeviceFormat;
    want.channels = kDeviceChannels;
    want.samples = 1024;
    if (!Quietly([] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; })) return false;
    // No allowed changes: SDL converts to whatever the hardware takes.
    gDevice = Quietly([&want] { return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0); });
    if (gDevice == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void StopAudio() {
    std::lock_guard<std::mutex> hold(gAudioMutex);
    if (gDevice == 0) return;
    SDL_ClearQueuedAudio(gDevice);
    SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

bool Play(const void* sound, std::uint32_t flags, bool record) {
    if (sound == nullptr) {
        std::lock_guard<std::mutex> hold(gAudioMutex);
        if (gDevice != 0) SDL_ClearQueuedAudio(gDevice);
        return true;
    }
    // Only images in memory: there are no sound files or aliases to look up.
    if ((flags & SND_MEMORY) == 0) return false;
    // The caller passes no size: the image's RIFF header says how far it reaches.
    const std::size_t size = WaveImageSize(sound);
    WaveImage image;
    if (size == 0 || !ParseWave(static_cast<const std::uint8_t*>(sound), size, &image, nullptr)) {
        return false;
    }
    if (record) TranscriptLine(SoundEventJson(ResourceIdOf(sound)));
    if (!DeviceOpen()) return true;
    const std::vector<Uint8> samples = Convert(image);
    {
        std::lock_guard<std::mutex> hold(gAudioMutex);
        if (gDevice == 0) return true;
        SDL_ClearQueuedAudio(gDevice);
        if (!samples.empty()) {
            SDL_QueueAudio(gDevice, samples.data(), static_cast<Uint32>(samples.size()));
        }
    }
    if ((flags & SND_ASYNC) == 0) WaitUntilPlayed();
    return true;
}

}  // namespace

bool PlaySound(const void* sound, Hinstance /*instance*/, std::uint32_t flags) {
    return Play(sound, flags, true);
}

bool PlaySoundUnrecorded(const void* sound, std::uint32_t flags) {
    return Play(sound, flags, false);
}

}  // namespace plat
