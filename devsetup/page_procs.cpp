/*
 * Carries out the wizard's three pages: fills their controls from the shared setupIni and turns
 * "Finish" into an installation. A procedure prepares its page on WM_INITDIALOG through
 * StartPage() and gets the buttons as WM_COMMAND. The two folder pages pass these to
 * FinishOrCancel() with their own finish function, one leading to the loader library, the other to
 * staging and the Application Manager. setupIni has to be filled before a page opens, because its
 * fields are shown as they stand.
 */
#include "devsetup/page_procs.h"

#include <cstring>
#include <string>

#include "devsetup/app_manager.h"
#include "devsetup/bold_font.h"
#include "devsetup/device_load.h"
#include "devsetup/load_command.h"
#include "devsetup/pages.h"
#include "devsetup/setup_ini.h"
#include "devsetup/staging.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"

// Where the copy-failure message sends the user for a good copy; set by the build
// (DEVSETUP_DOWNLOAD_ADDRESS).
#ifndef DEVSETUP_DOWNLOAD_ADDRESS
#define DEVSETUP_DOWNLOAD_ADDRESS "https://kelvorn-bundle.example/download"
#endif

namespace {

using namespace plat;

constexpr char LoaderCaption[] = "HPC Setup";
constexpr char InstalledText[] = "This application was installed successfully!";

// Set when a page opens and not cleared when it closes, so a caller of OpenPage() has to check
// that the handle is still a window.
Hwnd openPage = nullptr;

// Stops at the terminator or at the end of the array, so a field filled to its last byte is still
// read within bounds.
template <std::size_t N>
std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// What every page does first: it becomes the open page and gets its heading fonts.
void StartPage(Hwnd dialog) {
    openPage = dialog;
    MakeBoldFont(GetDlgItem(dialog, IdTitle), true);
    MakeBoldFont(GetDlgItem(dialog, IdNotice), false);
}

// The edit field as the pages read it: at most 255 characters.
std::string FolderText(Hwnd dialog) {
    char folder[256];
    GetDlgItemText(dialog, IdFolder, folder, sizeof folder);
    return folder;
}

// A refused folder returns before anything is loaded. LoadOntoDevice() reports its own failures,
// so success is the one result announced here.
void FinishDeviceFolder(Hwnd dialog) {
    std::string quoted;
    std::string problem;
    if (!QuoteDeviceDir(FolderText(dialog), &quoted, &problem)) {
        MessageBox(dialog, problem, LoaderCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The extra byte carries the terminator. QuoteDeviceDir() allows 255 characters, so DeviceDir
    // needs room for 256 bytes. From here on the field holds the quoted form: \Program Files\Demo,
    // 19 characters, becomes 21 and 22 bytes are copied.
    std::memcpy(setupIni.DeviceDir, quoted.c_str(), quoted.size() + 1);
    const std::string name = Text(setupIni.Name);
    if (LoadOntoDevice(dialog, name.c_str(), setupIni.DeviceDir, setupIni.Size) == 0) {
        MessageBox(dialog, InstalledText, name, MB_OK | MB_ICONINFORMATION);
    }
}

// The parameters are formed first, so a refusal comes before the disk is touched. The same
// `folder` text then serves the parameters, the new folder and the copies, which keeps the
// Application Manager pointed at the place the files went to.
void FinishLocalFolder(Hwnd dialog) {
    const std::string folder = FolderText(dialog);
    const std::string name = Text(setupIni.Name);
    std::string parameters;
    std::string problem;
    if (!FormAppManagerParameters(folder, name, &parameters, &problem)) {
        MessageBox(dialog, problem, name, MB_OK | MB_ICONERROR);
        return;
    }
    // A folder that cannot be made shows up as failed copies.
    CreateLocalFolder(folder);
    // Any result but 0 counts as failure, and the Application Manager is then not started on an
    // incomplete set of files.
    if (StageVer2Files(folder) != 0) {
        MessageBox(dialog, CopyFailureMessage(), name, MB_OK | MB_ICONERROR);
        return;
    }
    StartAppManager(dialog, parameters);
}

// A folder page's buttons: OK does the page's work, and either button closes it.
void FinishOrCancel(Hwnd dialog, int command, void (*finish)(Hwnd)) {
    // Commands with other identifiers, such as the edit field's notifications, fall through both
    // tests and leave the page open.
    if (command == IDOK) {
        // The work runs before EndDialog() because the finish functions use the page as the owner
        // of their message boxes and read the folder from its field.
        finish(dialog);
        EndDialog(dialog, IDOK);
    } else if (command == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

}  // namespace

std::string CopyFailureMessage() {
    return std::string(
               "Failed to copy all of the application files to your local machine.\n\n"
               "Make sure you have enough free space on your hard drive. If so, please download "
               "this application again from:\n\n") +
           DEVSETUP_DOWNLOAD_ADDRESS +
           "\n\nto make sure you have a good copy of the setup program.";
}

Hwnd OpenPage() {
    return openPage;
}

std::intptr_t WelcomePageProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            StartPage(dialog);
            SetDlgItemText(dialog, IdTitle, Text(setupIni.Name));
            SetDlgItemText(dialog, IdDesc1, Text(setupIni.Desc1));
            SetDlgItemText(dialog, IdDesc2, Text(setupIni.Desc2));
            return 0;
        case WM_COMMAND:
            if (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL) {
                // The button's identifier becomes the dialog's result, which tells the caller
                // whether to go on (1) or stop (2).
                EndDialog(dialog, LoWord(wParam));
            }
            return 0;
        default:
            return 0;
    }
}

std::intptr_t DeviceFolderPageProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            StartPage(dialog);
            // Needed even when the page stays hidden, because FinishDeviceFolder() reads the
            // folder back from this field and not from setupIni.
            SetDlgItemText(dialog, IdFolder, Text(setupIni.DeviceDir));
            SetDlgItemText(dialog, IdTitle, Text(setupIni.Name));
            if (lParam != 0) {
                ShowWindow(dialog, SW_SHOW);
            } else {
                // An absolute folder in the description: installed there without asking.
                ShowWindow(dialog, SW_HIDE);
                // Posted, not sent, so it is handled after this initialisation has returned. It
                // then takes the same path through FinishOrCancel() as a click on "Finish".
                PostMessage(dialog, WM_COMMAND, IDOK, 0);
            }
            return 0;
        case WM_COMMAND:
            FinishOrCancel(dialog, LoWord(wParam), FinishDeviceFolder);
            return 0;
        default:
            return 0;
    }
}

std::intptr_t LocalFolderPageProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            StartPage(dialog);
            SetDlgItemText(dialog, IdTitle, Text(setupIni.Name));
            // LocalDir is empty when FindAppManager() refused one that was too long; the field
            // then starts blank.
            SetDlgItemText(dialog, IdFolder, Text(setupIni.LocalDir));
            return 0;
        case WM_COMMAND:
            FinishOrCancel(dialog, LoWord(wParam), FinishLocalFolder);
            return 0;
        default:
            return 0;
    }
}
