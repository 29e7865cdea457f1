#include "game/world/movement.h"

#include <cmath>
#include <cstdint>

#include "game/world/display.h"
#include "game/world/game_state.h"

namespace {

// turning, in angle units
constexpr int32_t FirstTurnStep = 24;
constexpr int32_t TurnStep = 48;

// walking and sliding
constexpr double StepLength = 15.0;
constexpr double FullTurnRadians = 6.28;  // the game's own turn: a little short of 2 pi

// wall push-back: offsets inside the cell
constexpr int32_t FarMargin = 28;   // largest offset towards a wall ahead
constexpr int32_t NearMargin = 36;  // smallest offset away from a wall behind

// Product first, then the quotient: the same double as the game has always used.
double StepRadians(int32_t angle) {
    return (FullTurnRadians * angle) / AngleUnits;
}

void SetStep(int32_t angle) {
    double theta = StepRadians(angle);
    gameState.stepX = std::cos(theta) * StepLength;
    gameState.stepY = std::sin(theta) * StepLength;
}

bool IsFloor(int row, int column) {
    return CellAt(row, column) == ' ';
}

}  // namespace

void TurnRight(bool first) {
    int32_t angle = gameState.playerAngle + (first ? FirstTurnStep : TurnStep);
    if (angle >= AngleUnits) angle -= AngleUnits;
    gameState.playerAngle = angle;
    gameState.redrawRequested = 1;
}

void TurnLeft(bool first) {
    int32_t angle = gameState.playerAngle - (first ? FirstTurnStep : TurnStep);
    if (angle < 0) angle += AngleUnits;
    gameState.playerAngle = angle;
    gameState.redrawRequested = 1;
}

void StepForward() {
    SetStep(gameState.playerAngle);
    ApplyStep();
    gameState.redrawRequested = 1;
}

void StepBackward() {
    double theta = StepRadians(gameState.playerAngle);
    gameState.stepX = (0.0 - std::cos(theta)) * StepLength;
    gameState.stepY = (0.0 - std::sin(theta)) * StepLength;
    ApplyStep();
    gameState.redrawRequested = 1;
}

void StrafeRight() {
    int32_t angle = gameState.playerAngle + QuarterTurn;
    if (angle >= AngleUnits) angle -= AngleUnits;
    SetStep(angle);
    ApplyStep();
    gameState.redrawRequested = 1;
}

void StrafeLeft() {
    int32_t angle = gameState.playerAngle - QuarterTurn;
    if (angle < 0) angle += AngleUnits;
    SetStep(angle);
    ApplyStep();
    gameState.redrawRequested = 1;
}

// Reads stepX, stepY, the position and the level; writes playerX and playerY. Only this
// thread writes the position, so it is worked out here and stored once: a frame painted
// meanwhile never sees a position that is still to be pushed out of a wall.
void ApplyStep() {
    if (gameState.mapOverlay) {
        ShowMapPlayer(false);
    }
    double stepX = gameState.stepX;
    double stepY = gameState.stepY;
    int32_t x = gameState.playerX + static_cast<int32_t>(stepX);
    int32_t y = gameState.playerY + static_cast<int32_t>(stepY);

    // All four tests measure from the position after the step, even after a push.
    int32_t column = x / CellSize;
    int32_t row = y / CellSize;
    int32_t fx = x % CellSize;
    int32_t fy = y % CellSize;
    // The signs are those of the doubles: a step of 0.4 counts as a move forwards, and a
    // step of exactly 0.0 looks both ways.
    if (stepX >= 0.0 && !IsFloor(row, column + 1) && fx > FarMargin) x += FarMargin - fx;
    if (stepX <= 0.0 && !IsFloor(row, column - 1) && fx < NearMargin) x += NearMargin - fx;
    if (stepY >= 0.0 && !IsFloor(row + 1, column) && fy > FarMargin) y += FarMargin - fy;
    if (stepY <= 0.0 && !IsFloor(row - 1, column) && fy < NearMargin) y += NearMargin - fy;
    gameState.playerX = x;
    gameState.playerY = y;

    if (gameState.mapOverlay) {
        ShowMapPlayer(true);
    }
    gameState.redrawRequested = 1;
}
