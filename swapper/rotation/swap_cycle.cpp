#include "swapper/rotation/rotation.h"

namespace {

// Set while a cycle runs: its transfers pump messages, which may ask for another.
bool cycleRunning = false;

}  // namespace

bool RunSwapCycle(plat::Hwnd statusDialog) {
    if (cycleRunning) return false;
    cycleRunning = true;
    CompressNewBitmaps(statusDialog, "*.2bp");
    CompressNewBitmaps(statusDialog, "*.bmp");
    SwapWallpaper(statusDialog);
    RefreshDesktop();
    cycleRunning = false;
    return true;
}
