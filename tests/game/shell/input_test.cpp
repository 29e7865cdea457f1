/*
 * Feeds key events straight to HandleKey, without a window or a game loop, and checks the global
 * gameState afterwards. The table tests play short key sequences and compare the movement flags
 * and the pause; the command tests cover the keys that act at once. Since gameState and the held
 * keys are shared by the whole process, the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/shell/input.h"
#include "game/world/game_state.h"
#include "platform/core/testing.h"

namespace {

// These are Windows virtual-key codes, where a letter key has the code of its capital. Shift is
// given by its left and right codes because only the left one makes the arrows slide.
constexpr int Esc = 27, Left = 37, Up = 38, Right = 39, Down = 40, Ctrl = 17;
constexpr int P = 80, Q = 81, M = 77, A = 65, LeftShift = 0xA0, RightShift = 0xA1;

// One step of a key sequence: a key going down or up, or a Shift key held or let go.
struct Step {
    // KeyDown and KeyUp go through HandleKey. Hold and Release only change what the platform
    // reports as held and send no key event, so they cannot set a flag by themselves.
    enum Kind { KeyDown, KeyUp, Hold, Release } kind;
    int key;
};

// The two expected values describe the state after the last step; nothing is checked in between.
struct KeyCase {
    const char* name;
    std::vector<Step> steps;
    int32_t inputFlags;
    int32_t paused;
};

class KeyTableTest : public ::testing::TestWithParam<KeyCase> {
  protected:
    // Ammo, actor count and the redraw request are not reset here, so a test that depends on them
    // sets them itself.
    void SetUp() override {
        gameState.inputFlags = 0;
        gameState.paused = 0;
        gameState.energy = 10;
        gameState.quitRequested = 0;
        gameState.mapOverlay = 0;
        plat::testing::HoldKey(LeftShift, false);
        plat::testing::HoldKey(RightShift, false);
    }
    // Resetting again keeps a held Shift or an end code in energy from reaching tests that do not
    // use this fixture.
    void TearDown() override { SetUp(); }
};

TEST_P(KeyTableTest, SetsAndClearsInputFlags) {
    for (const Step& s : GetParam().steps) {
        switch (s.kind) {
            case Step::KeyDown:
                HandleKey(nullptr, s.key, 1);
                break;
            case Step::KeyUp:
                HandleKey(nullptr, s.key, 0);
                break;
            case Step::Hold:
                plat::testing::HoldKey(s.key, true);
                break;
            case Step::Release:
                plat::testing::HoldKey(s.key, false);
                break;
        }
    }
    EXPECT_EQ(gameState.inputFlags, GetParam().inputFlags);
    EXPECT_EQ(gameState.paused, GetParam().paused);
}

using S = Step;
// Shift matters only at the moment an arrow goes down, and flags add up until a key up. In
// OneKeyUpClearsTurnAndSlide the first key down sets turning with its start mark and the second,
// with Shift held, adds sliding. The single key up clears both movements but leaves
// InputTurnStart.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    ::testing::Values(
        KeyCase{"LeftTurnsAndMarksTheFirstPass",
                {{S::KeyDown, Left}},
                InputTurnLeft | InputTurnStart,
                0},
        KeyCase{"RightTurns", {{S::KeyDown, Right}}, InputTurnRight | InputTurnStart, 0},
        KeyCase{"LeftShiftSlides", {{S::Hold, LeftShift}, {S::KeyDown, Left}}, InputStrafeLeft, 0},
        KeyCase{"LeftShiftSlidesRight",
                {{S::Hold, LeftShift}, {S::KeyDown, Right}},
                InputStrafeRight,
                0},
        KeyCase{"RightShiftNeverSlides",
                {{S::Hold, RightShift}, {S::KeyDown, Left}},
                InputTurnLeft | InputTurnStart,
                0},
        // Shift let go while Left is held: still sliding until the next repeat adds turning.
        KeyCase{"ShiftReleasedWhileHeld",
                {{S::Hold, LeftShift}, {S::KeyDown, Left}, {S::Release, LeftShift}},
                InputStrafeLeft,
                0},
        KeyCase{
            "RepeatAfterShiftReleaseAddsTurning",
            {{S::Hold, LeftShift}, {S::KeyDown, Left}, {S::Release, LeftShift}, {S::KeyDown, Left}},
            InputStrafeLeft | InputTurnLeft | InputTurnStart,
            0},
        KeyCase{"OneKeyUpClearsTurnAndSlide",
                {{S::KeyDown, Left}, {S::Hold, LeftShift}, {S::KeyDown, Left}, {S::KeyUp, Left}},
                InputTurnStart,
                0},
        KeyCase{"ShiftPressedWhileHeldChangesNothing",
                {{S::KeyDown, Right}, {S::Hold, LeftShift}},
                InputTurnRight | InputTurnStart,
                0},
        KeyCase{
            "UpAndDown", {{S::KeyDown, Up}, {S::KeyDown, Down}}, InputForward | InputBackward, 0},
        KeyCase{
            "UpReleased", {{S::KeyDown, Up}, {S::KeyDown, Down}, {S::KeyUp, Up}}, InputBackward, 0},
        KeyCase{"PPauses", {{S::KeyDown, P}}, 0, 1},
        KeyCase{"PTwiceResumes", {{S::KeyDown, P}, {S::KeyDown, P}}, 0, 0},
        KeyCase{"AnyOtherKeyResumes", {{S::KeyDown, P}, {S::KeyDown, A}}, 0, 0},
        KeyCase{"ArrowResumesAndMoves", {{S::KeyDown, P}, {S::KeyDown, Up}}, InputForward, 0},
        KeyCase{"KeyUpNeverResumes", {{S::KeyDown, P}, {S::KeyUp, A}, {S::KeyUp, Up}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Borrows the reset of the table fixture. Its tests use TEST_F and have no parameter, so they must
// not call GetParam.
class CommandKeyTest : public KeyTableTest {};

TEST_F(CommandKeyTest, QRestoresEnergyAndMTogglesTheMap) {
    gameState.energy = 3;
    HandleKey(nullptr, Q, 1);
    EXPECT_EQ(gameState.energy, 10);
    HandleKey(nullptr, M, 1);
    EXPECT_EQ(gameState.mapOverlay, 1);
    HandleKey(nullptr, M, 1);
    EXPECT_EQ(gameState.mapOverlay, 0);
}

TEST_F(CommandKeyTest, EscQuitsWithEndCodeMinusTwo) {
    // Set beforehand so that the check below shows Esc withdrawing a pending redraw.
    gameState.redrawRequested = 1;
    HandleKey(nullptr, Esc, 1);
    EXPECT_EQ(gameState.energy, -2);
    EXPECT_EQ(gameState.quitRequested, 1);
    EXPECT_EQ(gameState.redrawRequested, 0);
}

TEST_F(CommandKeyTest, CtrlShootsOncePerKeyDownIncludingRepeats) {
    gameState.ammo = 50;
    // With no actors there is nothing to hit, so ammo alone shows the shots: two key downs take it
    // from 50 to 48 and the key up costs nothing.
    gameState.actorCount = 0;
    HandleKey(nullptr, Ctrl, 1);
    HandleKey(nullptr, Ctrl, 1);
    HandleKey(nullptr, Ctrl, 0);
    EXPECT_EQ(gameState.ammo, 48);
}

}  // namespace
