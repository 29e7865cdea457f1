// setup's two pages: the welcome dialog (template 102) and the license agreement (template
// 103), whose read-only edit 1000 shows the license text.
#pragma once

#include <string>

#include "installer/framework/dialog.h"

inline constexpr int WelcomeDialogId = 102;
inline constexpr int LicenseDialogId = 103;
inline constexpr int LicenseTextEdit = 1000;
// The program's icon, shown on the welcome page.
inline constexpr int SetupIconId = 129;

// The templates, for the program's resources as RT_DIALOG 102 and 103.
extern const plat::DialogTemplate welcomeDialogTemplate;
extern const plat::DialogTemplate licenseDialogTemplate;

// The welcome page: OK goes on, Cancel and the close box give IDCANCEL.
class WelcomeDialog : public appkit::Dialog {
  public:
    WelcomeDialog() : Dialog(WelcomeDialogId) {}
};

// The license page: "I agree" gives IDOK, Cancel and the close box IDCANCEL.
class LicenseDialog : public appkit::Dialog {
  public:
    LicenseDialog() : Dialog(LicenseDialogId) {}

    // Shown in edit 1000 when the dialog opens: set it before DoModal.
    std::string licenseText;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(appkit::DataExchange* dx) override;
};
