#include "game/world/frame_results.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "game/render/frame.h"
#include "game/render/status.h"
#include "tests/game/render/render_fixture.h"

namespace {

using RenderLockTest = RenderFixture;

// While this thread holds the lock, `draw` on another thread must wait for it.
void ExpectExcluded(const std::function<void()>& draw) {
    std::atomic<bool> done{false};
    std::thread other;
    {
        RenderGuard hold(RenderLock());
        other = std::thread([&] {
            draw();
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(done) << "drew while the lock was held elsewhere";
    }
    other.join();
    EXPECT_TRUE(done);
}

TEST_F(RenderLockTest, EveryDrawingWaitsForTheLock) {
    ExpectExcluded([] { RenderFrame(); });
    ExpectExcluded([] { DrawStatusIcons(StatusEnergy | StatusAmmo | StatusKeys); });
    ExpectExcluded([] { DrawMapWalls(); });
    ExpectExcluded([] { DrawMapActors(nullptr); });
    ExpectExcluded([] { DrawMapPlayer(nullptr); });
    ExpectExcluded([] { PaintWindow(nullptr); });
}

// The touch rules redraw the status panel from inside a composition on the same thread.
TEST_F(RenderLockTest, TheSameThreadMayTakeItAgain) {
    RenderGuard outer(RenderLock());
    DrawStatusIcons(StatusEnergy);
    RenderFrame();
    PaintWindow(nullptr);
    SUCCEED();
}

}  // namespace
