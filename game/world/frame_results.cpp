#include "game/world/frame_results.h"

int32_t ColumnDepth[ViewWidth];

std::recursive_mutex& RenderLock() {
    // Made on first use, so drawing from static initialisers of tests works too; never
    // destroyed, since the game thread may still hold it while the process ends.
    static auto& lock = *new std::recursive_mutex;
    return lock;
}
