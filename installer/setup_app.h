// setup: the installer of Kelvorn. All of it runs in SetupApp's InitInstance.
#pragma once

#include "installer/framework/app.h"

class SetupApp : public appkit::App {
  public:
    // InitInstance() :
    //  The welcome page (Cancel: "Installation Cancelled"), the license page (anything but
    //  "I agree" ends silently), then InstallGame(). Always false: the program ends.
    bool InitInstance() override;
};

// The program's one application object.
extern SetupApp theApp;
