#include "game/world/monsters.h"

#include <algorithm>
#include <cstdint>

#include "game/world/display.h"
#include "game/world/game_state.h"
#include "platform/core/system.h"
#include "platform/runtime/sound.h"

namespace {

constexpr int32_t ChaseStep = 16;  // units per axis per tick
constexpr int32_t Sidestep = 16;
constexpr int32_t FarMargin = 28;
constexpr int32_t NearMargin = 36;
constexpr int32_t FullHealth = 10;

bool IsFloor(int row, int column) {
    return CellAt(row, column) == ' ';
}

// One step of up to ChaseStep towards the target, never past it.
int32_t Approach(int32_t from, int32_t target) {
    if (target < from) return std::max(from - ChaseStep, target);
    if (target > from) return std::min(from + ChaseStep, target);
    return target;
}

// The side of a sidestep: any fair bit will do; the tick count's parity is at hand.
int32_t SidestepNow() {
    return (plat::GetTickCount() & 1) != 0 ? Sidestep : -Sidestep;
}

// Heals and animates one living monster. The hit points are tested before the healing,
// so a monster healed from 9 to 10 still shows a hurt picture this tick.
void Animate(Actor& monster) {
    int32_t base = StrideA;
    if (monster.hitPoints < FullHealth) {
        monster.hitPoints += 1;
        base = HurtA;
    }
    monster.state = monster.state == base ? base + 1 : base;
}

// Reads the player's position and the level; writes the monster's position and its
// sidestep fields.
void Chase(Actor& monster, int32_t px, int32_t py) {
    int32_t mx = monster.x;
    int32_t my = monster.y;
    int32_t wanderX = monster.wanderX;
    int32_t wanderY = monster.wanderY;
    int32_t movedX = monster.movedX;
    int32_t movedY = monster.movedY;

    int32_t nx = Approach(mx, px);
    int32_t ny = Approach(my, py);

    // A sidestep in progress overrides the chase on its axis; once the monster got on
    // along the blocked axis, this step is its last.
    if (wanderX != 0) {
        nx = mx + wanderX;
        if (movedY != 0) {
            movedY = 0;
            wanderX = 0;
        }
    } else if (wanderY != 0) {
        ny = my + wanderY;
        if (movedX != 0) {
            movedX = 0;
            wanderY = 0;
        }
    }
    int32_t dx = nx - mx;
    int32_t dy = ny - my;

    // Push back from the walls as the player is, all four tests measured once; a sidestep
    // that meets a wall turns round.
    int32_t column = nx / CellSize;
    int32_t row = ny / CellSize;
    int32_t fx = nx % CellSize;
    int32_t fy = ny % CellSize;
    if (dx >= 0 && !IsFloor(row, column + 1) && fx > FarMargin) {
        nx += FarMargin - fx;
        wanderX = -wanderX;
    }
    if (dx <= 0 && !IsFloor(row, column - 1) && fx < NearMargin) {
        nx += NearMargin - fx;
        wanderX = -wanderX;
    }
    if (dy >= 0 && !IsFloor(row + 1, column) && fy > FarMargin) {
        ny += FarMargin - fy;
        wanderY = -wanderY;
    }
    if (dy <= 0 && !IsFloor(row - 1, column) && fy < NearMargin) {
        ny += NearMargin - fy;
        wanderY = -wanderY;
    }

    // Stopped on the only axis it still needs: start a sidestep along the other one.
    if (nx == mx && dx != 0 && dy == 0) wanderY = SidestepNow();
    if (ny == my && dy != 0 && dx == 0) wanderX = SidestepNow();

    if (nx != mx && wanderY != 0) movedX = 1;
    if (ny != my && wanderX != 0) movedY = 1;

    monster.wanderX = wanderX;
    monster.wanderY = wanderY;
    monster.movedX = movedX;
    monster.movedY = movedY;
    // A push near a corner can still end in a wall: then it waits for the next tick.
    if (IsFloor(ny / CellSize, nx / CellSize)) {
        monster.x = nx;
        monster.y = ny;
    }
}

}  // namespace

// Reads keys, the player's position, the level and the actors; writes the monsters'
// positions, states, hit points and sidesteps; clears monsterSoundPending; sets
// redrawRequested.
void MonsterTick() {
    if (gameState.monsterSoundPending) {
        plat::PlaySound(gameState.monsterSound, nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
        gameState.monsterSoundPending = 0;
    }
    if (gameState.mapOverlay) ShowMapActors(false);

    int32_t px = gameState.playerX;
    int32_t py = gameState.playerY;
    int32_t count = std::min<int32_t>(gameState.actorCount, MaxActors);
    for (int32_t i = 0; i < count; ++i) {
        Actor& monster = gameState.actors[i];
        if (monster.zone > gameState.keys || monster.type >= FirstItemType ||
            monster.state == Finished) {
            continue;
        }
        if (monster.hitPoints == 0) {
            monster.state = Finished;
            continue;
        }
        Animate(monster);
        Chase(monster, px, py);
    }

    if (gameState.mapOverlay) ShowMapActors(true);
    gameState.redrawRequested = 1;
}
