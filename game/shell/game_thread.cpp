#include "game/shell/game_thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "game/render/frame.h"
#include "game/render/status.h"
#include "game/shell/app.h"
#include "game/world/combat.h"
#include "game/world/game_state.h"
#include "game/world/monsters.h"
#include "game/world/movement.h"
#include "platform/core/system.h"
#include "platform/windows/window.h"

namespace {

constexpr std::int32_t EnergyPeriod = 25000;
constexpr std::int32_t MonsterPeriod = 400;

// Pass control shared by the script (user-interface thread) and the game thread.
struct PassGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool scripted = false;
    std::uint64_t granted = 0;
    std::uint64_t done = 0;
    bool stopping = false;
    bool started = false;  // the thread has read its clocks
    bool ended = false;
    std::uint32_t rateHz = 30;
};

// Never destroyed: a game thread may still wait on it while the process ends.
PassGate& gate = *new PassGate;

// Whether a pass may run: in a scripted run, once one is granted.
bool WaitForPass() {
    std::unique_lock lock(gate.mutex);
    if (!gate.scripted) return !gate.stopping;
    gate.changed.wait(lock,
                      [] { return gate.stopping || !gate.scripted || gate.granted > gate.done; });
    return !gate.scripted ? !gate.stopping : gate.granted > gate.done;
}

using Clock = std::chrono::steady_clock;

void PassFinished(bool worked, Clock::time_point* nextSlot) {
    std::uint32_t rate;
    {
        std::lock_guard lock(gate.mutex);
        if (gate.scripted) {
            ++gate.done;
            gate.changed.notify_all();
            return;
        }
        rate = gate.rateHz;
    }
    if (rate == 0) return;
    if (!worked) {
        // Nothing was due: sleep a little rather than spin a core.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return;
    }
    auto period = std::chrono::microseconds(1000000 / rate);
    auto now = Clock::now();
    if (*nextSlot < now) *nextSlot = now;
    *nextSlot += period;
    std::this_thread::sleep_until(*nextSlot);
}

void LoopEnded() {
    std::lock_guard lock(gate.mutex);
    gate.ended = true;
    gate.changed.notify_all();
}

bool Due(std::uint32_t now, std::uint32_t last, std::int32_t period) {
    return static_cast<std::int32_t>(now - last) > period;
}

// One pass of the loop while the game is not paused; true when it moved or rendered.
bool RunPass() {
    std::uint32_t now = plat::GetTickCount();
    if (Due(now, gameState.lastEnergyTick, EnergyPeriod)) {
        TakeEnergyPoint();
        DrawStatusIcons(StatusEnergy);
        gameState.lastEnergyTick = now;
    }
    if (Due(now, gameState.lastMonsterTick, MonsterPeriod)) {
        gameState.lastMonsterTick = now;
        MonsterTick();
    }
    bool moved = false;
    std::int32_t flags = gameState.inputFlags;
    if ((flags & InputTurnLeft) != 0) {
        TurnLeft((flags & InputTurnStart) != 0);
        moved = true;
    }
    flags = gameState.inputFlags;
    if ((flags & InputTurnRight) != 0) {
        TurnRight((flags & InputTurnStart) != 0);
        moved = true;
    }
    if ((gameState.inputFlags & InputStrafeLeft) != 0) {
        StrafeLeft();
        moved = true;
    }
    if ((gameState.inputFlags & InputStrafeRight) != 0) {
        StrafeRight();
        moved = true;
    }
    if ((gameState.inputFlags & InputForward) != 0) {
        StepForward();
        moved = true;
    }
    if ((gameState.inputFlags & InputBackward) != 0) {
        StepBackward();
        moved = true;
    }
    gameState.inputFlags &= ~InputTurnStart;
    if (gameState.redrawRequested != 0) {
        gameState.redrawRequested = 0;
        RenderFrame();
        return true;
    }
    return moved;
}

}  // namespace

std::uint32_t GameThreadMain(void*) {
    gameState.lastMonsterTick = plat::GetTickCount();
    gameState.lastEnergyTick = plat::GetTickCount();
    {
        std::lock_guard lock(gate.mutex);
        gate.started = true;
        gate.changed.notify_all();
    }
    Clock::time_point nextSlot = Clock::now();
    if (gameState.quitRequested == 0) {
        do {
            if (!WaitForPass()) break;
            // The pass that finds the game over ends the loop uncounted: a script waiting
            // on it is released by LoopEnded, after the erasing invalidation below.
            if (gameState.energy <= 0) break;
            bool worked = gameState.paused == 0 && RunPass();
            PassFinished(worked, &nextSlot);
        } while (gameState.quitRequested == 0);
    }
    if (gameState.energy <= 0) plat::InvalidateRect(appWindow, nullptr, true);
    LoopEnded();
    return 0;
}

void SetPassRate(std::uint32_t hz) {
    std::lock_guard lock(gate.mutex);
    gate.rateHz = hz;
}

void SetScriptedPasses(bool scripted) {
    std::lock_guard lock(gate.mutex);
    gate.scripted = scripted;
    gate.changed.notify_all();
}

void RunPasses(std::uint32_t n) {
    std::unique_lock lock(gate.mutex);
    if (gate.ended) return;
    gate.granted = gate.done + n;
    gate.changed.notify_all();
    gate.changed.wait(lock, [] { return gate.ended || gate.done >= gate.granted; });
}

void WaitUntilGameThreadStarted() {
    std::unique_lock lock(gate.mutex);
    gate.changed.wait(lock, [] { return gate.started; });
}

void StopGameThread() {
    std::lock_guard lock(gate.mutex);
    gate.stopping = true;
    gate.changed.notify_all();
}
