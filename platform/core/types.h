// Basic types, handles and constants of the platform layer: our stand-in for the
// handheld and desktop operating-system services that the programs call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

// Opaque objects behind the handles; defined inside the platform. A window handle is no
// pointer: it names a slot of the window table and the generation of the window in it, so
// a handle kept after its window is destroyed never reaches another window.
struct HwndValue;
struct MenuObj;
struct DcObj;
struct GdiObj;
struct InstanceObj;
struct ThreadObj;
struct RegKeyObj;
struct ResourceObj;

using Hwnd = HwndValue*;
using Hmenu = MenuObj*;
using Hfont = GdiObj*;
using Hdc = DcObj*;
using Hgdiobj = GdiObj*;
using Hbitmap = GdiObj*;
using Hbrush = GdiObj*;
using Hpalette = GdiObj*;
using Hicon = GdiObj*;
using Hcursor = GdiObj*;
using Hinstance = InstanceObj*;
using Hthread = ThreadObj*;
using Hkey = RegKeyObj*;
using Hrsrc = ResourceObj*;

using Wparam = std::uintptr_t;
using Lparam = std::intptr_t;
using Lresult = std::intptr_t;

struct Point {
    int x = 0;
    int y = 0;
};

// Right and bottom edges are excluded.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};

// 0x00BBGGRR.
using ColorRef = std::uint32_t;
constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
constexpr int RedOf(ColorRef c) {
    return c & 0xFF;
}
constexpr int GreenOf(ColorRef c) {
    return (c >> 8) & 0xFF;
}
constexpr int BlueOf(ColorRef c) {
    return (c >> 16) & 0xFF;
}

constexpr std::uint16_t LoWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint16_t HiWord(std::uintptr_t v) {
    return static_cast<std::uint16_t>((v >> 16) & 0xFFFF);
}

// Error codes reported by GetLastError and the registry calls.
constexpr std::uint32_t ERROR_SUCCESS = 0;
constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr std::uint32_t ERROR_FILE_EXISTS = 80;
constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::uint32_t ERROR_INVALID_NAME = 123;
constexpr std::uint32_t ERROR_MORE_DATA = 234;
constexpr std::uint32_t ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr std::uint32_t ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr std::uint32_t ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr std::uint32_t ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr std::uint32_t ERROR_BADDB = 1009;
constexpr std::uint32_t ERROR_WRITE_FAULT = 29;

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

}  // namespace plat
