#include "game/world/combat.h"

#include <algorithm>
#include <cstdint>

#include "game/world/display.h"
#include "game/world/frame_results.h"
#include "game/world/game_state.h"
#include "platform/runtime/sound.h"

namespace {

// contact
constexpr int32_t TouchDistance = 64;
constexpr int32_t CloseTouchDistance = 32;

// supplies
constexpr int32_t EnergyCap = 10;
constexpr int32_t AmmoCap = 50;
constexpr int32_t EnergyPackGain = 4;
constexpr int32_t AmmoBoxGain = 25;
constexpr int32_t WonCode = -1;  // energy once the key is taken

// shots
constexpr int32_t ShotRangeNear = 32;  // a hit needs near < distance < far
constexpr int32_t ShotRangeFar = 320;
constexpr int ViewCentreColumn = 160;
constexpr int32_t IconShots = 5;  // the ammunition row shows one icon per 5 shots

void Play(const void* sound) {
    plat::PlaySound(sound, nullptr, plat::SND_ASYNC | plat::SND_MEMORY);
}

// Adds and then lowers to the cap, in atomic steps, keeping what the other thread does
// to the same word meanwhile.
void AddCapped(SharedWord<int32_t>& field, int32_t gain, int32_t cap) {
    int32_t after = (field += gain);
    if (after > cap) field -= after - cap;
}

bool IsMonster(int32_t type) {
    return type < FirstItemType;
}

}  // namespace

void TakeEnergyPoint() {
    if (gameState.energy > 0 && (gameState.energy -= 1) < 0) gameState.energy += 1;
}

// Reads the actor's state, type and distance; writes energy, ammo, keys,
// monsterSoundPending and the item's state; redraws the status rows that changed.
bool TouchActors(int i) {
    Actor& actor = gameState.actors[i];
    if (actor.state == Finished || actor.distance >= TouchDistance) return false;

    int32_t type = actor.type;
    if (IsMonster(type)) {
        gameState.monsterSoundPending = 1;
        Play(gameState.monsterSound);
        TakeEnergyPoint();
        if (actor.distance < CloseTouchDistance) TakeEnergyPoint();
        ShowStatusRows(StatusEnergy);
        return false;
    }
    switch (type) {
        case Key:
            gameState.keys += 1;
            Play(gameState.keySound);
            gameState.ammo = AmmoCap;
            gameState.energy = EnergyCap;
            ShowStatusRows(StatusEnergy | StatusAmmo | StatusKeys);
            // The won code ends the game thread; the erasing paint shows the won screen.
            gameState.energy = WonCode;
            RepaintWindow();
            return true;
        case EnergyPack:
            Play(gameState.energySound);
            AddCapped(gameState.energy, EnergyPackGain, EnergyCap);
            ShowStatusRows(StatusEnergy);
            actor.state = Finished;
            return false;
        case AmmoBox:
            Play(gameState.ammoSound);
            AddCapped(gameState.ammo, AmmoBoxGain, AmmoCap);
            ShowStatusRows(StatusAmmo);
            actor.state = Finished;
            return false;
        case PlainItem:
            actor.state = Finished;
            return false;
        default:
            return false;
    }
}

// Reads the heading, the last frame's view fields and ColumnDepth; writes ammo and the
// hit monsters' hit points and states; sets redrawRequested when something was hit.
void Shoot() {
    if (gameState.ammo == 0) return;
    int32_t left = (gameState.ammo -= 1);
    if (left % IconShots == 0) ShowStatusRows(StatusAmmo);
    if (!gameState.monsterSoundPending) Play(gameState.shotSound);

    bool hit = false;
    {
        // The last frame as a whole: no composition may rewrite it while we aim.
        RenderGuard guard(RenderLock());
        int32_t heading = gameState.playerAngle;
        int32_t wallDepth = ColumnDepth[ViewCentreColumn];
        int32_t count = std::min<int32_t>(gameState.actorCount, MaxActors);
        for (int32_t i = 0; i < count; ++i) {
            Actor& monster = gameState.actors[i];
            if (monster.zone > gameState.keys || !IsMonster(monster.type)) continue;
            // farther than the wall the centre of the view shows
            if (monster.viewSize < wallDepth) continue;
            // Either pair may hold the heading when the monster straddles angle 0.
            bool aimed = (monster.viewLeft <= heading && heading <= monster.viewRight) ||
                         (monster.viewLeftRaw <= heading && heading <= monster.viewRightRaw);
            if (!aimed) continue;
            int32_t distance = monster.distance;
            if (distance <= ShotRangeNear || distance >= ShotRangeFar) continue;
            if (monster.hitPoints == 0) continue;

            int32_t hitPoints = (monster.hitPoints -= 1);
            if (monster.type == 0 && hitPoints > 0) hitPoints = (monster.hitPoints -= 1);
            if (hitPoints == 0) {
                monster.state = Finished;
            } else {
                monster.state = monster.state == HurtA ? HurtB : HurtA;
            }
            hit = true;
        }
    }
    if (hit) gameState.redrawRequested = 1;
}
