// A headless game driven by what a script can do: `set` of any field or actor field with any
// value, keys, passes of the game loop, paints and waits. Whatever `set` lets through, the game
// must then play on without reading or writing outside its tables or overflowing (the
// sanitizers watch).
//
// The game starts once (a window, the renderer, an idle game thread); each input starts from
// the shipped level and the start pose. Passes run on this thread, in the order of the game
// loop's own pass, so that every input replays exactly.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/render/frame.h"
#include "game/render/status.h"
#include "game/shell/app.h"
#include "game/shell/game_thread.h"
#include "game/shell/input.h"
#include "game/shell/resources.h"
#include "game/shell/script_commands.h"
#include "game/shell/start_game.h"
#include "game/world/combat.h"
#include "game/world/game_state.h"
#include "game/world/level.h"
#include "game/world/monsters.h"
#include "game/world/movement.h"
#include "platform/core/detail.h"
#include "platform/core/resources.h"
#include "platform/core/system.h"
#include "platform/core/testing.h"
#include "platform/windows/window.h"

namespace {

constexpr const char* GameFields[] = {
    "energy",         "ammo",
    "keys",           "monsterSoundPending",
    "mapOverlay",     "redrawRequested",
    "inputFlags",     "quitRequested",
    "paused",         "playerX",
    "playerY",        "playerAngle",
    "actorCount",     "lastMonsterTick",
    "lastEnergyTick", "stepX",
    "stepY",          "levelIndex",
};
constexpr const char* ActorFields[] = {
    "x",        "y",           "type",         "state",    "hitPoints", "zone",
    "wanderX",  "wanderY",     "movedX",       "movedY",   "bearing",   "distance",
    "viewSize", "viewLeftRaw", "viewRightRaw", "viewLeft", "viewRight",
};
// The keys the game knows, and one it does not; Esc would close the window for good.
constexpr int Keys[] = {37, 38, 39, 40, 17, 77, 80, 81, 160, 65};

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::int32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{Byte()} << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    // Small values most of the time, where the ranges are; any 32-bit value otherwise.
    std::string Value() {
        const std::uint8_t mode = Byte();
        if (mode < 160) return std::to_string(static_cast<std::int8_t>(Byte()));
        if (mode < 240) return std::to_string(static_cast<std::int16_t>(Byte() | (Byte() << 8)));
        return std::to_string(Word());
    }
};

bool Started() {
    static const bool started = [] {
        plat::detail::UseVirtualClock(0);
        plat::Hinstance instance = plat::CreateInstance(KelvornResources(true));
        appInstance = instance;
        LoadShippedLevel();
        SetScriptedPasses(true);
        return StartGame(instance, plat::SW_SHOW);
    }();
    return started;
}

void ResetGame() {
    static const Actor blank;
    for (Actor& actor : gameState.actors)
        actor = blank;
    LoadShippedLevel();
    PlaceActors();
    GameState& g = gameState;
    g.energy = 10;
    g.ammo = 50;
    g.keys = 0;
    g.monsterSoundPending = 0;
    g.mapOverlay = 0;
    g.redrawRequested = 0;
    g.inputFlags = 0;
    g.quitRequested = 0;
    g.paused = 0;
    g.playerX = StartX;
    g.playerY = StartY;
    g.playerAngle = StartAngle;
    g.stepX = 0.0;
    g.stepY = 0.0;
    plat::detail::UseVirtualClock(0);
    g.lastMonsterTick = 0;
    g.lastEnergyTick = 0;
    plat::testing::HoldKey(160, false);
}

// One pass of the game loop, as the game thread makes it; nothing once the game has ended.
void Pass() {
    if (gameState.energy <= 0 || gameState.paused != 0) return;
    const std::uint32_t now = plat::GetTickCount();
    if (static_cast<std::int32_t>(now - gameState.lastEnergyTick) > 25000) {
        TakeEnergyPoint();
        DrawStatusIcons(StatusEnergy);
        gameState.lastEnergyTick = now;
    }
    if (static_cast<std::int32_t>(now - gameState.lastMonsterTick) > 400) {
        gameState.lastMonsterTick = now;
        MonsterTick();
    }
    std::int32_t flags = gameState.inputFlags;
    if (flags & InputTurnLeft) TurnLeft((flags & InputTurnStart) != 0);
    flags = gameState.inputFlags;
    if (flags & InputTurnRight) TurnRight((flags & InputTurnStart) != 0);
    if (gameState.inputFlags & InputStrafeLeft) StrafeLeft();
    if (gameState.inputFlags & InputStrafeRight) StrafeRight();
    if (gameState.inputFlags & InputForward) StepForward();
    if (gameState.inputFlags & InputBackward) StepBackward();
    gameState.inputFlags &= ~InputTurnStart;
    if (gameState.redrawRequested != 0) {
        gameState.redrawRequested = 0;
        RenderFrame();
    }
}

void DispatchWaiting() {
    plat::Msg msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE))
        plat::DispatchMessage(&msg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Started()) __builtin_trap();
    ResetGame();
    Input in{data, size};
    std::string error;
    for (int op = 0; op < 64 && in.More(); ++op) {
        switch (in.Byte() % 7) {
            case 0:
            case 1: {
                const char* field = GameFields[in.Byte() % std::size(GameFields)];
                SetGameField(field, in.Value(), &error);
                break;
            }
            case 2: {
                const std::string actor = std::to_string(in.Byte() % MaxActors);
                const char* field = ActorFields[in.Byte() % std::size(ActorFields)];
                SetActorField(actor, field, in.Value(), &error);
                break;
            }
            case 3: {
                const std::uint8_t k = in.Byte();
                const int key = Keys[(k >> 1) % std::size(Keys)];
                if (key == 160) {
                    plat::testing::HoldKey(160, (k & 1) != 0);
                } else {
                    HandleKey(appWindow, key, k & 1);
                }
                break;
            }
            case 4:
                for (int n = 1 + in.Byte() % 8; n > 0; --n)
                    Pass();
                break;
            case 5:
                plat::InvalidateRect(appWindow, nullptr, false);
                plat::UpdateWindow(appWindow);
                break;
            case 6:
                plat::detail::AdvanceClock(in.Byte() * 100u);
                break;
        }
        DispatchWaiting();
    }
    return 0;
}
