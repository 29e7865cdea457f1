// Both threads at work at once: the game thread runs its loop unpaced while this thread
// presses keys, shoots, toggles the map and paints. Run under ThreadSanitizer, this is the
// test that shared state between the two threads is safe.
#include <gtest/gtest.h>

#include <chrono>

#include "game/shell/app.h"
#include "game/shell/game_thread.h"
#include "game/shell/input.h"
#include "game/shell/resources.h"
#include "game/shell/start_game.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "platform/core/resources.h"
#include "platform/core/testing.h"
#include "platform/windows/window.h"

namespace {

void DispatchWaiting() {
    plat::Msg msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
        plat::DispatchMessage(&msg);
}

TEST(TwoThreadsTest, PlayingWhileTheGameThreadRunsEndsCleanly) {
    plat::Hinstance instance = plat::CreateInstance(KelvornResources(true));
    appInstance = instance;
    LoadShippedLevel();
    SetScriptedPasses(false);
    SetPassRate(0);
    ASSERT_TRUE(StartGame(instance, plat::SW_SHOW));
    ASSERT_NE(gameThread, nullptr);

    struct Press {
        int key;
        int down;
    };
    const Press presses[] = {{38, 1}, {37, 1}, {17, 1}, {77, 1}, {37, 0},  {160, 1},
                             {39, 1}, {17, 1}, {81, 1}, {39, 0}, {160, 0}, {40, 1},
                             {38, 0}, {77, 1}, {40, 0}, {39, 1}, {39, 0}};
    // A fixed amount of work, not a fixed time: sanitizers and a busy machine slow each
    // round down. Go on until the game thread has turned the player as well; the deadline
    // only keeps a broken game thread from hanging the test.
    constexpr int WantedRounds = 30;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int rounds = 0;
    bool turned = false;
    for (std::size_t i = 0;
         (rounds < WantedRounds || !turned) && std::chrono::steady_clock::now() < deadline; ++i) {
        const Press& p = presses[i % std::size(presses)];
        if (p.key == 160) {
            plat::testing::HoldKey(160, p.down != 0);
        } else {
            HandleKey(appWindow, p.key, p.down);
        }
        if (i % 5 == 0) plat::InvalidateRect(appWindow, nullptr, false);
        if (gameState.energy <= 2) HandleKey(appWindow, 81, 1);
        DispatchWaiting();
        rounds += i % std::size(presses) == 0;
        turned = turned || gameState.playerAngle != StartAngle;
    }
    EXPECT_GE(rounds, WantedRounds);
    // The game thread moved the player meanwhile.
    EXPECT_TRUE(turned);

    plat::SendMessage(appWindow, plat::WM_CLOSE, 0, 0);
    DispatchWaiting();
    EXPECT_FALSE(plat::IsWindow(appWindow));
    EXPECT_EQ(gameThread, nullptr);
    EXPECT_EQ(gameState.quitRequested, 1);
}

}  // namespace
