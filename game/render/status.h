// Status panel, map overlay and painting of the whole window. Every operation takes the
// render lock.
#pragma once

#include "platform/types.h"

constexpr int StatusEnergy = 1;
constexpr int StatusAmmo = 2;
constexpr int StatusKeys = 4;

void DrawStatusIcons(int rows);
void DrawMapWalls();
void DrawMapActors(plat::Hbrush brush);
void DrawMapPlayer(plat::Hbrush brush);
// The WM_PAINT handler.
void PaintWindow(plat::Hwnd window);
