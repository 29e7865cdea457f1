// Ornavel's swap cycle over the demo wallpapers (an 8-bit and a 24-bit .bmp, two .2bp), on a
// scratch device:
//  - FirstCycle/fast, /slow: the pictures dropped into "new", packed, and the first one
//    expanded and installed: a whole first cycle with each packer.
//  - NextCycle: the steady state, nothing new: the next wallpaper expanded, the previous deleted.
// Counters: heapPeak, the most heap bytes held at once during a cycle beyond what was held
// before it (the transfer's two 8096-byte block buffers are static and not in it); bitmaps and
// packed, the bytes of the pictures and of their SwpFiles, and ratio = packed / bitmaps.
//
// Run: build/bin/rotation_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "platform/core/detail.h"
#include "platform/storage/file.h"
#include "platform/storage/registry_internal.h"
#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/settings/swap_config.h"

namespace fs = std::filesystem;

namespace {

std::atomic<std::size_t> heapInUse{0};
std::atomic<std::size_t> heapPeak{0};

void Count(void* p) {
    const std::size_t now = heapInUse += malloc_usable_size(p);
    std::size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    Count(p);
    return p;
}
namespace {

void Release(void* p) {
    if (p == nullptr) return;
    heapInUse -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

// The replacement pair: memory from this operator new goes back through malloc's free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
#pragma GCC diagnostic pop

namespace {

// A device with Ornavel's folders and a status dialog of two plain child windows.
struct Device {
    Device() {
        dir = fs::temp_directory_path() / ("rotation_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Windows");
        plat::SetDeviceRoot(dir.string());
        plat::detail::SetRunMode(true, false);
        plat::WndClass wc;
        wc.wndProc = plat::DefWindowProc;
        wc.className = "BenchWindow";
        plat::RegisterClass(wc);
        dialog = plat::CreateWindowEx(0, "BenchWindow", "", plat::WS_POPUP | plat::WS_VISIBLE, 0, 0,
                                      300, 100, nullptr, 0, nullptr, nullptr);
        plat::CreateWindowEx(0, "BenchWindow", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 200, 12,
                             dialog, 1002, nullptr, nullptr);
        plat::CreateWindowEx(0, "BenchWindow", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 20, 200,
                             12, dialog, 1018, nullptr, nullptr);
    }
    ~Device() { fs::remove_all(dir); }

    // A device with no settings but the home directory, and empty folders.
    void Reset(std::uint32_t fast) {
        CloseSwapKeys();
        fs::remove(dir / "registry.reg");
        plat::SetRegistryFile((dir / "registry.reg").string());
        for (const char* folder : {"Ornavel/new", "Ornavel/compressed", "Windows"}) {
            fs::remove_all(dir / folder);
            fs::create_directories(dir / folder);
        }
        SwapConfig config;
        LoadSwapConfig(&config);
        config.HomeDirectory = "\\Ornavel";
        config.FastCompress = fast;
        SaveSwapConfig(config);
        LoadSwapConfig(&liveConfig);
    }

    std::uint64_t DropDemoPictures() {
        std::uint64_t bytes = 0;
        for (const auto& e : fs::directory_iterator(ORNAVEL_DEMO_DIR)) {
            fs::copy_file(e.path(), dir / "Ornavel/new" / e.path().filename());
            bytes += fs::file_size(e.path());
        }
        return bytes;
    }

    std::uint64_t PackedBytes() const {
        std::uint64_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dir / "Ornavel/compressed"))
            bytes += fs::file_size(e.path());
        return bytes;
    }

    // Runs one cycle and gives the heap peak above the heap in use before it.
    std::size_t Cycle() {
        const std::size_t before = heapInUse.load();
        heapPeak = before;
        RunSwapCycle(dialog);
        return heapPeak.load() - before;
    }

    fs::path dir;
    plat::Hwnd dialog = nullptr;
};

Device& TheDevice() {
    static Device device;
    return device;
}

void FirstCycle(benchmark::State& state) {
    Device& device = TheDevice();
    const auto fast = static_cast<std::uint32_t>(state.range(0));
    std::uint64_t bitmaps = 0;
    std::uint64_t packed = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        device.Reset(fast);
        bitmaps = device.DropDemoPictures();
        state.ResumeTiming();
        peak = std::max(peak, device.Cycle());
        state.PauseTiming();
        packed = device.PackedBytes();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bitmaps));
    state.counters["heapPeak"] = static_cast<double>(peak);
    state.counters["bitmaps"] = static_cast<double>(bitmaps);
    state.counters["packed"] = static_cast<double>(packed);
    state.counters["ratio"] = static_cast<double>(packed) / static_cast<double>(bitmaps);
}
BENCHMARK(FirstCycle)->ArgName("fast")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void NextCycle(benchmark::State& state) {
    Device& device = TheDevice();
    device.Reset(1);
    device.DropDemoPictures();
    device.Cycle();
    std::size_t peak = 0;
    for (auto _ : state)
        peak = std::max(peak, device.Cycle());
    state.counters["heapPeak"] = static_cast<double>(peak);
}
BENCHMARK(NextCycle)->Unit(benchmark::kMillisecond);

}  // namespace
