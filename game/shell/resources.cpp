/*
 * Builds the list of resources the platform layer serves to the game, pairing each type and id
 * with a pointer and a size. The entries refer to static text and embedded data, and the finished
 * tables live until the process ends, so the returned span can be kept.
 */
#include "game/shell/resources.h"

#include <vector>

#include "game/assets/embedded.h"

namespace {

constexpr char ClassNameText[] = "Kelvorn";
constexpr char TitleText[] = "Kelvorn 1.0";
constexpr int WaveIds[] = {101, 105, 107, 108, 109};

std::vector<plat::ResourceEntry> Table(bool withAtlas) {
    std::vector<plat::ResourceEntry> table;
    // The size leaves out the terminating zero: "Kelvorn" counts 7 bytes, not 8.
    table.push_back({plat::RT_STRING, 1, ClassNameText, sizeof(ClassNameText) - 1});
    table.push_back({plat::RT_STRING, 2, TitleText, sizeof(TitleText) - 1});
    if (withAtlas) {
        plat::EmbeddedBytes atlas = EmbeddedTextureAtlas();
        table.push_back({plat::RT_BITMAP, "TEXTURE", atlas.data, atlas.size});
    }
    plat::EmbeddedBytes icon = EmbeddedSmallIcon();
    table.push_back({plat::RT_GROUP_ICON, 202, icon.data, icon.size});
    for (int id : WaveIds) {
        plat::EmbeddedBytes wave = EmbeddedWave(id);
        table.push_back({"WAVE", id, wave.data, wave.size});
    }
    return table;
}

}  // namespace

std::span<const plat::ResourceEntry> KelvornResources(bool withAtlas) {
    // The first call builds both tables, whichever is asked for; later calls only choose between
    // them.
    static const std::vector<plat::ResourceEntry> full = Table(true);
    static const std::vector<plat::ResourceEntry> noAtlas = Table(false);
    return withAtlas ? full : noAtlas;
}
