/*
 * Turns window messages into changes of the shared game state and runs the window's life from
 * creation to quit. Creating the window starts the game thread; closing it stops that thread,
 * waits for it, and only then destroys the window, whose WM_DESTROY releases the renderer and ends
 * the message loop. Keys go to HandleKey and painting to PaintWindow.
 */
#include "game/render/renderer.h"
#include "game/render/status.h"
#include "game/shell/app.h"
#include "game/shell/game_thread.h"
#include "game/shell/input.h"
#include "game/shell/start_game.h"
#include "game/world/frame_results.h"
#include "game/world/game_state.h"
#include "platform/core/resources.h"
#include "platform/core/system.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/window.h"

namespace {

void PlaceFullScreen(plat::Hwnd hwnd, plat::Hwnd order) {
    plat::SetWindowPos(hwnd, order, 0, 0, plat::GetSystemMetrics(plat::SM_CXSCREEN),
                       plat::GetSystemMetrics(plat::SM_CYSCREEN), plat::SWP_SHOWWINDOW);
}

}  // namespace

plat::Lresult GameWindowProc(plat::Hwnd hwnd, std::uint32_t msg, plat::Wparam wParam,
                             plat::Lparam lParam) {
    switch (msg) {
        case plat::WM_CREATE:
            plat::SendMessage(hwnd, plat::WM_SETICON, plat::ICON_SMALL,
                              reinterpret_cast<plat::Lparam>(plat::LoadIcon(appInstance, 202)));
            gameThread = plat::CreateThread(GameThreadMain, nullptr, &gameThreadId);
            plat::SetThreadPriority(gameThread, plat::THREAD_PRIORITY_NORMAL);
            // Creation goes on only once the thread has reported its start; with no thread there
            // is nothing to wait for.
            if (gameThread != nullptr) WaitUntilGameThreadStarted();
            return 0;
        case plat::WM_ACTIVATE:
            if (plat::LoWord(wParam) != plat::WA_INACTIVE) {
                plat::SetCursor(nullptr);
                PlaceFullScreen(hwnd, plat::HWND_TOPMOST);
                // Taken after PlaceFullScreen, because SetWindowPos sends messages to the window
                // and the lock must not be held meanwhile.
                RenderGuard guard(RenderLock());
                plat::RealizePalette(windowDC);
            } else if (gameState.quitRequested == 0) {
                PlaceFullScreen(hwnd, plat::HWND_NOTOPMOST);
            }
            // Set on losing and on gaining activation alike, so coming back to the window does not
            // itself clear the pause.
            gameState.paused = 1;
            return 0;
        case plat::WM_PAINT:
            PaintWindow(hwnd);
            return 0;
        case plat::WM_ERASEBKGND:
            return 0;
        case plat::WM_KEYDOWN:
            HandleKey(hwnd, static_cast<int>(wParam), 1);
            return 0;
        case plat::WM_KEYUP:
            HandleKey(hwnd, static_cast<int>(wParam), 0);
            return 0;
        case plat::WM_CLOSE:
            gameState.redrawRequested = 0;
            // Set before DestroyWindow, so a deactivation on the way out no longer moves the
            // window in WM_ACTIVATE.
            gameState.quitRequested = 1;
            // The thread ends within one pass; it must not draw once the renderer's objects
            // are released, so wait for it before the window goes.
            StopGameThread();
            plat::WaitForThread(gameThread, plat::INFINITE);
            plat::CloseHandle(gameThread);
            gameThread = nullptr;
            plat::DestroyWindow(hwnd);
            return 0;
        case plat::WM_DESTROY:
            ReleaseRenderer();
            plat::PostQuitMessage(0);
            return 0;
        default:
            return plat::DefWindowProc(hwnd, msg, wParam, lParam);
    }
}
