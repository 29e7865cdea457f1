/*
 * Hands out the pictures and sounds linked into the program, each as a block of bytes found
 * through its symbol. The names declared below must match those in the assembly file, and a new
 * sound needs both a declaration and a case in EmbeddedWave.
 */
#include "game/assets/embedded.h"

// Defined by the generated assembly file that includes the files byte for byte.
PLAT_EMBEDDED(kelvorn_asset_texture);
PLAT_EMBEDDED(kelvorn_asset_icon202);
PLAT_EMBEDDED(kelvorn_asset_wave101);
PLAT_EMBEDDED(kelvorn_asset_wave105);
PLAT_EMBEDDED(kelvorn_asset_wave107);
PLAT_EMBEDDED(kelvorn_asset_wave108);
PLAT_EMBEDDED(kelvorn_asset_wave109);

plat::EmbeddedBytes EmbeddedTextureAtlas() {
    return PLAT_EMBEDDED_BYTES(kelvorn_asset_texture);
}

plat::EmbeddedBytes EmbeddedSmallIcon() {
    return PLAT_EMBEDDED_BYTES(kelvorn_asset_icon202);
}

plat::EmbeddedBytes EmbeddedWave(int id) {
    switch (id) {
        case 101:
            return PLAT_EMBEDDED_BYTES(kelvorn_asset_wave101);
        case 105:
            return PLAT_EMBEDDED_BYTES(kelvorn_asset_wave105);
        case 107:
            return PLAT_EMBEDDED_BYTES(kelvorn_asset_wave107);
        case 108:
            return PLAT_EMBEDDED_BYTES(kelvorn_asset_wave108);
        case 109:
            return PLAT_EMBEDDED_BYTES(kelvorn_asset_wave109);
        default:
            // An unknown id gives a null pointer and size 0, which callers can test for.
            return {nullptr, 0};
    }
}
