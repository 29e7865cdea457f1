/*
 * Turns key events into changes of gameState that the game thread picks up in its next pass. A
 * key-down sets a movement bit and the key-up clears it, so a held key keeps moving the player
 * without depending on auto-repeat. Shooting, pausing, the map and quitting take effect within the
 * call.
 */
#include "game/shell/input.h"

#include "game/world/combat.h"
#include "game/world/game_state.h"
#include "platform/windows/window.h"

namespace {

constexpr int KeyEsc = 27;
constexpr int KeyLeft = 37;
constexpr int KeyUpArrow = 38;
constexpr int KeyRight = 39;
constexpr int KeyDownArrow = 40;
constexpr int KeyCtrl = 17;
constexpr int KeyP = 80;
constexpr int KeyQ = 81;
constexpr int KeyM = 77;
constexpr int KeyLeftShift = 0xA0;

// Whether an arrow slides is decided at its key-down, by the left Shift key only.
bool LeftShiftHeld() {
    return (plat::GetAsyncKeyState(KeyLeftShift) & 0x8000) != 0;
}

void OnKeyDown(plat::Hwnd hwnd, int key) {
    // Any key but P ends a pause and still does its own work below. P is excluded because its
    // toggle would turn the cleared flag straight back to paused.
    if (gameState.paused != 0 && key != KeyP) gameState.paused = 0;
    switch (key) {
        case KeyEsc:
            // The state is set before the message: SendMessage returns only after WM_CLOSE has
            // been handled, so the handler already finds the end code and the quit request.
            gameState.energy = -2;
            gameState.quitRequested = 1;
            gameState.redrawRequested = 0;
            plat::SendMessage(hwnd, plat::WM_CLOSE, 0, 0);
            break;
        case KeyLeft:
            // InputTurnStart is set again by auto-repeats; RunPass hands it to the turn and clears
            // it when the pass ends.
            gameState.inputFlags |=
                LeftShiftHeld() ? InputStrafeLeft : (InputTurnLeft | InputTurnStart);
            break;
        case KeyRight:
            gameState.inputFlags |=
                LeftShiftHeld() ? InputStrafeRight : (InputTurnRight | InputTurnStart);
            break;
        case KeyUpArrow:
            gameState.inputFlags |= InputForward;
            break;
        case KeyDownArrow:
            gameState.inputFlags |= InputBackward;
            break;
        case KeyCtrl:
            Shoot();
            break;
        case KeyP:
            gameState.paused ^= 1;
            break;
        case KeyQ:
            gameState.energy = 10;
            break;
        case KeyM:
            gameState.mapOverlay ^= 1;
            plat::InvalidateRect(hwnd, nullptr, false);
            break;
        default:
            break;
    }
}

void OnKeyUp(int key) {
    switch (key) {
        case KeyLeft:
            // Both bits go, since Shift may have changed after the key-down that set one of them.
            gameState.inputFlags &= ~(InputTurnLeft | InputStrafeLeft);
            break;
        case KeyRight:
            gameState.inputFlags &= ~(InputTurnRight | InputStrafeRight);
            break;
        case KeyUpArrow:
            gameState.inputFlags &= ~InputForward;
            break;
        case KeyDownArrow:
            gameState.inputFlags &= ~InputBackward;
            break;
        default:
            break;
    }
}

}  // namespace

void HandleKey(plat::Hwnd hwnd, int virtualKey, int down) {
    if (down != 0) {
        OnKeyDown(hwnd, virtualKey);
    } else {
        OnKeyUp(virtualKey);
    }
}
