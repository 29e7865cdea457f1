#include "platform/windows/window.h"
#include "swapper/rotation/rotation.h"
#include "swapper/settings/swap_config.h"

plat::Hwnd desktopWindow = nullptr;
plat::Hwnd mainWindow = nullptr;

void RefreshDesktop() {
    if (desktopWindow != nullptr) {
        plat::SendMessage(desktopWindow, plat::WM_COMMAND, DesktopReadSettingsCommand, 0);
        plat::SendMessage(desktopWindow, plat::WM_COMMAND, DesktopRepaintCommand, 0);
    }
    if (liveConfig.Refresh != 0 && mainWindow != nullptr) {
        // The white popup covers the desktop for a moment, and the desktop repaints under it.
        plat::ShowWindow(mainWindow, plat::SW_SHOW);
        plat::UpdateWindow(mainWindow);
        plat::ShowWindow(mainWindow, plat::SW_HIDE);
        plat::UpdateWindow(mainWindow);
    }
}
