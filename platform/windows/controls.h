// The standard controls: static text, picture and icon ("STATIC"), push, radio and check
// buttons and group boxes ("BUTTON"), single- and multi-line edits ("EDIT") and the progress
// bar ("msctls_progress32"). Each is a window class of the platform; dialogs make them from
// their templates, programs talk to them with the messages below.
#pragma once

#include <cstdint>

#include "platform/windows/window.h"

namespace plat {

// Class names.
inline constexpr const char* WC_STATIC = "STATIC";
inline constexpr const char* WC_BUTTON = "BUTTON";
inline constexpr const char* WC_EDIT = "EDIT";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

// Window styles used by controls.
constexpr std::uint32_t WS_GROUP = 0x00020000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;

constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
constexpr std::uint32_t WS_EX_STATICEDGE = 0x00020000;

// Static styles.
constexpr std::uint32_t SS_LEFT = 0x0000;
constexpr std::uint32_t SS_CENTER = 0x0001;
constexpr std::uint32_t SS_RIGHT = 0x0002;
constexpr std::uint32_t SS_ICON = 0x0003;
constexpr std::uint32_t SS_BITMAP = 0x000E;
constexpr std::uint32_t SS_TYPEMASK = 0x001F;
constexpr std::uint32_t SS_NOPREFIX = 0x0080;
constexpr std::uint32_t SS_CENTERIMAGE = 0x0200;

// Button styles.
constexpr std::uint32_t BS_PUSHBUTTON = 0x0000;
constexpr std::uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr std::uint32_t BS_CHECKBOX = 0x0002;
constexpr std::uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr std::uint32_t BS_RADIOBUTTON = 0x0004;
constexpr std::uint32_t BS_GROUPBOX = 0x0007;
constexpr std::uint32_t BS_AUTORADIOBUTTON = 0x0009;
constexpr std::uint32_t BS_TYPEMASK = 0x000F;

// Edit styles.
constexpr std::uint32_t ES_LEFT = 0x0000;
constexpr std::uint32_t ES_CENTER = 0x0001;
constexpr std::uint32_t ES_RIGHT = 0x0002;
constexpr std::uint32_t ES_MULTILINE = 0x0004;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr std::uint32_t ES_READONLY = 0x0800;
constexpr std::uint32_t ES_WANTRETURN = 0x1000;
constexpr std::uint32_t ES_NUMBER = 0x2000;

// Button messages and states.
constexpr std::uint32_t BM_GETCHECK = 0x00F0;
constexpr std::uint32_t BM_SETCHECK = 0x00F1;
constexpr std::uint32_t BM_GETSTATE = 0x00F2;
constexpr std::uint32_t BM_SETSTATE = 0x00F3;
constexpr std::uint32_t BM_SETSTYLE = 0x00F4;
constexpr std::uint32_t BM_CLICK = 0x00F5;
constexpr unsigned BST_UNCHECKED = 0;
constexpr unsigned BST_CHECKED = 1;
constexpr unsigned BST_PUSHED = 4;
constexpr unsigned BST_FOCUS = 8;
// Notification codes in the high word of WM_COMMAND's wParam.
constexpr std::uint16_t BN_CLICKED = 0;

// Static messages.
constexpr std::uint32_t STM_SETICON = 0x0170;
constexpr std::uint32_t STM_GETICON = 0x0171;
constexpr std::uint32_t STM_SETIMAGE = 0x0172;
constexpr std::uint32_t STM_GETIMAGE = 0x0173;
constexpr Wparam IMAGE_BITMAP = 0;
constexpr Wparam IMAGE_ICON = 1;

// Edit messages and notifications.
constexpr std::uint32_t EM_GETSEL = 0x00B0;
constexpr std::uint32_t EM_SETSEL = 0x00B1;
constexpr std::uint32_t EM_SCROLL = 0x00B5;
constexpr std::uint32_t EM_LINESCROLL = 0x00B6;
constexpr std::uint32_t EM_SCROLLCARET = 0x00B7;
constexpr std::uint32_t EM_GETLINECOUNT = 0x00BA;
constexpr std::uint32_t EM_REPLACESEL = 0x00C2;
constexpr std::uint32_t EM_LIMITTEXT = 0x00C5;
constexpr std::uint32_t EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr std::uint32_t EM_SETREADONLY = 0x00CF;
constexpr std::uint32_t EM_GETLIMITTEXT = 0x00D5;
constexpr std::uint16_t EN_CHANGE = 0x0300;

// Progress bar messages.
constexpr std::uint32_t PBM_SETRANGE = WM_USER + 1;
constexpr std::uint32_t PBM_SETPOS = WM_USER + 2;
constexpr std::uint32_t PBM_DELTAPOS = WM_USER + 3;
constexpr std::uint32_t PBM_SETSTEP = WM_USER + 4;
constexpr std::uint32_t PBM_STEPIT = WM_USER + 5;
constexpr std::uint32_t PBM_SETRANGE32 = WM_USER + 6;
constexpr std::uint32_t PBM_GETRANGE = WM_USER + 7;
constexpr std::uint32_t PBM_GETPOS = WM_USER + 8;

// Registers the control classes (once); dialogs do it themselves. The progress bar's class
// is registered here too, so the common-controls initialisation is this call.
void InitCommonControls();

}  // namespace plat
