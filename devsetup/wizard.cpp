#include "devsetup/wizard.h"

#include <cstddef>
#include <string>

#include "devsetup/app_manager.h"
#include "devsetup/bold_font.h"
#include "devsetup/page_procs.h"
#include "devsetup/pages.h"
#include "devsetup/setup_ini.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/dialog.h"
#include "platform/windows/msgbox.h"
#include "platform/windows/window.h"

namespace {

constexpr char ProblemCaption[] = "Setup";

// What the description asked for and was refused, from problem `first` on, in one box.
void ShowProblems(std::size_t first) {
    if (setupIniProblems.size() <= first) return;
    std::string text;
    for (std::size_t i = first; i < setupIniProblems.size(); ++i) {
        if (!text.empty()) text += "\n\n";
        text += setupIniProblems[i];
    }
    plat::MessageBox(nullptr, text, ProblemCaption, plat::MB_OK | plat::MB_ICONWARNING);
}

// A script's quit acts as the open page's close box; between pages it ends the run.
void ClosePage() {
    const plat::Hwnd page = OpenPage();
    if (page != nullptr && plat::IsWindow(page)) {
        plat::PostMessage(page, plat::WM_CLOSE, 0, 0);
    } else {
        plat::PostQuitMessage(0);
    }
}

}  // namespace

void RunWizard(plat::Hinstance instance) {
    plat::SetQuitHandler(ClosePage);
    ReadSetupIni();
    ShowProblems(0);
    if (plat::DialogBoxParam(instance, WelcomePage, nullptr, WelcomePageProc, 0) == plat::IDOK) {
        const std::size_t known = setupIniProblems.size();
        const plat::Lparam ask = setupIni.AskDeviceDir ? 1 : 0;
        if (FindAppManager()) {
            ShowProblems(known);
            plat::DialogBoxParam(instance, LocalFolderPage, nullptr, LocalFolderPageProc, ask);
        } else {
            plat::DialogBoxParam(instance, DeviceFolderPage, nullptr, DeviceFolderPageProc, ask);
        }
    }
    // Every page has closed.
    ReleaseBoldFonts();
}
