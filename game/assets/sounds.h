// The game's five sounds, synthesised: 8000 samples per second, 8-bit unsigned, 128 is
// silence. Each sound has the exact length the game's resources have.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvorn::assets {

struct SoundResource {
    int id;  // WAVE resource number
    const char* name;
    int totalBytes;  // size of the whole WAVE image, header included
};

// 101 shot, 105 monster touch, 107 ammunition, 108 energy pack, 109 key.
extern const SoundResource kSoundResources[5];

// The samples of sound `id`; empty for an unknown id.
std::vector<std::uint8_t> SynthesizeSound(int id);

}  // namespace kelvorn::assets
