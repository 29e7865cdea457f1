#include "devsetup/assets/embedded.h"

// Defined by the generated assembly file that includes the file byte for byte.
PLAT_EMBEDDED(devsetup_asset_icon108);

plat::EmbeddedBytes EmbeddedSetupIcon() {
    return PLAT_EMBEDDED_BYTES(devsetup_asset_icon108);
}
