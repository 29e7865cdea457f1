// What scripts need to know of a program's windows.
#pragma once

#include "platform/core/types.h"

namespace plat {

// Names the program's main window: the script's `command` goes to it when no dialog is active,
// and `quit` closes it. Until a program names one, the highest visible window of the program
// that is neither a dialog nor the shell's is taken.
void SetMainWindow(Hwnd hwnd);
Hwnd MainWindow();

}  // namespace plat
