#include "game/assets/embedded.h"

#include <cstdint>

// Defined by the generated assembly file that includes the files byte for byte.
#define KELVORN_BLOB(name)                                                       \
    extern "C" __attribute__((visibility("hidden"))) const unsigned char name[]; \
    extern "C" __attribute__((visibility("hidden"))) const std::uint64_t name##_size

KELVORN_BLOB(kelvorn_asset_texture);
KELVORN_BLOB(kelvorn_asset_icon202);
KELVORN_BLOB(kelvorn_asset_wave101);
KELVORN_BLOB(kelvorn_asset_wave105);
KELVORN_BLOB(kelvorn_asset_wave107);
KELVORN_BLOB(kelvorn_asset_wave108);
KELVORN_BLOB(kelvorn_asset_wave109);

#undef KELVORN_BLOB

EmbeddedBlob EmbeddedTextureAtlas() {
    return {kelvorn_asset_texture, static_cast<std::size_t>(kelvorn_asset_texture_size)};
}

EmbeddedBlob EmbeddedSmallIcon() {
    return {kelvorn_asset_icon202, static_cast<std::size_t>(kelvorn_asset_icon202_size)};
}

EmbeddedBlob EmbeddedWave(int id) {
    switch (id) {
        case 101:
            return {kelvorn_asset_wave101, static_cast<std::size_t>(kelvorn_asset_wave101_size)};
        case 105:
            return {kelvorn_asset_wave105, static_cast<std::size_t>(kelvorn_asset_wave105_size)};
        case 107:
            return {kelvorn_asset_wave107, static_cast<std::size_t>(kelvorn_asset_wave107_size)};
        case 108:
            return {kelvorn_asset_wave108, static_cast<std::size_t>(kelvorn_asset_wave108_size)};
        case 109:
            return {kelvorn_asset_wave109, static_cast<std::size_t>(kelvorn_asset_wave109_size)};
        default:
            return {nullptr, 0};
    }
}
