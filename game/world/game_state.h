// The game's run-time world: one record shared by the user-interface thread and the game
// thread for the life of the process.
#pragma once

#include <cstdint>

#include "game/world/shared_word.h"

// World units: a cell is 64 by 64; x grows with the column, y with the row.
constexpr int CellSize = 64;
constexpr int MapRows = 38;
constexpr int MapColumns = 50;
constexpr int MapRowBytes = 51;  // 50 cells and a NUL
constexpr int MapLevels = 1;
constexpr int MaxActors = 96;

// Angles: 1920 units to a turn, 0 along +x, growing clockwise on the map.
constexpr int AngleUnits = 1920;
constexpr int QuarterTurn = 480;
constexpr int HalfTurn = 960;

// The level text: rows of 50 cell characters and a NUL. Space is floor, digits walls,
// 'A'..'J' actors until PlaceActors lifts them out; anything else blocks like a wall.
using MapGrid = char[MapLevels][MapRows][MapRowBytes];

enum ActorType : int32_t {
    // 0..5 are monsters; 0 takes double damage.
    EnergyPack = 6,
    Key = 7,
    AmmoBox = 8,
    PlainItem = 9,
};
constexpr int32_t FirstItemType = 6;

enum ActorState : int32_t {
    StrideA = 0,
    StrideB = 1,
    HurtA = 2,
    HurtB = 3,
    Finished = 4,
};

// One placed monster or item. The view fields describe the last frame that visited it.
struct Actor {
    SharedWord<int32_t> x, y;
    SharedWord<int32_t> type;
    SharedWord<int32_t> state;
    SharedWord<int32_t> hitPoints;
    SharedWord<int32_t> zone;              // takes part only while keys >= zone
    SharedWord<int32_t> wanderX, wanderY;  // sidestep in progress: -16, 0 or +16
    SharedWord<int32_t> movedX, movedY;    // progress on the blocked axis while sidestepping
    SharedWord<int32_t> bearing;           // angle from the player
    SharedWord<int32_t> distance;
    SharedWord<int32_t> viewSize;  // projected size in pixels, at most 499
    SharedWord<int32_t> viewLeftRaw, viewRightRaw;
    SharedWord<int32_t> viewLeft, viewRight;  // the raw pair wrapped by 1920
};

// InputFlags bits: movement keys held.
constexpr int32_t InputTurnLeft = 0x01;
constexpr int32_t InputTurnRight = 0x02;
constexpr int32_t InputForward = 0x04;
constexpr int32_t InputBackward = 0x08;
constexpr int32_t InputStrafeLeft = 0x10;
constexpr int32_t InputStrafeRight = 0x20;
constexpr int32_t InputTurnStart = 0x40;

// Player start.
constexpr int32_t StartX = 3072;
constexpr int32_t StartY = 2336;
constexpr int32_t StartAngle = 1440;

struct GameState {
    // counters; energy is also the end code: 0 lost, -1 won, -2 quit
    SharedWord<int32_t> energy{10};
    SharedWord<int32_t> ammo{50};
    SharedWord<int32_t> keys{0};

    // flags shared by the two threads
    SharedWord<int32_t> monsterSoundPending{0};
    SharedWord<int32_t> mapOverlay{0};
    SharedWord<int32_t> redrawRequested{0};
    SharedWord<int32_t> inputFlags{0};
    SharedWord<int32_t> quitRequested{0};
    SharedWord<int32_t> paused{1};

    // player
    SharedWord<int32_t> playerX{StartX};
    SharedWord<int32_t> playerY{StartY};
    SharedWord<int32_t> playerAngle{StartAngle};
    SharedWord<double> stepX{0.0};
    SharedWord<double> stepY{0.0};

    // level and actors; the grid changes only while actors are placed at start-up
    uint8_t levelIndex = 0;
    MapGrid levels = {};
    SharedWord<int32_t> actorCount{0};
    Actor actors[MaxActors];

    // clocks of the game thread (tick count in milliseconds)
    SharedWord<uint32_t> lastMonsterTick{0};
    SharedWord<uint32_t> lastEnergyTick{0};

    // the WAVE resources 101, 105, 107, 108 and 109, played from memory
    const void* shotSound = nullptr;
    const void* monsterSound = nullptr;
    const void* ammoSound = nullptr;
    const void* energySound = nullptr;
    const void* keySound = nullptr;
};

extern GameState gameState;

// The cell character at (row, column) of the current level; outside the grid, wall '1'.
inline char CellAt(int row, int column) {
    if (row < 0 || row >= MapRows || column < 0 || column >= MapColumns) return '1';
    return gameState.levels[gameState.levelIndex][row][column];
}
