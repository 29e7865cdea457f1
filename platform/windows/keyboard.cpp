/*
 * Keeps an up or down flag for each virtual key and posts key and character events to the window
 * that takes keyboard input. KeyEvent() sets the flags before it posts, so they are current even
 * when no window receives the message. The flags are atomic, so any thread can read them without a
 * lock.
 */
#include <atomic>

#include "platform/core/testing.h"
#include "platform/windows/detail.h"
#include "platform/windows/window.h"

namespace plat {

namespace {
std::atomic<bool> keyDown[256];
}

std::int16_t GetAsyncKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    // Only the top bit is ever set, which makes the result negative while the key is down.
    return keyDown[vk].load(std::memory_order_acquire) ? static_cast<std::int16_t>(0x8000) : 0;
}

namespace detail {

void SetKeyState(int vk, bool down) {
    if (vk < 0 || vk > 255) return;
    keyDown[vk].store(down, std::memory_order_release);
    // The generic Shift and Ctrl keys are down while either side is.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) {
        // Worked out from both sides, so releasing the left Shift while the right one is held
        // leaves VK_SHIFT down.
        keyDown[VK_SHIFT].store(keyDown[VK_LSHIFT].load() || keyDown[VK_RSHIFT].load());
    }
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) {
        keyDown[VK_CONTROL].store(keyDown[VK_LCONTROL].load() || keyDown[VK_RCONTROL].load());
    }
}

void KeyEvent(int vk, bool down, bool withTextInput) {
    SetKeyState(vk, down);
    // Window messages carry the generic code for either Shift or Ctrl key.
    int message = vk;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) message = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) message = VK_CONTROL;
    Hwnd target = FocusWindow();
    if (target == nullptr) return;
    PostMessage(target, down ? WM_KEYDOWN : WM_KEYUP, static_cast<Wparam>(message),
                withTextInput ? KeyWithTextInput : 0);
}

void CharEvent(std::uint32_t codePoint) {
    Hwnd target = FocusWindow();
    if (target == nullptr) return;
    PostMessage(target, WM_CHAR, static_cast<Wparam>(codePoint), 0);
}

}  // namespace detail

namespace testing {
void HoldKey(int vk, bool down) {
    detail::SetKeyState(vk, down);
}
}  // namespace testing

}  // namespace plat
