// Frame composition and every drawing on the window exclude each other across the two
// threads. The lock is re-entrant, so drawing the status panel from inside a composition
// on the same thread works. Never hold it while sending a message to the window.
#pragma once

#include <mutex>

std::recursive_mutex& RenderLock();

using RenderGuard = std::lock_guard<std::recursive_mutex>;
