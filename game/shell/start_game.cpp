/*
 * Brings the game up and keeps it running on the user-interface thread. RunGame calls StartGame,
 * which fills in the shared hooks and strings, draws the loading screen, and then makes the window
 * and its renderer; after that RunGame pumps messages until the window procedure posts the quit
 * message. The order matters, since making the window already runs GameWindowProc and starts the
 * game thread. A failed start is therefore followed by stopping that thread if it exists.
 */
#include "game/shell/start_game.h"

#include <cstdio>

#include "game/render/renderer.h"
#include "game/shell/app.h"
#include "game/shell/game_thread.h"
#include "game/world/display.h"
#include "game/world/game_state.h"
#include "platform/core/resources.h"
#include "platform/core/system.h"
#include "platform/drawing/gdi.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/registry.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"

plat::Hinstance appInstance = nullptr;
plat::Hwnd appWindow = nullptr;
char className[ClassNameLength] = "";
char windowTitle[ClassNameLength] = "";
plat::Hthread gameThread = nullptr;
std::uint32_t gameThreadId = 0;

namespace {

struct LoadingLine {
    int y;
    const char* text;
};

constexpr LoadingLine LoadingLines[] = {
    {5, "Welcome to Kelvorn -- Now Loading...please wait..."},
    {40, "  Programming by Tavin Orlek"},
    {55, "  Graphics by Mira Solvane"},
    {85, "Key usage:"},
    {100, "  ARROW keys to move around"},
    {115, "  CTRL keys to shot"},
    {130, "  SHIFT-ARROW keys to slide left and right"},
};

}  // namespace

void ReportFailure(const char* unit, int line) {
    // Fetched first, since a later system call could replace the last error code.
    long error = static_cast<long>(plat::GetLastError());
    char text[256];
    std::snprintf(text, sizeof(text), "An %ld error occured.\n%s, Line=%d, File=%s", error,
                  className, line, unit);
    plat::MessageBox(plat::GetForegroundWindow(), text, windowTitle,
                     plat::MB_ICONWARNING | plat::MB_OK);
}

void DrawLoadingScreen() {
    // A null window gives the device context of the whole screen, which is needed because
    // StartGame calls this before the game's window exists.
    plat::Hdc screen = plat::GetDC(nullptr);
    plat::Rect all{0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN),
                   plat::GetSystemMetrics(plat::SM_CYSCREEN)};
    plat::FillRect(screen, &all,
                   static_cast<plat::Hbrush>(plat::GetStockObject(plat::BLACK_BRUSH)));
    plat::SetTextColor(screen, plat::Rgb(255, 255, 255));
    // Without this the text would be drawn on boxes of the background colour, white by default,
    // and the white letters would vanish.
    plat::SetBkMode(screen, plat::TRANSPARENT);
    for (const LoadingLine& line : LoadingLines) {
        plat::ExtTextOut(screen, 5, line.y, 0, nullptr, line.text);
    }
    plat::ReleaseDC(nullptr, screen);
}

bool StartGame(plat::Hinstance instance, int showCommand) {
    renderHost = RenderHost{instance, ReportFailure};
    // The lambda reads appWindow when it is called, so it can be installed before the window
    // exists.
    displayHooks.repaint = [] { plat::InvalidateRect(appWindow, nullptr, true); };
    plat::LoadString(instance, 1, className, ClassNameLength);
    plat::LoadString(instance, 2, windowTitle, ClassNameLength);

    plat::Hkey key = nullptr;
    std::uint32_t disposition = 0;
    if (plat::RegCreateKeyEx(plat::HKEY_LOCAL_MACHINE, "Software\\Apps\\Kelvorn", 0, className,
                             plat::REG_OPTION_NON_VOLATILE, 0, nullptr, &key,
                             &disposition) == plat::ERROR_SUCCESS) {
        plat::RegCloseKey(key);
    }

    if (plat::FindWindow(className, "") != nullptr) return false;

    DrawLoadingScreen();
    plat::SetCursor(plat::LoadCursor(nullptr, plat::IDC_WAIT));

    plat::WndClass wc;
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
    wc.wndProc = GameWindowProc;
    wc.instance = instance;
    wc.background = static_cast<plat::Hbrush>(plat::GetStockObject(plat::BLACK_BRUSH));
    wc.className = className;
    if (!plat::RegisterClass(wc)) {
        // The number passed tells which step failed: 76 the class, 86 the window, 92 the renderer.
        ReportFailure("Init", 76);
        return false;
    }

    // WM_CREATE is handled inside this call, so the game thread may be running before appWindow is
    // assigned. The size given here is provisional; SetWindowPos below sets the real one.
    appWindow = plat::CreateWindowEx(0, className, windowTitle, plat::WS_CLIPSIBLINGS, 0, 0,
                                     plat::CW_USEDEFAULT, plat::CW_USEDEFAULT, nullptr, 0, instance,
                                     nullptr);
    if (appWindow == nullptr) {
        ReportFailure("Init", 86);
        return false;
    }

    if (!InitRenderer(appWindow)) {
        ReportFailure("Init", 92);
        return false;
    }

    plat::ShowWindow(appWindow, showCommand);
    plat::SetWindowPos(appWindow, plat::HWND_TOPMOST, 0, 0,
                       plat::GetSystemMetrics(plat::SM_CXSCREEN),
                       plat::GetSystemMetrics(plat::SM_CYSCREEN), plat::SWP_SHOWWINDOW);
    plat::UpdateWindow(appWindow);
    return true;
}

int RunGame(plat::Hinstance instance, int showCommand) {
    // Set before StartGame, because the WM_CREATE handler loads the window's icon through it.
    appInstance = instance;
    if (!StartGame(instance, showCommand)) {
        // A window made before the failure has started the game thread: let it end.
        if (gameThread != nullptr) {
            gameState.quitRequested = 1;
            StopGameThread();
            plat::WaitForThread(gameThread, plat::INFINITE);
            plat::CloseHandle(gameThread);
            gameThread = nullptr;
        }
        return 0;
    }
    plat::ArmScript();
    plat::Msg msg;
    // GetMessage returns false on the quit message, whose wParam is the code given to
    // PostQuitMessage, 0 in WM_DESTROY.
    while (plat::GetMessage(&msg, nullptr, 0, 0)) {
        plat::TranslateMessage(&msg);
        plat::DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
