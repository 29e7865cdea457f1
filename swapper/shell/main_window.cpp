/*
 * Turns the tray icon's mouse messages, the menu, the timer and the start-up step into commands,
 * and runs the dialog that belongs to each. Each swap request arrives as SwapCommand and ends in
 * RunCycle, which opens the modal status dialog. While that dialog is open messages still reach
 * this window, so the cycle gate decides what a second swap or an exit may do. Destroying the
 * window releases the icon and menu and ends the message loop.
 */
#include "swapper/shell/main_window.h"

#include "platform/core/resources.h"
#include "platform/drawing/bitmap_file.h"
#include "platform/shell/program_start.h"
#include "platform/shell/tray.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"
#include "swapper/rotation/rotation.h"
#include "swapper/settings/config_dialog.h"
#include "swapper/settings/swap_config.h"
#include "swapper/shell/dialogs.h"
#include "swapper/shell/resources.h"

plat::Hinstance programInstance = nullptr;
char className[512] = {};
// Loaded in StartUp but deleted by OrnavelEntry after the loop, unlike the icon and menu, which
// OnDestroy releases.
plat::Hbitmap productPicture = nullptr;
plat::Hmenu trayMenu = nullptr;
plat::Hmenu popupMenu = nullptr;
plat::Hicon trayIcon = nullptr;

namespace {

using namespace plat;

// A swap cycle runs while its status dialog is open. Its transfers pump messages, which may
// bring another swap request (dropped) or the exit (held until the cycle has ended).
struct CycleGate {
    bool running = false;
    // Set only while running is true; RunCycle clears it when it carries out the exit.
    bool exitWaiting = false;
} cycle;

// The window and the id together name the icon, so adding and deleting must both start from this
// record. The flags and the other fields are left to the caller.
NotifyIconData IconRecord(Hwnd window) {
    NotifyIconData data;
    data.size = NotifyIconRecordSize;
    data.hwnd = window;
    data.id = TrayIconIdentifier;
    return data;
}

// Runs from the message loop, once the window is complete. The picture must be loaded before the
// first swap command is handled, because the status dialog shows it.
void StartUp(Hwnd window) {
    Hdc dc = GetDC(window);
    const int bitsPerPixel = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(window, dc);
    productPicture = LoadBitmap(programInstance, ProductPictureFor(bitsPerPixel));
    trayMenu = LoadMenu(programInstance, TrayMenuId);
    popupMenu = GetSubMenu(trayMenu, 0);
    trayIcon = LoadIcon(programInstance, TrayIconResource);

    NotifyIconData data = IconRecord(window);
    data.flags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.callbackMessage = TrayCallbackMessage;
    data.icon = trayIcon;
    char tip[kTrayTipUnits * 4] = {};  // 64 UTF-16 units, however many bytes they take
    LoadString(programInstance, TrayTipString, tip, sizeof tip);
    data.tip = tip;
    Shell_NotifyIcon(NIM_ADD, &data);

    StartSwapTimer(window, liveConfig);
    PostMessage(window, WM_COMMAND, SwapCommand, 0);
}

void OnTray(Hwnd window, Lparam mouse) {
    switch (static_cast<std::uint32_t>(mouse)) {
        case WM_LBUTTONDOWN:
            // The point is the menu's lower left corner: on a 240 by 320 screen it is (200, 280).
            // The chosen item comes back to this window as WM_COMMAND.
            TrackPopupMenu(popupMenu, TPM_BOTTOMALIGN | TPM_LEFTALIGN,
                           GetSystemMetrics(SM_CXSCREEN) - PopupMenuInset,
                           GetSystemMetrics(SM_CYSCREEN) - PopupMenuInset, 0, window, nullptr);
            break;
        case WM_LBUTTONDBLCLK:
            PostMessage(window, WM_COMMAND, SwapCommand, 0);
            break;
        default:
            break;
    }
}

void RunCycle(Hwnd window) {
    if (cycle.running) return;
    cycle.running = true;
    // Returns only when StatusDialogProc has run the whole cycle and ended the dialog. A swap
    // command dispatched in the meantime enters this function again and stops at the test above.
    DialogBoxParam(programInstance, StatusDialogId, desktopWindow, StatusDialogProc, 0);
    cycle.running = false;
    if (cycle.exitWaiting) {
        cycle.exitWaiting = false;
        DestroyWindow(window);
    }
}

// Serves both the Exit command and WM_CLOSE. During a cycle it only leaves a note, and RunCycle
// destroys the window afterwards.
void Exit(Hwnd window) {
    if (cycle.running) {
        cycle.exitWaiting = true;
        return;
    }
    DestroyWindow(window);
}

void OnCommand(Hwnd window, int command) {
    switch (command) {
        case SwapCommand:
            RunCycle(window);
            break;
        case ConfigureCommand:
            // The dialog runs while the arguments are evaluated, so its result is known and it has
            // closed before the settings are applied.
            ApplyConfigDialogResult(window, DialogBoxParam(programInstance, ConfigDialogId, nullptr,
                                                           ConfigDialogProc, 0));
            break;
        case AboutCommand:
            DialogBoxParam(programInstance, AboutDialogId, desktopWindow, AboutDialogProc, 0);
            break;
        case ExitCommand:
            Exit(window);
            break;
        default:
            break;
    }
}

void OnDestroy(Hwnd window) {
    // The icon goes first: nothing may be asked of a window that is going.
    NotifyIconData data = IconRecord(window);
    Shell_NotifyIcon(NIM_DELETE, &data);
    // The platform keeps an icon's record for the whole run; the handle stays with it.
    DestroyIcon(trayIcon);
    // The popup is a submenu of this menu and is destroyed with it, so both handles are cleared
    // and popupMenu needs no call of its own.
    DestroyMenu(trayMenu);
    trayMenu = nullptr;
    popupMenu = nullptr;
    PostQuitMessage(0);
}

}  // namespace

// A display of 4 bits gets picture 110, since 4 is below 8; one of exactly 8 bits gets 102.
int ProductPictureFor(int bitsPerPixel) {
    return bitsPerPixel < 8 ? ProductPicture2 : ProductPicture8;
}

plat::Lresult MainWindowProc(plat::Hwnd window, std::uint32_t message, plat::Wparam wParam,
                             plat::Lparam lParam) {
    switch (message) {
        case WM_CREATE:
            // Posted, not called: CreateWindowEx has not returned yet, so mainWindow is still
            // unset. The message waits until the loop runs.
            PostMessage(window, StartupMessage, 0, 0);
            return 0;
        case StartupMessage:
            StartUp(window);
            return 0;
        case TrayCallbackMessage:
            OnTray(window, lParam);
            return static_cast<std::uint32_t>(lParam) == WM_LBUTTONDOWN ? 1 : 0;
        case WM_TIMER:
            PostMessage(window, WM_COMMAND, SwapCommand, 0);
            return 0;
        case WM_COMMAND:
            OnCommand(window, LoWord(wParam));
            return 0;
        case WM_CLOSE:
            // The default handling would destroy the window at once, even in the middle of a
            // cycle.
            Exit(window);
            return 0;
        case WM_HELP:
            CreateProcess(HelpProgram, ProgramHelpCommandLine);
            return 0;
        case WM_PAINT: {
            PaintStruct ps;
            // The pair draws nothing but marks the window as painted; without it WM_PAINT would
            // keep coming back.
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_DESTROY:
            OnDestroy(window);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}
