// Kelvorn's application globals: the module and the game window.
#pragma once

#include "platform/core/types.h"

extern plat::Hinstance appInstance;
extern plat::Hwnd appWindow;  // nullptr until created
