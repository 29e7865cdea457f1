#include "game/render/render_lock.h"

std::recursive_mutex& RenderLock() {
    // Made on first use, so drawing from static initialisers of tests works too.
    static std::recursive_mutex lock;
    return lock;
}
