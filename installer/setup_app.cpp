/*
 * Runs setup as one straight sequence of two modal pages and the install step; each page can end
 * it early, and InitInstance returns false on every path.
 */
#include "installer/setup_app.h"

#include "installer/install_game.h"
#include "installer/license_text.h"
#include "installer/setup_dialogs.h"
#include "platform/windows/msgbox.h"

SetupApp theApp;

bool SetupApp::InitInstance() {
    appkit::Enable3dControlsStatic();

    WelcomeDialog welcome;
    if (welcome.DoModal() == plat::IDCANCEL) {
        appkit::ShowMessage(CancelledMessage);
        return false;
    }

    LicenseDialog license;
    license.licenseText = LicenseText();
    // Tested against IDOK rather than IDCANCEL: no result except agreement reaches InstallGame.
    if (license.DoModal() != plat::IDOK) return false;

    InstallGame();
    return false;
}
