// Message boxes: modal; the caller's thread keeps dispatching its other messages.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

namespace plat {

constexpr std::uint32_t MB_OK = 0x0;
constexpr std::uint32_t MB_OKCANCEL = 0x1;
constexpr std::uint32_t MB_YESNOCANCEL = 0x3;
constexpr std::uint32_t MB_YESNO = 0x4;
constexpr std::uint32_t MB_ICONERROR = 0x10;
constexpr std::uint32_t MB_ICONQUESTION = 0x20;
constexpr std::uint32_t MB_ICONWARNING = 0x30;
constexpr std::uint32_t MB_ICONINFORMATION = 0x40;
constexpr std::uint32_t MB_DEFBUTTON2 = 0x100;
constexpr std::uint32_t MB_DEFBUTTON3 = 0x200;
constexpr std::uint32_t MB_SETFOREGROUND = 0x10000;
constexpr std::uint32_t MB_TOPMOST = 0x40000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the box and returns the button chosen. In a scripted or headless run the box is
// answered by the script's prepared answer, or else takes its default button.
int MessageBox(Hwnd owner, const std::string& text, const std::string& caption, std::uint32_t type);

}  // namespace plat
