/*
 * Lays out the Configuration dialog and moves the settings between the registry and its controls.
 * Opening it loads dialogConfig and sets the controls from it; OK checks the minutes, reads the
 * controls back into dialogConfig and saves that. The live settings are not touched here: the IDOK
 * result tells the main window to reload them.
 */
#include "swapper/settings/config_dialog.h"

#include "platform/core/text_units.h"
#include "platform/shell/beep.h"
#include "platform/shell/program_start.h"
#include "platform/windows/msgbox.h"

SwapConfig dialogConfig;

namespace {

using namespace plat;

// WS_GROUP starts a new group, and an automatic radio button clears the others of its own group.
// Only the first button of each pair carries it; on the second it would split the pair and let
// both be selected.
constexpr std::uint32_t Group = WS_GROUP | WS_TABSTOP;

// From top to bottom, in dialog units of 229 by 105.
constexpr DialogItem configItems[] = {
    {WC_BUTTON, "Bitmap Swapping", IDC_STATIC, BS_GROUPBOX, 7, 3, 215, 49},
    {WC_BUTTON, "&Swap desktop wallpaper every", TimedSwapRadio, BS_AUTORADIOBUTTON | Group, 14, 14,
     112, 10},
    {WC_EDIT, nullptr, SwapMinutesEdit, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 128, 13,
     22, 12},
    {WC_STATIC, "minutes.", IDC_STATIC, SS_LEFT, 154, 15, 40, 8},
    {WC_BUTTON, "S&wap desktop wallpaper manually (double click tray icon).", ManualSwapRadio,
     BS_AUTORADIOBUTTON, 14, 27, 205, 10},
    {WC_BUTTON, "&Refresh desktop after swapping bitmap", RefreshCheck, BS_AUTOCHECKBOX | Group, 14,
     39, 205, 10},
    {WC_BUTTON, "Bitmap Compression", IDC_STATIC, BS_GROUPBOX, 7, 54, 215, 30},
    {WC_BUTTON, "&Fast (Bitmaps take more storage space)", FastCompressRadio,
     BS_AUTORADIOBUTTON | Group, 14, 63, 205, 9},
    {WC_BUTTON, "Slo&w (Bitmaps take less storage space)", SlowCompressRadio, BS_AUTORADIOBUTTON,
     14, 73, 205, 9},
    {WC_STATIC, "&Program directory:", IDC_STATIC, SS_LEFT | WS_GROUP, 7, 90, 66, 8},
    {WC_EDIT, nullptr, HomeDirectoryEdit, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 75, 88,
     147, 12},
};

// Fills the controls from a fresh read of the registry, so edits dropped by an earlier Cancel do
// not come back.
void InitControls(Hwnd dialog) {
    // The record is cleared first because a load that cannot open a key leaves it untouched. The
    // dialog then shows zeros: manual swapping, the slow packer and 0 minutes.
    dialogConfig = SwapConfig{};
    LoadSwapConfig(&dialogConfig);
    CheckDlgButton(dialog, dialogConfig.TimedSwap != 0 ? TimedSwapRadio : ManualSwapRadio,
                   BST_CHECKED);
    if (dialogConfig.Refresh != 0) CheckDlgButton(dialog, RefreshCheck, BST_CHECKED);
    CheckDlgButton(dialog, dialogConfig.FastCompress != 0 ? FastCompressRadio : SlowCompressRadio,
                   BST_CHECKED);
    SetDlgItemInt(dialog, SwapMinutesEdit, dialogConfig.SwapTime, false);
    // The limit holds for typing only. A stored 1440 is still shown whole, and OK then refuses it.
    SendDlgItemMessage(dialog, SwapMinutesEdit, EM_LIMITTEXT, SwapMinutesMaxChars, 0);
    // CheckDlgButton sends no click notification, so the edit's enabled state must be set here as
    // well as in the radio button handlers.
    EnableWindow(GetDlgItem(dialog, SwapMinutesEdit), dialogConfig.TimedSwap != 0);
    SetDlgItemText(dialog, HomeDirectoryEdit, dialogConfig.HomeDirectory);
}

// OK: false when the minutes are refused and the dialog stays open.
bool AcceptControls(Hwnd dialog) {
    bool numeric = false;
    const unsigned minutes = GetDlgItemInt(dialog, SwapMinutesEdit, &numeric, false);
    // 1 and 999 pass, 0 and 1000 do not. The test comes before any assignment, so a refusal leaves
    // dialogConfig as it was.
    if (!numeric || minutes == 0 || minutes >= 1000) {
        plat::MessageBeep(MB_ICONWARNING);
        SetFocus(GetDlgItem(dialog, SwapMinutesEdit));
        return false;
    }
    dialogConfig.TimedSwap = IsDlgButtonChecked(dialog, TimedSwapRadio) == BST_CHECKED ? 1 : 0;
    dialogConfig.SwapTime = minutes;
    dialogConfig.Refresh = IsDlgButtonChecked(dialog, RefreshCheck) == BST_CHECKED ? 1 : 0;
    dialogConfig.FastCompress =
        IsDlgButtonChecked(dialog, FastCompressRadio) == BST_CHECKED ? 1 : 0;
    dialogConfig.HomeDirectory = CutToMachineLength(GetDlgItemText(dialog, HomeDirectoryEdit),
                                                    HomeDirectoryDialogLimit, Machine::Handheld);
    SaveSwapConfig(dialogConfig);
    return true;
}

}  // namespace

// Positions are in dialog units, which scale with the font named here. The group boxes end at 7 +
// 215 = 222 of 229 across, the last edit at 88 + 12 = 100 of 105 down. There is no OK button among
// the items because WS_EX_CAPTIONOKBTN puts one in the caption, which arrives as IDOK.
const plat::DialogTemplate configDialogTemplate = {
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    WS_EX_CAPTIONOKBTN | WS_EX_CONTEXTHELP,
    0,
    0,
    229,
    105,
    "Configuration",
    "MS Sans Serif",
    8,
    configItems,
};

std::intptr_t ConfigDialogProc(plat::Hwnd dialog, std::uint32_t message, plat::Wparam wParam,
                               plat::Lparam) {
    switch (message) {
        case WM_INITDIALOG:
            InitControls(dialog);
            return 1;
        case WM_COMMAND:
            // The low word is the control's id; the notification code in the high word is not
            // looked at.
            switch (LoWord(wParam)) {
                case TimedSwapRadio:
                    EnableWindow(GetDlgItem(dialog, SwapMinutesEdit), true);
                    return 1;
                case ManualSwapRadio:
                    EnableWindow(GetDlgItem(dialog, SwapMinutesEdit), false);
                    return 1;
                case IDOK:
                    // The message counts as handled even when the minutes are refused; only the
                    // dialog's closing depends on them.
                    if (AcceptControls(dialog)) EndDialog(dialog, IDOK);
                    return 1;
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return 1;
                default:
                    return 0;
            }
        case WM_HELP:
            plat::CreateProcess(HelpProgram, ConfigHelpCommandLine);
            return 1;
        default:
            return 0;
    }
}
