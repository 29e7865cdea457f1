/*
 * Turns integers into repeatable numbers. Hash3 feeds Random01, which gives the lattice values
 * that ValueNoise blends and FractalNoise layers; these keep no state, while NextRandom advances
 * the caller's Sequence.
 */
#include "game/assets/noise.h"

#include <cmath>
#include <initializer_list>

namespace kelvorn::assets {

std::uint32_t Hash3(int a, int b, int c) {
    std::uint32_t h = 0x9E3779B9u;
    for (int v : {a, b, c}) {
        h ^= static_cast<std::uint32_t>(v) + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
        h *= 0xC2B2AE35u;
        h ^= h >> 16;
    }
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
// 16777216, still below 1.
float Random01(int a, int b, int c) {
    return static_cast<float>(Hash3(a, b, c) >> 8) / 16777216.0f;
}

namespace {

int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder keeps the sign of v: -1 with period 4 gives -1, moved up to 3.
    const int m = v % period;
    return m < 0 ? m + period : m;
}

float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

float ValueNoise(float x, float y, float cell, int periodX, int seed) {
    const float gx = x / cell;
    const float gy = y / cell;
    const int x0 = static_cast<int>(std::floor(gx));
    const int y0 = static_cast<int>(std::floor(gy));
    const float fx = Smooth(gx - static_cast<float>(x0));
    const float fy = Smooth(gy - static_cast<float>(y0));
    // A period of 64 with cell 16 has 4 columns, so column 4 reuses column 0. The cell must divide
    // the period for a seamless edge.
    const int lattice = periodX > 0 ? static_cast<int>(static_cast<float>(periodX) / cell) : 0;
    const float v00 = Random01(Wrap(x0, lattice), y0, seed);
    const float v10 = Random01(Wrap(x0 + 1, lattice), y0, seed);
    const float v01 = Random01(Wrap(x0, lattice), y0 + 1, seed);
    const float v11 = Random01(Wrap(x0 + 1, lattice), y0 + 1, seed);
    const float top = v00 + (v10 - v00) * fx;
    const float bottom = v01 + (v11 - v01) * fx;
    return top + (bottom - top) * fy;
}

float FractalNoise(float x, float y, float cell, int periodX, int seed) {
    // The weights 4, 2 and 1 add up to the divisor 7.
    return (ValueNoise(x, y, cell, periodX, seed) * 4.0f +
            ValueNoise(x, y, cell / 2.0f, periodX, seed + 101) * 2.0f +
            ValueNoise(x, y, cell / 4.0f, periodX, seed + 202)) /
           7.0f;
}

float NextRandom(Sequence& sequence) {
    // xorshift32; the state must not be 0.
    std::uint32_t s = sequence.state == 0 ? 0x2545F491u : sequence.state;
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    sequence.state = s;
    return static_cast<float>(s >> 8) / 16777216.0f;
}

}  // namespace kelvorn::assets
