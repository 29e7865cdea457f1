/*
 * Puts the shared gameState into a known state for the world tests and reads back which sounds the
 * game played. ResetWorld() comes first, because PutCells(), AddActor() and SetView() only write
 * on top of what is already there. For sounds, gameState gets the addresses of the wave images
 * that the resource table also lists, and SoundsPlayed() turns the transcript's sound events back
 * into resource numbers.
 */
#include "tests/game/world/world_fixture.h"

#include <array>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "game/render/frame.h"
#include "platform/core/resources.h"
#include "platform/core/testing.h"

namespace {

// 8-bit mono PCM at 8 kHz, four samples of silence.
using WaveImage = std::array<uint8_t, 48>;
constexpr WaveImage SilentWave = {
    'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
    16,  0,   0,   0,   1,   0,   1,   0,   64,  31,  0,   0,   64,  31,  0,   0,
    1,   0,   8,   0,   'd', 'a', 't', 'a', 4,   0,   0,   0,   128, 128, 128, 128,
};
// One image each, so that every sound has its own address and resource number.
WaveImage shotWave = SilentWave, monsterWave = SilentWave, ammoWave = SilentWave,
          energyWave = SilentWave, keyWave = SilentWave;
const plat::ResourceEntry soundTable[] = {
    {"WAVE", 101, shotWave.data(), shotWave.size()},
    {"WAVE", 105, monsterWave.data(), monsterWave.size()},
    {"WAVE", 107, ammoWave.data(), ammoWave.size()},
    {"WAVE", 108, energyWave.data(), energyWave.size()},
    {"WAVE", 109, keyWave.data(), keyWave.size()},
};

}  // namespace

void StartSoundCapture() {
    // Static, because every WorldTest calls this in SetUp(): the table is registered at the first
    // call only, and the instance stays for the rest of the process.
    static plat::Hinstance sounds = plat::CreateInstance(soundTable);
    (void)sounds;
    gameState.shotSound = shotWave.data();
    gameState.monsterSound = monsterWave.data();
    gameState.ammoSound = ammoWave.data();
    gameState.energySound = energyWave.data();
    gameState.keySound = keyWave.data();
    plat::testing::CaptureTranscript(true);
}

void StopSoundCapture() {
    plat::testing::CaptureTranscript(false);
}

std::vector<int> SoundsPlayed() {
    std::vector<int> ids;
    for (const std::string& line : plat::testing::TakeTranscript()) {
        // Parsing without exceptions gives a discarded value for a line that is not JSON;
        // is_object() then skips it.
        auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "sound") {
            // A sound without a numeric id still counts, as -1, so it cannot go missing from the
            // list.
            ids.push_back(event["id"].is_number() ? event["id"].get<int>() : -1);
        }
    }
    return ids;
}

void ResetWorld() {
    gameState.levelIndex = 0;
    for (auto& row : gameState.levels[0]) {
        std::memset(row, ' ', MapColumns);
        row[MapColumns] = '\0';
    }
    gameState.energy = 10;
    gameState.ammo = 50;
    gameState.keys = 0;
    gameState.monsterSoundPending = 0;
    gameState.mapOverlay = 0;
    gameState.redrawRequested = 0;
    gameState.inputFlags = 0;
    gameState.quitRequested = 0;
    gameState.paused = 0;
    gameState.playerX = StartX;
    gameState.playerY = StartY;
    gameState.playerAngle = StartAngle;
    gameState.stepX = 0.0;
    gameState.stepY = 0.0;
    gameState.actorCount = 0;
    for (Actor& actor : gameState.actors) {
        // Actors are cleared field by field over the whole table, not just up to actorCount. A
        // field left out of this list would keep its value from the previous test.
        for (SharedWord<int32_t>* field :
             {&actor.x, &actor.y, &actor.type, &actor.state, &actor.hitPoints, &actor.zone,
              &actor.wanderX, &actor.wanderY, &actor.movedX, &actor.movedY, &actor.bearing,
              &actor.distance, &actor.viewSize, &actor.viewLeftRaw, &actor.viewRightRaw,
              &actor.viewLeft, &actor.viewRight}) {
            *field = 0;
        }
    }
    for (int32_t& depth : ColumnDepth)
        depth = 0;
}

void PutCells(int row, int column, std::string_view cells) {
    for (char ch : cells) {
        // The column is not checked, so `cells` has to fit into the rest of the row.
        gameState.levels[0][row][column++] = ch == '.' ? ' ' : ch;
    }
}

int AddActor(int type, int32_t x, int32_t y) {
    int i = gameState.actorCount;
    Actor& actor = gameState.actors[i];
    actor.type = type;
    actor.x = x;
    actor.y = y;
    actor.state = StrideA;
    actor.hitPoints = 10;
    actor.zone = 0;
    gameState.actorCount = i + 1;
    return i;
}

void SetView(int i, int32_t bearing, int32_t distance, int32_t viewSize) {
    Actor& actor = gameState.actors[i];
    int32_t half = viewSize >> 1;
    int32_t left = bearing - half;
    int32_t right = bearing + half;
    actor.bearing = bearing;
    actor.distance = distance;
    actor.viewSize = viewSize;
    actor.viewLeftRaw = left;
    actor.viewRightRaw = right;
    // Both edges move by a full turn together, so left stays below right. With bearing 10 and
    // viewSize 40 the raw edges -10 and 30 become AngleUnits - 10 and AngleUnits + 30. A right
    // edge of exactly AngleUnits is left as it is.
    if (left < 0) {
        actor.viewLeft = left + AngleUnits;
        actor.viewRight = right + AngleUnits;
    } else if (right > AngleUnits) {
        actor.viewLeft = left - AngleUnits;
        actor.viewRight = right - AngleUnits;
    } else {
        actor.viewLeft = left;
        actor.viewRight = right;
    }
}
