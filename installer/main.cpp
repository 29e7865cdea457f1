// setup: installs Kelvorn's packages beside the Windows CE Application Manager and starts it.
#include "installer/framework/app.h"
#include "installer/setup_resources.h"

int main(int argc, char** argv) {
    return appkit::RunApp(
        argc, argv,
        {"setup",
         "Kelvorn Setup: copies the game's packages beside the Application Manager and starts "
         "it. Run it in the folder that holds Kelvorn.sh3.CAB, Kelvorn.mips.CAB and Kelvorn.ini.",
         SetupResources()});
}
