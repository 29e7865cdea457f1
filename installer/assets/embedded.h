// setup's icon, built into the program as the bytes of its resource image.
#pragma once

#include <cstddef>

struct SetupBlob {
    const unsigned char* data;
    std::size_t size;
};

// Icon 129: a packed 8-bit DIB of 32 by 32 (3-3-2 colour table, rows top first, index 0
// transparent).
SetupBlob EmbeddedSetupIcon();
