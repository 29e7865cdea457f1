// Dialog 101: the swap cycle runs inside it, the status line and the progress bar show how far.
#include "swapper/rotation/status_dialog.h"
#include "platform/windows/controls.h"
#include "platform/windows/msgbox.h"
#include "swapper/rotation/rotation.h"
#include "swapper/shell/dialogs.h"
#include "swapper/shell/main_window.h"

namespace {

using namespace plat;

// 227 by 65 dialog units. The picture control names bitmap 102 as its default.
constexpr DialogItem statusItems[] = {
    {WC_STATIC, "102", ProductPictureControl, SS_BITMAP, 53, 7, 121, 22},
    {WC_STATIC, "Current Status:", IDC_STATIC, SS_LEFT, 7, 35, 55, 8},
    // File names may hold "&": shown as they are.
    {WC_STATIC, "", StatusLineControl, SS_LEFT | SS_NOPREFIX, 75, 35, 145, 8},
    {PROGRESS_CLASS, nullptr, ProgressBarControl, WS_BORDER, 7, 49, 213, 9},
};

}  // namespace

const plat::DialogTemplate statusDialogTemplate = {
    WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    0,
    0,
    227,
    65,
    nullptr,
    "MS Sans Serif",
    8,
    statusItems,
};

void ShowProductPicture(plat::Hwnd dialog) {
    if (productPicture == nullptr) return;
    auto previous = reinterpret_cast<Hbitmap>(
        SendDlgItemMessage(dialog, ProductPictureControl, STM_SETIMAGE, IMAGE_BITMAP,
                           reinterpret_cast<Lparam>(productPicture)));
    // The template's default was loaded for this dialog alone.
    if (previous != nullptr && previous != productPicture) DeleteObject(previous);
}

std::intptr_t StatusDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam,
                               plat::Lparam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowProductPicture(dialog);
            PostMessage(dialog, StartupMessage, 0, 0);
            return 1;
        case StartupMessage:
            RunSwapCycle(dialog);
            EndDialog(dialog, IDOK);
            return 1;
        default:
            return 0;
    }
}
