// RenderFrame at four poses of the shipped level: the start, a wall at arm's length, the
// long rays across the empty north, and the five monsters in view. The renderer draws with
// the generated atlas into real bitmap sections, and the window is a memory picture.
//
//   build/bin/render_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/assets/embedded.h"
#include "game/render/frame.h"
#include "game/render/renderer.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "platform/drawing/gdi.h"
#include "tests/support/allocation_count.h"

namespace {

struct Picture {
    plat::Hdc dc = nullptr;
    uint8_t* pixels = nullptr;
};

Picture MakePicture(int width, int height, const plat::RgbQuad* colours) {
    plat::BitmapInfo info;
    info.header.width = width;
    info.header.height = -height;
    info.header.clrUsed = 256;
    std::memcpy(info.colors, colours, sizeof info.colors);
    void* bits = nullptr;
    plat::Hbitmap bitmap =
        plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
    Picture p;
    p.dc = plat::CreateCompatibleDC(nullptr);
    plat::SelectObject(p.dc, bitmap);
    p.pixels = static_cast<uint8_t*>(bits);
    return p;
}

// The renderer's objects as InitRenderer leaves them, once per process.
bool SetUpRenderer() {
    static const bool ready = [] {
        const EmbeddedBlob atlas = EmbeddedTextureAtlas();
        if (atlas.data == nullptr) return false;
        const auto* colours = reinterpret_cast<const plat::RgbQuad*>(atlas.data + 40);
        atlasPixels = atlas.data + 40 + 1024;
        const Picture window = MakePicture(640, 240, colours);
        const Picture view = MakePicture(ViewWidth, 200, colours);
        windowDC = window.dc;
        viewFrame.dc = view.dc;
        viewFrame.pixels = view.pixels;
        viewFrame.width = ViewWidth;
        viewFrame.height = 200;
        for (int r = 0; r < ViewHeight; ++r) {
            std::memcpy(ViewBackground + r * ViewWidth, atlasPixels + (360 + r) * 640 + 40,
                        ViewWidth);
        }
        LoadShippedLevel();
        gameState.levelIndex = 0;
        PlaceActors();
        return BuildLookupTables();
    }();
    return ready;
}

void Pose(int x, int y, int angle) {
    gameState.playerX = x;
    gameState.playerY = y;
    gameState.playerAngle = angle;
    gameState.energy = 10;
}

void RenderAt(benchmark::State& state) {
    if (!SetUpRenderer()) {
        state.SkipWithError("no atlas");
        return;
    }
    RenderFrame();  // warm up
    const long before = AllocationsOnThisThread();
    for (auto _ : state)
        RenderFrame();
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(AllocationsOnThisThread() - before),
                           benchmark::Counter::kAvgIterations);
}

// The player's start: the maze's south-east corner, facing north.
void BM_StartPose(benchmark::State& state) {
    SetUpRenderer();
    Pose(StartX, StartY, StartAngle);
    RenderAt(state);
}

// Facing the east wall 36 units away: every column is a full-height slice.
void BM_WallAtArmsLength(benchmark::State& state) {
    SetUpRenderer();
    Pose(3100, 2336, 0);
    RenderAt(state);
}

// From the maze's gate towards the north-west corner: the longest walks of the grid.
void BM_AcrossTheEmptyNorth(benchmark::State& state) {
    SetUpRenderer();
    Pose(2144, 1856, 1200);
    RenderAt(state);
}

// In the open north, facing north, with the five monsters spread out ahead (none close
// enough to touch).
void BM_FiveMonstersInView(benchmark::State& state) {
    SetUpRenderer();
    Pose(1600, 1600, 1440);
    const int spots[][2] = {{1500, 1300}, {1600, 1200}, {1700, 1400}, {1550, 1000}, {1650, 1500}};
    int placed = 0;
    for (int i = 0; i < gameState.actorCount && placed < 5; ++i) {
        if (gameState.actors[i].type >= FirstItemType) continue;
        gameState.actors[i].x = spots[placed][0];
        gameState.actors[i].y = spots[placed][1];
        ++placed;
    }
    RenderAt(state);
    if (placed != 5) state.SkipWithError("the shipped level has no five monsters");
}

// With repetitions, the fastest one too: on a busy machine it is the steadiest figure.
double Fastest(const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
}

BENCHMARK(BM_StartPose)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_WallAtArmsLength)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_AcrossTheEmptyNorth)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_FiveMonstersInView)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);

}  // namespace
