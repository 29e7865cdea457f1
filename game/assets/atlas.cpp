/*
 * Builds the atlas by copying separately drawn pictures into fixed places of one zero-filled
 * image. Walls go at the top, with the other pictures in bands below. Each copy overwrites what
 * lies under it, so the regions must not overlap.
 */
#include "game/assets/atlas.h"

#include "game/assets/items.h"
#include "game/assets/layout.h"
#include "game/assets/monsters.h"
#include "game/assets/status_icons.h"
#include "game/assets/walls.h"

namespace kelvorn::assets {

IndexedImage BuildAtlas() {
    IndexedImage atlas = MakeIndexed(kAtlasWidth, kAtlasHeight);
    for (int k = 0; k < kWallTextureCount; ++k)
        Blit(atlas, DrawWallTexture(k), k * kWallSize, 0);
    for (int type = 6; type <= 8; ++type)
        Blit(atlas, DrawItem(type), type * kSpriteSize, kItemRow);
    Blit(atlas, DrawWeapon(), kWeaponColumn, kItemRow);
    for (int type = 0; type < kMonsterTypes; ++type) {
        for (int frame = 0; frame < kMonsterFrames; ++frame) {
            // Even types go in the left half and odd ones in the right, two to a band: type 3,
            // frame 2 gets x = 320 + 2 * kSpriteSize in the second band.
            const int x = 320 * (type & 1) + kSpriteSize * frame;
            const int y = kMonsterRow + kSpriteSize * (type >> 1);
            Blit(atlas, DrawMonsterFrame(type, frame), x, y);
        }
    }
    Blit(atlas, DrawScreenLayout(), 0, kLayoutRow);
    for (const StatusRow& row : kStatusRows) {
        Blit(atlas, DrawStatusIcon(row.icon, true), row.brightX, kIconRow);
    }
    return atlas;
}

}  // namespace kelvorn::assets
