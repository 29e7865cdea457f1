#include "installer/assets/embedded.h"

// Defined by the generated assembly file that includes the file byte for byte.
PLAT_EMBEDDED(setup_asset_icon129);

plat::EmbeddedBytes EmbeddedSetupIcon() {
    return PLAT_EMBEDDED_BYTES(setup_asset_icon129);
}
