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

#include "bench/render/bench_renderer.h"
#include "game/render/frame.h"
#include "game/render/renderer.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "platform/drawing/gdi.h"
#include "tests/support/allocation_count.h"

namespace {

// The renderer with a memory picture for its window.
bool SetUpRenderer() {
    static const bool ready = [] {
        if (!PrepareRenderer()) return false;
        windowDC = MakeBenchPicture(640, 240, AtlasColours()).dc;
        return true;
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
