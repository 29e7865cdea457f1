// Repeatable pseudo-random numbers for the generator: the same build always draws the
// same pictures and sounds.
#pragma once

#include <cstdint>

namespace kelvorn::assets {

// A well-mixed 32-bit hash of three integers.
std::uint32_t Hash3(int a, int b, int c);

// Hash3 as a float in [0, 1).
float Random01(int a, int b, int c);

// Smooth value noise in [0, 1) on a lattice of `cell` pixels. The lattice wraps every
// `periodX` pixels horizontally (0: no wrap), so textures can tile.
float ValueNoise(float x, float y, float cell, int periodX, int seed);

// Sum of three octaves of ValueNoise, in [0, 1).
float FractalNoise(float x, float y, float cell, int periodX, int seed);

// A small generator for sequences (sound synthesis, scattered details).
struct Sequence {
    std::uint32_t state;
};
float NextRandom(Sequence& sequence);  // [0, 1)

}  // namespace kelvorn::assets
