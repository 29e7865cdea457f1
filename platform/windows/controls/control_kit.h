// What the standard controls share: their state kept with the window, the font they draw
// with, and notifying their parent. Internal to the window layer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/drawing/gdi.h"
#include "platform/windows/controls.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"
#include "platform/windows/window.h"

namespace plat::controls {

// The control's state of type T, made on first use and freed by ForgetState().
template <typename T>
T& State(Hwnd hwnd) {
    auto* state = static_cast<T*>(detail::ControlData(hwnd));
    if (state == nullptr) {
        state = new T;
        detail::SetControlData(hwnd, state);
    }
    return *state;
}

template <typename T>
void ForgetState(Hwnd hwnd) {
    delete static_cast<T*>(detail::ControlData(hwnd));
    detail::SetControlData(hwnd, nullptr);
}

// The font set with WM_SETFONT, or the dialog font.
Hfont FontOf(Hwnd hwnd);

// WM_COMMAND (id, code) with the control's handle, to its parent.
void Notify(Hwnd hwnd, std::uint16_t code);

// Text drawn greyed as a disabled control shows it: raised white under a grey face.
void DrawDisabledText(Hdc hdc, const std::string& text, Rect rect, std::uint32_t format);

// What the controls do alike: they paint all of themselves (no erasing first), and paint again
// when their text changes or they are enabled or disabled. True with *result when `msg` was
// one of those.
bool CommonMessage(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam, Lresult* result);

// A class of control, registered once.
void RegisterControlClass(const char* name, WndProc proc, std::uint32_t style = 0);

// The colour behind a control in a dialog.
constexpr ColorRef Background = look::Face;

// The picture the static control shows now was loaded for it (from a dialog's template): the
// control deletes it when it is replaced or the control goes.
void OwnStaticImage(Hwnd hwnd);

// Registers the classes of the controls.
void RegisterStatic();
void RegisterButton();
void RegisterEdit();
void RegisterProgress();

}  // namespace plat::controls
