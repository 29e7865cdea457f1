// Player movement: one call, one step; every call ends by requesting a frame.
// Runs on the game thread. Reads and writes playerX, playerY, playerAngle, stepX, stepY;
// reads the level; draws the overlay's player marker when mapOverlay is set.
#pragma once

void TurnLeft(bool first);
void TurnRight(bool first);
void StepForward();
void StepBackward();
void StrafeLeft();
void StrafeRight();
// Adds stepX and stepY to the position and pushes it back from the neighbouring walls.
void ApplyStep();
