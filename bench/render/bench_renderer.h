// The renderer's objects as InitRenderer leaves them, for benchmarks: the generated atlas read
// in place, the view's frame buffer, its background, the shipped level with its actors and
// the tables. The window's context is the caller's.
#pragma once

#include <cstdint>

#include "platform/drawing/gdi.h"

// The atlas's colours; nullptr when the program has no atlas.
const plat::RgbQuad* AtlasColours();

// An 8-bit picture with the atlas colours, selected into a memory context.
struct BenchPicture {
    plat::Hdc dc = nullptr;
    std::uint8_t* pixels = nullptr;
};
BenchPicture MakeBenchPicture(int width, int height, const plat::RgbQuad* colours);

// Sets up everything but the window's context (windowDC), once. False without an atlas or
// when the tables cannot be built.
bool PrepareRenderer();
