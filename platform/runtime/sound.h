// Sounds played from memory: RIFF WAVE images of 8- or 16-bit PCM.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

namespace plat {

constexpr std::uint32_t SND_SYNC = 0x0000;
constexpr std::uint32_t SND_ASYNC = 0x0001;
constexpr std::uint32_t SND_NODEFAULT = 0x0002;
constexpr std::uint32_t SND_MEMORY = 0x0004;

// Plays the WAVE image at `sound` (with SND_MEMORY). A new sound cuts off the one
// playing; nullptr stops the sound. Returns false for data that is not a WAVE image.
bool PlaySound(const void* sound, Hinstance instance, std::uint32_t flags);

}  // namespace plat
