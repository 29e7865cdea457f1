#include "installer/assets/embedded.h"

#include <cstdint>

// Defined by the generated assembly file that includes the file byte for byte.
extern "C" __attribute__((visibility("hidden"))) const unsigned char setup_asset_icon129[];
extern "C" __attribute__((visibility("hidden"))) const std::uint64_t setup_asset_icon129_size;

SetupBlob EmbeddedSetupIcon() {
    return {setup_asset_icon129, static_cast<std::size_t>(setup_asset_icon129_size)};
}
