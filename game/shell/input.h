// Keys: movement keys become InputFlags bits; the one-shot commands run at once.
#pragma once

#include "platform/core/types.h"

// Called for every key-down (down = 1, auto-repeats included) and key-up (down = 0).
void HandleKey(plat::Hwnd hwnd, int virtualKey, int down);
