// What the last composed frame leaves for the rules, and the lock that keeps it whole: the
// projected wall height (minus one) of every view column. The renderer writes it while it
// composes a frame; shooting reads it. Frame composition and every drawing on the window
// exclude each other across the two threads with the same lock.
#pragma once

#include <cstdint>
#include <mutex>

constexpr int ViewWidth = 320;  // view columns, one per angle unit

// ColumnDepth[column]: the last frame's wall for that column (its slice height minus one).
extern int32_t ColumnDepth[ViewWidth];

// Re-entrant, so drawing the status panel from inside a composition on the same thread works.
// Never hold it while sending a message to the window.
std::recursive_mutex& RenderLock();

using RenderGuard = std::lock_guard<std::recursive_mutex>;
