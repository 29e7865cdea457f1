#include "devsetup/assets/embedded.h"

#include <cstdint>

// Defined by the generated assembly file that includes the file byte for byte.
extern "C" __attribute__((visibility("hidden"))) const unsigned char devsetup_asset_icon108[];
extern "C" __attribute__((visibility("hidden"))) const std::uint64_t devsetup_asset_icon108_size;

DevsetupBlob EmbeddedSetupIcon() {
    return {devsetup_asset_icon108, static_cast<std::size_t>(devsetup_asset_icon108_size)};
}
