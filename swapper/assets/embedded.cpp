#include "swapper/assets/embedded.h"

// Defined by the generated assembly file that includes the files byte for byte.
PLAT_EMBEDDED(ornavel_asset_product102);
PLAT_EMBEDDED(ornavel_asset_product110);
PLAT_EMBEDDED(ornavel_asset_icon104);

plat::EmbeddedBytes EmbeddedProductPicture(int id) {
    switch (id) {
        case 102:
            return PLAT_EMBEDDED_BYTES(ornavel_asset_product102);
        case 110:
            return PLAT_EMBEDDED_BYTES(ornavel_asset_product110);
        default:
            return {nullptr, 0};
    }
}

plat::EmbeddedBytes EmbeddedTrayIcon() {
    return PLAT_EMBEDDED_BYTES(ornavel_asset_icon104);
}
