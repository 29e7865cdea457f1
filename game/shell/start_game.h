// Kelvorn's start-up, window procedure and error box.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

constexpr int ClassNameLength = 64;
extern char className[ClassNameLength];
extern char windowTitle[ClassNameLength];
extern plat::Hthread gameThread;
extern std::uint32_t gameThreadId;

// Strings, registry key, single instance, loading screen, window class, window, renderer,
// show. True when the window is up; false when the program must end at once (code 0).
bool StartGame(plat::Hinstance instance, int showCommand);
// The main routine: StartGame, then the message loop. Returns the exit code.
int RunGame(plat::Hinstance instance, int showCommand);
// The loading screen, straight on the display.
void DrawLoadingScreen();
// The start-up error box: "An %ld error occured.\n%s, Line=%d, File=%s".
void ReportFailure(const char* unit, int line);
plat::Lresult GameWindowProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                             plat::Lparam lParam);
