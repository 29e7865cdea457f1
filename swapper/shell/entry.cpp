/*
 * Brings the tray program up step by step, then dispatches messages until the quit message
 * arrives, and cleans up. The order matters: the class name is loaded first because both the
 * failure boxes and the window class use it, and the settings are read before the window exists
 * because its start-up step uses them for the timer. Once the settings are loaded, each way out
 * closes the registry keys.
 */
#include "swapper/shell/entry.h"

#include "platform/core/resources.h"
#include "platform/drawing/gdi.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/automation.h"
#include "platform/windows/controls.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/settings/strings.h"
#include "swapper/settings/swap_config.h"
#include "swapper/shell/main_window.h"

namespace {

using namespace plat;

// The box has no owner, as it is needed before the main window exists.
void ShowFailure(const char* text) {
    MessageBox(nullptr, text, className, MB_OK | MB_ICONERROR);
}

}  // namespace

int OrnavelEntry(plat::Hinstance instance, plat::Hinstance, const std::string&, int) {
    programInstance = instance;
    LoadString(instance, ProductNameString, className, sizeof className);

    // Kept in a global because the status and About dialogs are later owned by this window.
    desktopWindow = FindWindow(DesktopWindowClass, "");
    if (desktopWindow == nullptr) {
        ShowFailure(NoDesktopText);
        return 0;
    }
    if (FindWindow(TaskbarWindowClass, "") == nullptr) {
        ShowFailure(NoTaskbarText);
        return 0;
    }
    InitCommonControls();
    if (LoadSwapConfig(&liveConfig) != 0) return 0;

    WndClass wc;
    wc.style = 0;
    wc.wndProc = MainWindowProc;
    wc.instance = instance;
    wc.background = static_cast<Hbrush>(GetStockObject(WHITE_BRUSH));
    wc.className = className;
    if (!RegisterClass(wc)) {
        CloseSwapKeys();
        return 0;
    }
    // A popup without WS_VISIBLE: creating it never shows it.
    mainWindow = CreateWindowEx(0, className, "", WS_POPUP, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, 0, instance, nullptr);
    // A handle alone is not enough: IsWindow also catches a window that was destroyed again while
    // it was being created.
    if (mainWindow == nullptr || !IsWindow(mainWindow)) {
        CloseSwapKeys();
        return 0;
    }
    SetMainWindow(mainWindow);
    ArmScript();

    Msg msg;
    // GetMessage returns 0 for the quit message, which leaves its code in msg.wParam for the
    // return below.
    while (GetMessage(&msg, nullptr, 0, 0))
        DispatchMessage(&msg);

    CloseSwapKeys();
    // Released only now: a dialog showing it may have been open when the window went.
    if (productPicture != nullptr) DeleteObject(productPicture);
    // ShowProductPicture tests this pointer for null, so it must not keep a deleted bitmap's
    // handle.
    productPicture = nullptr;
    mainWindow = nullptr;
    return static_cast<int>(msg.wParam);
}
