#include "swapper/assets/embedded.h"

#include <cstdint>

// Defined by the generated assembly file that includes the files byte for byte.
#define ORNAVEL_BLOB(name)                                                       \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char name[]; \
    extern "C" __attribute__((visibility("hidden"))) const std::uint64_t name##_size

ORNAVEL_BLOB(ornavel_asset_product102);
ORNAVEL_BLOB(ornavel_asset_product110);
ORNAVEL_BLOB(ornavel_asset_icon104);

#undef ORNAVEL_BLOB

OrnavelBlob EmbeddedProductPicture(int id) {
    switch (id) {
        case 102:
            return {ornavel_asset_product102,
                    static_cast<std::size_t>(ornavel_asset_product102_size)};
        case 110:
            return {ornavel_asset_product110,
                    static_cast<std::size_t>(ornavel_asset_product110_size)};
        default:
            return {nullptr, 0};
    }
}

OrnavelBlob EmbeddedTrayIcon() {
    return {ornavel_asset_icon104, static_cast<std::size_t>(ornavel_asset_icon104_size)};
}
