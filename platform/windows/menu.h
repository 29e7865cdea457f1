// Popup menus: tables of items written in each program, loaded from its resources and shown at
// a screen point. While a menu is open it holds the keyboard and the mouse: Up and Down move
// the highlight, Right and Left open and close submenus, Enter chooses, Esc closes, a letter
// chooses the item it is the mnemonic of; the mouse highlights what it is over, a click on an
// item chooses it and a left press anywhere else closes the menu and then reaches the window
// under it, as with no menu open (so a double click on a tray icon whose press opened the menu
// still gets there). The chosen command reaches the owner as WM_COMMAND; a menu closed without
// a choice sends nothing.
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/resources.h"
#include "platform/core/types.h"
#include "platform/windows/window.h"

namespace plat {

struct MenuObj;
using Hmenu = MenuObj*;

// Item flags.
constexpr std::uint32_t MF_STRING = 0x0000;
constexpr std::uint32_t MF_ENABLED = 0x0000;
constexpr std::uint32_t MF_GRAYED = 0x0001;
constexpr std::uint32_t MF_DISABLED = 0x0002;
constexpr std::uint32_t MF_POPUP = 0x0010;
constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
constexpr std::uint32_t MF_BYPOSITION = 0x0400;
constexpr std::uint32_t MF_SEPARATOR = 0x0800;

// TrackPopupMenu flags: the horizontal and vertical alignment of the menu at the point, which
// mouse button chooses, and whether the command is returned instead of sent.
constexpr std::uint32_t TPM_LEFTBUTTON = 0x0000;
constexpr std::uint32_t TPM_RIGHTBUTTON = 0x0002;
constexpr std::uint32_t TPM_LEFTALIGN = 0x0000;
constexpr std::uint32_t TPM_CENTERALIGN = 0x0004;
constexpr std::uint32_t TPM_RIGHTALIGN = 0x0008;
constexpr std::uint32_t TPM_TOPALIGN = 0x0000;
constexpr std::uint32_t TPM_VCENTERALIGN = 0x0010;
constexpr std::uint32_t TPM_BOTTOMALIGN = 0x0020;
constexpr std::uint32_t TPM_RETURNCMD = 0x0100;

// Error of TrackPopupMenu while another menu is open.
constexpr std::uint32_t ERROR_POPUP_ALREADY_ACTIVE = 1446;

// One line of a menu table. Text: "&" marks the next character as the mnemonic, drawn
// underlined ("&&" is a plain "&"); a tab starts a part shown right-aligned (a key name).
struct MenuItemTemplate {
    const char* text;                              // null for a separator
    int id;                                        // the command; 0 for separators and submenus
    std::uint32_t flags = MF_STRING;               // MF_GRAYED, MF_SEPARATOR, MF_POPUP
    std::span<const MenuItemTemplate> popup = {};  // the items of an MF_POPUP item's submenu
};

// A menu table. As a resource it is an RT_MENU entry whose data is a MenuTemplate, e.g.
//   constexpr MenuItemTemplate TrayItems[] = {{"&Open", 100}, {nullptr, 0, MF_SEPARATOR},
//                                             {"E&xit", 101}};
//   constexpr MenuItemTemplate TrayBar[] = {{"Tray", 0, MF_POPUP, TrayItems}};
//   constexpr MenuTemplate TrayMenu{TrayBar};
//   ResourceEntry{RT_MENU, 105, &TrayMenu, sizeof(TrayMenu)}
struct MenuTemplate {
    std::span<const MenuItemTemplate> items;
};

// LoadMenuIndirect() :
//  A new menu with the items of the table and their submenus (at most 8 levels deep). Returns
//  nullptr (ERROR_INVALID_PARAMETER) for a null table or one nested deeper.
Hmenu LoadMenuIndirect(const MenuTemplate* menuTemplate);

// LoadMenu() :
//  The menu of the RT_MENU resource `name`. Returns nullptr with ERROR_RESOURCE_NAME_NOT_FOUND
//  when the program has none, or ERROR_INVALID_PARAMETER when its data is no MenuTemplate.
Hmenu LoadMenu(Hinstance instance, ResName name);

// CreatePopupMenu() : a new empty menu.
Hmenu CreatePopupMenu();

// AppendMenu() :
//  Adds an item at the end: `flags` as in the tables; `idOrPopup` is the command, or for
//  MF_POPUP the submenu's handle (the menu then owns it). False for a destroyed menu.
bool AppendMenu(Hmenu menu, std::uint32_t flags, std::uintptr_t idOrPopup, const char* text);

// GetSubMenu() :
//  The submenu of the MF_POPUP item at `position` (from 0). It belongs to `menu`: it lives until
//  `menu` is destroyed. nullptr when there is no such item or it opens no submenu.
Hmenu GetSubMenu(Hmenu menu, int position);

// DestroyMenu() :
//  Destroys the menu and its submenus. False for no menu or one already destroyed. A menu being
//  shown stays on the screen until it closes.
bool DestroyMenu(Hmenu menu);

// TrackPopupMenu() :
//  Shows `menu` at screen point (x, y), placed by the TPM_ alignment flags and moved as little
//  as needed to lie wholly on the screen, and runs a modal loop (the thread's other messages
//  keep being dispatched) until an item is chosen or the menu is closed without a choice. A
//  chosen item's command is posted to `owner` as WM_COMMAND (wParam = the command, lParam = 0);
//  closing without a choice posts nothing. With TPM_RETURNCMD nothing is posted and the command
//  (0 when none) is returned.
//  Returns nonzero when the menu was shown; 0 with ERROR_INVALID_PARAMETER for no menu or an
//  empty one, or ERROR_POPUP_ALREADY_ACTIVE while another menu is open. When the run ends
//  (WM_QUIT) while it is open, the menu closes and the quit message is posted again.
//  The transcript gets {"event":"menu","action":"shown","items":[...]} for each menu shown
//  (items as written, "-" for a separator), then "chosen" with the "id", or "dismissed".
int TrackPopupMenu(Hmenu menu, std::uint32_t flags, int x, int y, int reserved, Hwnd owner,
                   const Rect* ignored);

// PopupMenuRect() :
//  Where a menu of width by height lands for the TPM_ alignment `flags` at (x, y) on a screen of
//  screenWidth by screenHeight: aligned, then moved back onto the screen (left and top edges win
//  when it is larger than the screen).
Rect PopupMenuRect(int width, int height, std::uint32_t flags, int x, int y, int screenWidth,
                   int screenHeight);

namespace detail {
// Adds the script command `menu ID` to the command table.
void RegisterMenuScriptCommands();
}  // namespace detail

}  // namespace plat
