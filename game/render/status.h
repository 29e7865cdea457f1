// Status panel, map overlay and painting of the whole window. Every operation takes the
// render lock.
#pragma once

#include "game/world/display.h"
#include "platform/core/types.h"

// The one-line banner: at (0, 0) during play, at (100, 100) on the won screen.
inline constexpr char BannerLine[] =
    "Kelvorn 1.0 -- arrows move, Ctrl shoots, M map, P pause, Esc quits";
inline constexpr char LostText[] = "You Lost...Press ESC to exit game...";

// Redraws the chosen status rows (any of StatusEnergy, StatusAmmo, StatusKeys): bright
// icons for the filled slots, the layout's dimmed ones for the rest. Nothing once the
// game has ended (energy 0 or below).
void DrawStatusIcons(int rows);
// The map overlay's background and its wall cells.
void DrawMapWalls();
// One 3 by 3 marker per actor, whatever its zone and state.
void DrawMapActors(plat::Hbrush brush);
// The player's marker with the given stock brush, then every actor's in red.
void DrawMapPlayer(plat::Hbrush brush);
// Lets the rules draw through the renderer: the status rows and the map's markers of
// display.h go to the functions above.
void ConnectDisplay();
// The WM_PAINT handler: validates the window, then draws the whole screen and a frame, or
// the end screen that energy names.
void PaintWindow(plat::Hwnd window);
