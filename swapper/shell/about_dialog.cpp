// Dialog 106: the product, its version, what it does and where to write.
#include "platform/shell/program_start.h"
#include "platform/windows/controls.h"
#include "platform/windows/msgbox.h"
#include "swapper/assets/about_text.h"
#include "swapper/settings/config_dialog.h"
#include "swapper/shell/dialogs.h"

namespace {

using namespace plat;

// 272 by 105 dialog units.
constexpr DialogItem aboutItems[] = {
    {WC_STATIC, "102", ProductPictureControl, SS_BITMAP, 7, 7, 121, 22},
    {WC_STATIC, AboutVersionText, IDC_STATIC, SS_LEFT, 136, 7, 129, 8},
    {WC_STATIC, AboutNoticeText, IDC_STATIC, SS_LEFT, 136, 17, 129, 8},
    {WC_STATIC, AboutDescriptionText, IDC_STATIC, SS_LEFT, 7, 30, 258, 25},
    {WC_STATIC, AboutFeedbackText, IDC_STATIC, SS_LEFT, 7, 62, 115, 16},
    {WC_STATIC, AboutUpdatesText, IDC_STATIC, SS_LEFT, 126, 62, 139, 16},
};

}  // namespace

// The template has no button items, so the dialog closes only through the caption: its OK arrives
// as IDOK and its close as IDCANCEL. DS_CENTER places the dialog, which leaves the two zero
// coordinates without effect.
const plat::DialogTemplate aboutDialogTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    WS_EX_CAPTIONOKBTN | WS_EX_CONTEXTHELP,
    0,
    0,
    272,
    105,
    "About",
    "MS Sans Serif",
    8,
    aboutItems,
};

// Works without state of its own: the picture comes from ShowProductPicture, and the caller in the
// main window ignores the dialog's result.
std::intptr_t AboutDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                              plat::Lparam) {
    switch (message) {
        case WM_INITDIALOG:
            ShowProductPicture(dialog);
            return 1;
        case WM_COMMAND:
            // The command's id is in the low word; the high word may hold a notification code, so
            // the whole of wParam must not be compared.
            if (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL) {
                EndDialog(dialog, IDOK);
                return 1;
            }
            return 0;
        case WM_HELP:
            CreateProcess(HelpProgram, ProgramHelpCommandLine);
            return 1;
        default:
            // Zero leaves the message to the dialog manager's default handling.
            return 0;
    }
}
