/*
 * Gives the tick count from one of two sources: a virtual number that moves only through
 * AdvanceClock, or the steady clock plus an offset. One flag chooses between them, and the state
 * is atomic so that threads can read the time while another switches clocks.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/core/detail.h"
#include "platform/core/system.h"

namespace plat {

namespace {

std::atomic<bool> virtualClock{false};
std::atomic<std::uint32_t> virtualNow{0};
std::atomic<std::uint32_t> realOffset{0};
const auto realStart = std::chrono::steady_clock::now();

// Cut to 32 bits, so the count wraps after about 49.7 days.
std::uint32_t RealElapsed() {
    auto elapsed = std::chrono::steady_clock::now() - realStart;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace

std::uint32_t GetTickCount() {
    if (virtualClock.load(std::memory_order_acquire)) {
        return virtualNow.load(std::memory_order_acquire);
    }
    return RealElapsed() + realOffset.load(std::memory_order_acquire);
}

// Waits in real time whichever clock is in use, and does not move the virtual one.
void Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace detail {

void UseVirtualClock(std::uint32_t start) {
    // The value goes in before the flag, so a thread that sees the flag set also sees the new
    // start.
    virtualNow.store(start, std::memory_order_release);
    virtualClock.store(true, std::memory_order_release);
}

void UseRealClock() {
    virtualClock.store(false, std::memory_order_release);
}

void ContinueInRealTime() {
    if (!virtualClock.load(std::memory_order_acquire)) return;
    // Unsigned wrapping makes this work even when more real time has passed: at virtual 5000 with
    // 8000 ms elapsed the offset is 2^32 - 3000, and adding 8000 gives 5000 again. It is stored
    // before the flag is cleared, so no reader of the real clock misses it.
    realOffset.store(virtualNow.load() - RealElapsed(), std::memory_order_release);
    virtualClock.store(false, std::memory_order_release);
}

bool ClockIsVirtual() {
    return virtualClock.load(std::memory_order_acquire);
}

void AdvanceClock(std::uint32_t ms) {
    virtualNow.fetch_add(ms, std::memory_order_acq_rel);
}

}  // namespace detail
}  // namespace plat
