// From RenderFrame to the picture a presenter shows: the frame drawn into the game's window,
// the screen composed from the windows' surfaces, and the screen as RGB rows (what goes to the
// SDL texture). Beside it, the composition alone, to see its share of the whole.
//
//   build/bin/present_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "bench/render/bench_renderer.h"
#include "game/render/frame.h"
#include "game/render/renderer.h"
#include "game/render/tables.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "platform/drawing/detail.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"
#include "tests/support/allocation_count.h"

namespace {

plat::Lresult Proc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam w, plat::Lparam l) {
    return plat::DefWindowProc(hwnd, msg, w, l);
}

// The renderer as InitRenderer leaves it, drawing into a real window of the whole screen with
// the atlas's palette realized.
bool SetUp() {
    static const bool ready = [] {
        if (!PrepareRenderer()) return false;
        const plat::RgbQuad* colours = AtlasColours();
        plat::WndClass wc;
        wc.wndProc = Proc;
        wc.className = "PresentBench";
        plat::RegisterClass(wc);
        plat::Hwnd window =
            plat::CreateWindowEx(0, "PresentBench", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0,
                                 640, 240, nullptr, 0, nullptr, nullptr);
        windowDC = plat::GetDC(window);
        plat::LogPalette palette;
        palette.numEntries = 256;
        for (int i = 0; i < 256; ++i) {
            palette.entries[i] =
                plat::PaletteEntry{colours[i].red, colours[i].green, colours[i].blue, 0};
        }
        plat::SelectPalette(windowDC, plat::CreatePalette(&palette), false);
        plat::RealizePalette(windowDC);
        gameState.playerX = StartX;
        gameState.playerY = StartY;
        gameState.playerAngle = StartAngle;
        gameState.energy = 10;
        return true;
    }();
    return ready;
}

// A frame rendered into the window, then the picture the presenter would show.
void BM_FrameToPresentedPicture(benchmark::State& state) {
    if (!SetUp()) {
        state.SkipWithError("no atlas");
        return;
    }
    std::vector<std::uint8_t> rgb;
    RenderFrame();
    plat::detail::ScreenToRgb(&rgb);
    const long before = AllocationsOnThisThread();
    for (auto _ : state) {
        RenderFrame();
        plat::detail::ScreenToRgb(&rgb);
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(AllocationsOnThisThread() - before),
                           benchmark::Counter::kAvgIterations);
}

// The composition of what a frame changes (the view at (40, 40)), alone.
void BM_ComposeTheFramesArea(benchmark::State& state) {
    if (!SetUp()) {
        state.SkipWithError("no atlas");
        return;
    }
    const long before = AllocationsOnThisThread();
    for (auto _ : state) {
        std::lock_guard lock(plat::detail::ScreenMutex());
        plat::detail::MarkScreenStale(plat::Rect{40, 40, 40 + ViewWidth, 40 + ViewHeight});
        plat::detail::ComposeStaleLocked();
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(AllocationsOnThisThread() - before),
                           benchmark::Counter::kAvgIterations);
}

// The whole screen composed again (a window shown or moved over the game).
void BM_ComposeTheWholeScreen(benchmark::State& state) {
    if (!SetUp()) {
        state.SkipWithError("no atlas");
        return;
    }
    for (auto _ : state) {
        std::lock_guard lock(plat::detail::ScreenMutex());
        plat::detail::MarkScreenStale(plat::Rect{0, 0, 640, 240});
        plat::detail::ComposeStaleLocked();
    }
}

BENCHMARK(BM_FrameToPresentedPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeTheFramesArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeTheWholeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
