// ceappmgr: the Application Manager as the installers see it. Started on the quoted path of an
// application's description, it records its command line, reads the description and shows a
// window naming the description file and the packages it lists (a headless run without a
// script ends after recording). `--register PATH` registers it under App Paths instead.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devsetup/app_manager.h"
#include "platform/core/transcript.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/file.h"
#include "platform/storage/registry.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"
#include "standins/ceappmgr/description.h"

namespace {

using namespace plat;

// Controls that WindowProc fills when the dialog opens. The fixed labels share IDC_STATIC, as
// nothing addresses them later.
constexpr int IdPath = 1001;
constexpr int IdName = 1002;
constexpr int IdPackages = 1003;
constexpr int IdStatus = 1004;

// The path and the package list are read-only edits, so text longer than the control can still be
// scrolled. SS_NOPREFIX shows an ampersand in an application's name as it is instead of
// underlining the next letter.
constexpr DialogItem Items[] = {
    {WC_STATIC, "Description file:", IDC_STATIC, SS_LEFT, 7, 7, 236, 8},
    {WC_EDIT, nullptr, IdPath, WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, 7, 17, 236,
     12},
    {WC_STATIC, "Application:", IDC_STATIC, SS_LEFT, 7, 35, 50, 8},
    {WC_STATIC, nullptr, IdName, SS_LEFT | SS_NOPREFIX, 60, 35, 183, 8},
    {WC_STATIC, "Packages:", IDC_STATIC, SS_LEFT, 7, 49, 236, 8},
    {WC_EDIT, nullptr, IdPackages,
     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 59, 236,
     52},
    {WC_STATIC, nullptr, IdStatus, SS_LEFT | SS_NOPREFIX, 7, 120, 180, 8},
    {WC_BUTTON, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 193, 117, 50, 14},
};

constexpr DialogTemplate Window{
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    0,
    0,
    0,
    250,
    138,
    "Application Manager",
    "MS Sans Serif",
    8,
    Items};

// What the dialog displays. main fills it before opening the dialog, because WindowProc reads it
// here and is passed no parameter of its own.
AppDescription shown;

// Gives one line per package in the description's order. The CR LF a multiline edit needs goes
// before each line but the first, so the text has no blank line at its end.
std::string PackageLines(const AppDescription& d) {
    std::string lines;
    for (const std::string& p : d.packages) {
        if (!lines.empty()) lines += "\r\n";
        lines += p;
        for (const std::string& m : d.missing) {
            if (m == p) {
                lines += "   (missing)";
                // A name listed twice and absent is in missing twice as well; stopping at the
                // first match keeps the mark from being added twice to one line.
                break;
            }
        }
    }
    return lines;
}

// The order of the tests matters: an empty path is also unreadable, and an unreadable description
// also has no packages, so the most specific reason must come first. With three packages and one
// absent the result is "1 of 3 packages are missing."
std::string StatusLine(const AppDescription& d) {
    if (d.path.empty()) return "No description file was given.";
    if (!d.readable) return "The description file cannot be found.";
    if (d.packages.empty()) return "The description lists no packages.";
    if (d.missing.empty()) return "Every package is ready to install.";
    return std::to_string(d.missing.size()) + " of " + std::to_string(d.packages.size()) +
           " packages are missing.";
}

std::intptr_t WindowProc(Hwnd dialog, std::uint32_t msg, Wparam wParam, Lparam) {
    switch (msg) {
        case WM_INITDIALOG:
            SetDlgItemText(dialog, IdPath, shown.path.empty() ? "(none)" : shown.path);
            SetDlgItemText(dialog, IdName, shown.name);
            SetDlgItemText(dialog, IdPackages, PackageLines(shown));
            SetDlgItemText(dialog, IdStatus, StatusLine(shown));
            // A nonzero result leaves the initial focus to the dialog manager.
            return 1;
        case WM_COMMAND:
            // No button has IDCANCEL, but Esc and the caption's close box send it, so both end the
            // dialog as OK does.
            if (LoWord(wParam) == IDOK || LoWord(wParam) == IDCANCEL) {
                EndDialog(dialog, LoWord(wParam));
            }
            return 1;
        default:
            return 0;
    }
}

// Compares without regard to case by raising each character of the path to match the upper-case
// name. The leading backslash makes the whole file name count: C:\WCE\ceappmgr.exe passes,
// C:\WCE\MYCEAPPMGR.EXE does not. The length test must come first, or the index below would wrap
// around.
bool EndsWithAppManager(const std::string& path) {
    static const std::string name = "\\CEAPPMGR.EXE";
    if (path.size() < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = path[path.size() - name.size() + i];
        if (std::toupper(static_cast<unsigned char>(c)) != name[i]) return false;
    }
    return true;
}

// Registers `path` as the Application Manager and makes its folder, as its installation would.
int Register(const std::string& path) {
    // The length test guards the three indexes after it and asks for something beyond the root.
    const bool drivePath = path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                           path[1] == ':' && path[2] == '\\';
    if (!drivePath || !EndsWithAppManager(path) || path.size() > 255) {
        std::fprintf(stderr,
                     "ceappmgr: --register takes a drive path of at most 255 characters ending "
                     "in \\CEAPPMGR.EXE, e.g. C:\\WCE\\CEAPPMGR.EXE\n");
        return 2;
    }
    // The drive itself, as a fresh PC folder lacks it.
    std::string drive;
    // With an error code the filesystem calls report failure without throwing. Failures while
    // making folders are passed over, as the is_directory test below decides.
    std::error_code error;
    if (MapPath(path.substr(0, 3), &drive)) std::filesystem::create_directories(drive, error);
    // Makes one level at a time, parents first, starting after the root's backslash.
    // C:\WCE\APPS\CEAPPMGR.EXE gives C:\WCE and then C:\WCE\APPS; no backslash follows the file
    // name, so it is not made a folder.
    for (std::size_t cut = path.find('\\', 3); cut != std::string::npos;
         cut = path.find('\\', cut + 1)) {
        CreateDirectory(path.substr(0, cut));  // existing levels stay as they are
    }
    std::string folder;
    if (!MapPath(path.substr(0, path.rfind('\\')), &folder) ||
        !std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "ceappmgr: cannot make the folder of %s\n", path.c_str());
        return 1;
    }
    Hkey key = nullptr;
    long status = RegCreateKeyEx(HKEY_LOCAL_MACHINE, AppManagerKey, 0, "", 0, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        // The empty value name writes the key's default value, which is where App Paths keeps a
        // program's full path.
        status = RegSetValueEx(key, "", 0, REG_SZ, path, RegTextSize(path));
        RegCloseKey(key);
    }
    // Catches a failure of either registry call, since status holds the result of the last one
    // made.
    if (status != ERROR_SUCCESS) {
        std::fprintf(stderr, "ceappmgr: cannot write the registry (error %ld)\n", status);
        return 1;
    }
    RecordEvent("ceappmgr", {{"registered", path}});
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine({"ceappmgr",
                             "The Application Manager stand-in: shows the application "
                             "description it is started on and the packages it lists.",
                             Machine::Desktop});
    std::vector<std::string> words;
    std::string registerPath;
    commandLine.AddArguments(&words, "DESCRIPTION",
                             "the description file (a machine path, e.g. "
                             "\"C:\\WCE\\Apps\\Harbour Notes.ini\")");
    commandLine.AddOption("--register", &registerPath, "PATH",
                          "register PATH (e.g. C:\\WCE\\CEAPPMGR.EXE) as the Application Manager "
                          "under App Paths in the PC folder, make its folder, and end");
    commandLine.SetFooter(
        "A description is an INI file: [Application] Name=..., and [Packages] 0=..., 1=...\n"
        "naming the package files beside it.");
    int exitCode = 0;
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;
    // Once the runtime has started, each way out of main goes through StopRuntime.
    if (!StartRuntime()) return 2;
    if (!registerPath.empty()) {
        exitCode = Register(registerPath);
        StopRuntime();
        return exitCode;
    }

    // Recorded before the description is read, so the command line is in the transcript whatever
    // the description holds.
    RecordEvent("ceappmgr", {{"args", words}});
    // The first word alone is taken as the path, so a path with blanks must arrive quoted:
    // C:\WCE\Apps\Harbour Notes.ini without quotes would be read as C:\WCE\Apps\Harbour.
    shown = ReadAppDescription(words.empty() ? std::string() : words.front());
    RecordEvent("ceappmgr", {{"description", shown.path},
                             {"readable", shown.readable},
                             {"name", shown.name},
                             {"packages", shown.packages},
                             {"missing", shown.missing}});
    // The dialog is modal, and a headless run without a script has nobody to close it.
    if (!IsHeadless() || IsScripted()) {
        Hinstance instance = CreateInstance({});
        // Must come before the dialog call, which returns only after the dialog has ended.
        ArmScript();
        DialogBoxIndirectParam(instance, &Window, nullptr, WindowProc, 0);
    }
    StopRuntime();
    return 0;
}
