// Popup menus: the menu objects, and TrackPopupMenu's windows and modal loop.
#include "platform/windows/menu.h"
#include "platform/core/text_units.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/script_table.h"
#include "platform/core/transcript.h"
#include "platform/drawing/detail.h"
#include "platform/drawing/gdi.h"
#include "platform/windows/detail.h"
#include "platform/windows/dialog.h"
#include "platform/windows/look.h"

namespace plat {

// A menu behind its handle: an Hmenu is simply the address of this object. Destroying a menu
// clears `alive` and the items but keeps the object, so Live can still read the flag through an
// old handle. Once a menu is in AllMenus, its fields are read and written with MenuMutex held.
struct MenuObj {
    struct Item {
        std::string text;
        int id = 0;
        std::uint32_t flags = 0;
        // Set for MF_POPUP items and null for others; destroying this menu destroys the submenu
        // with it.
        Hmenu popup = nullptr;
    };
    bool alive = true;
    std::vector<Item> items;
};

namespace {

// Depth counts from 1 at the top of a table, so FromTemplate gives up on reaching level 9.
constexpr int MaxDepth = 8;
constexpr const char* MenuClass = "PopupMenu";

// ---- menu objects

std::mutex& MenuMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// Every menu ever made: objects stay until the process ends, so a stale handle never points to
// freed memory.
std::vector<MenuObj*>& AllMenus() {
    static auto& menus = *new std::vector<MenuObj*>;  // outlives every thread
    return menus;
}

// Caller holds MenuMutex.
bool Live(Hmenu menu) {
    if (menu == nullptr) return false;
    // The handle is looked up by address before anything is read through it, so a pointer that was
    // never a menu gives false without being followed.
    auto& all = AllMenus();
    return std::find(all.begin(), all.end(), menu) != all.end() && menu->alive;
}

Hmenu NewMenu() {
    auto* menu = new MenuObj;
    std::lock_guard lock(MenuMutex());
    AllMenus().push_back(menu);
    return menu;
}

// Builds one level of the table and calls itself for each submenu. A null from any depth travels
// up, and each level on the way destroys what it had built. The lock is held only around the push,
// because NewMenu, DestroyMenu and the nested call lock the same non-recursive mutex.
Hmenu FromTemplate(std::span<const MenuItemTemplate> items, int depth) {
    if (depth > MaxDepth) return nullptr;
    Hmenu menu = NewMenu();
    for (const MenuItemTemplate& t : items) {
        MenuObj::Item item;
        item.text = t.text != nullptr ? t.text : "";
        item.id = t.id;
        // A null text makes the item a separator even when the table leaves the flag out.
        item.flags = t.flags | (t.text == nullptr ? MF_SEPARATOR : 0);
        if ((item.flags & MF_POPUP) != 0) {
            item.popup = FromTemplate(t.popup, depth + 1);
            if (item.popup == nullptr) {
                // This also destroys the submenus that earlier items of this level already hold;
                // the failing item was not added yet.
                DestroyMenu(menu);
                return nullptr;
            }
        }
        std::lock_guard lock(MenuMutex());
        menu->items.push_back(item);
    }
    return menu;
}

// Caller holds MenuMutex.
void DestroyLocked(Hmenu menu) {
    // Cleared before the walk, so a chain of submenus that leads back here finds this menu dead
    // and the recursion ends. The same test below skips submenus that were destroyed on their own.
    menu->alive = false;
    for (MenuObj::Item& item : menu->items) {
        if (item.popup != nullptr && item.popup->alive) DestroyLocked(item.popup);
    }
    menu->items.clear();
}

// ---- the look

constexpr int Border = 3;      // raised edge (two lines) and one line of face
// OpenLevel adds these margins into the window's width and PaintItem places text by them, so both
// must go on using the same constants.
constexpr int TextLeft = 14;   // room left of the text, from inside the border
// The arrow starts 9 pixels from the item's right edge and is 4 wide, so it fits in this margin
// without touching the text.
constexpr int TextRight = 14;  // room right of the text (the submenu arrow)
constexpr int KeyGap = 12;     // between the text and its right-aligned part
constexpr int SeparatorHeight = 8;

// One item as shown: its text split at the tab, the mnemonic found, its place in the window.
struct ItemView {
    std::string raw;
    std::string label;    // without the "&" marks
    std::string keyText;  // the right-aligned part after a tab
    int underline = -1;   // byte offset in label of the mnemonic character
    char mnemonic = 0;    // lower-case ASCII letter or digit; 0 when none
    int id = 0;
    std::uint32_t flags = 0;
    Hmenu popup = nullptr;
    Rect rect;  // client coordinates
    bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
    // Either flag turns the item off, and PaintItem greys it in both cases.
    bool Enabled() const { return (flags & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool Selectable() const { return !Separator() && Enabled(); }
    bool Popup() const { return (flags & MF_POPUP) != 0; }
};

// Copies the text byte by byte into the label, and after the first tab into keyText.
// "E&xit\tAlt+F4" gives the label "Exit", underline 1, mnemonic 'x' and keyText "Alt+F4". "&&"
// leaves one "&". `view` must be fresh, since keyText is appended to and an underline already set
// is kept.
void SplitText(const std::string& raw, ItemView* view) {
    std::string label;
    std::string* out = &label;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\t' && out == &label) {
            out = &view->keyText;
            continue;
        }
        if (c == '&' && i + 1 < raw.size()) {
            char next = raw[++i];
            // Only the first mark in the label counts; later ones, and those after the tab, are
            // dropped and their character kept.
            if (next != '&' && out == &label && view->underline < 0) {
                // Taken before the character is appended, so it is the offset where that character
                // will start.
                view->underline = static_cast<int>(label.size());
                auto u = static_cast<unsigned char>(next);
                // A character outside ASCII is still underlined but gets no mnemonic, because
                // HandleKey matches only A to Z and 0 to 9. Its remaining UTF-8 bytes are copied
                // by the next rounds of the loop.
                if (u < 0x80 && std::isalnum(u))
                    view->mnemonic = static_cast<char>(std::tolower(u));
            }
            *out += next;
            continue;
        }
        if (c == '&') continue;  // a lone "&" at the end
        *out += c;
    }
    view->label = label;
}

int TextWidth(Hdc dc, const std::string& text) {
    int width = 0;
    int height = 0;
    // Empty text and a failed measurement both count as no width, so callers can add the result
    // without checking it.
    if (text.empty() || !GetTextExtent(dc, text, &width, &height)) return 0;
    return width;
}

int TextHeight(Hdc dc) {
    int width = 0;
    int height = 0;
    // The fallback keeps row heights positive when the font can't be measured; it equals the
    // default of Level::textHeight.
    if (!GetTextExtent(dc, "Ag", &width, &height) || height <= 0) return 13;
    return height;
}

// A menu's edge, two lines deep: face and light above and left, dark and shadow below and
// right.
void MenuEdge(Hdc dc, const Rect& r) {
    // Unlike look::Raised, the face colour is outermost here and the highlight lies inside it.
    look::Frame(dc, r, look::Face, look::DarkShadow);
    look::Frame(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, look::Highlight,
                look::Shadow);
}

// ---- open menus

struct MenuLoop;

// One open menu window: the top menu or a submenu.
struct Level {
    // The window's user data points at this object, and OpenSubmenu holds pointers to it while the
    // vector grows. MenuLoop therefore keeps levels by unique_ptr, which leaves their addresses
    // fixed.
    MenuLoop* loop = nullptr;
    Hwnd window = nullptr;
    Rect rect;  // screen
    std::vector<ItemView> items;
    // An index into `items`, or -1 for none. The mouse can put it on a disabled item, so code that
    // acts on it checks the item first.
    int hot = -1;  // highlighted item
    int textHeight = 13;
};

// The state of one TrackPopupMenu call, living on that call's stack. `levels` runs from the top
// menu to the deepest submenu. Changes to the list are made under MenuMutex because MenuCommand
// walks it through openMenu.
struct MenuLoop {
    std::uint32_t flags = 0;
    Hwnd owner = nullptr;
    std::vector<std::unique_ptr<Level>> levels;
    // Atomic because MenuCommand reads it under MenuMutex while the loop's own code sets it
    // without the lock.
    std::atomic<bool> done{false};
    // The chosen command; 0 means no choice, so choosing an item whose id is 0 ends as a
    // dismissal.
    int chosen = 0;
    // A left press outside every level closes the menu, then reaches the window under it.
    bool replay = false;
    detail::MouseKind replayKind = detail::MouseKind::LeftDown;
    int replayX = 0;
    int replayY = 0;
};

// The menu open in the process, for the script command; guarded by MenuMutex.
MenuLoop* openMenu = nullptr;

void PaintItem(Hdc dc, const Level& level, int index) {
    const ItemView& item = level.items[index];
    const Rect& r = item.rect;
    if (item.Separator()) {
        look::Fill(dc, r, look::Face);
        // The etched line is two pixels high: in a separator of 8 rows it takes rows 3 and 4,
        // leaving three above and three below.
        look::EtchedLine(dc, r.left + 1, r.right - 1, r.top + SeparatorHeight / 2 - 1);
        return;
    }
    const bool hot = index == level.hot;
    look::Fill(dc, r, hot ? look::Selection : look::Face);
    // Centres the text in the row: with a text height of 13 the row is 19 high and the text starts
    // 3 pixels down.
    const int textY = r.top + (r.Height() - level.textHeight) / 2;
    const int textX = r.left + TextLeft;
    SetBkMode(dc, TRANSPARENT);
    // Grey text is etched: a light copy one pixel down and right, unless highlighted.
    auto drawText = [&](int dx, int dy, ColorRef color) {
        SetTextColor(dc, color);
        ExtTextOut(dc, textX + dx, textY + dy, 0, nullptr, item.label);
        if (!item.keyText.empty()) {
            // The key name is measured at each paint so that it ends at the right margin, whatever
            // its length.
            int keyX = r.right - TextRight - TextWidth(dc, item.keyText);
            ExtTextOut(dc, keyX + dx, textY + dy, 0, nullptr, item.keyText);
        }
        if (item.underline >= 0) {
            // The underline starts after the measured width of the text before the mnemonic. Its
            // own width comes from the whole UTF-8 character, since cutting inside one would
            // measure a broken string.
            int left = textX + dx + TextWidth(dc, item.label.substr(0, item.underline));
            int w = TextWidth(
                dc, item.label.substr(item.underline, Utf8CharLength(item.label, item.underline)));
            int y = textY + dy + level.textHeight - 1;
            // One pixel shorter than the character, but at least one pixel, so a narrow letter
            // still shows its mark.
            look::Fill(dc, {left, y, left + std::max(w - 1, 1), y + 1}, color);
        }
    };
    if (!item.Enabled()) {
        // The light copy must come first, because the grey text is drawn over it.
        if (!hot) drawText(1, 1, look::Highlight);
        drawText(0, 0, look::Shadow);
    } else {
        drawText(0, 0, hot ? look::SelectionText : look::Text);
    }
    if (item.Popup()) {
        // A small arrow pointing right.
        ColorRef color = !item.Enabled() ? look::Shadow : hot ? look::SelectionText : look::Text;
        int cx = r.right - TextRight / 2 - 2;
        int cy = r.top + r.Height() / 2;
        // Four columns, each centred on cy, with heights of 7, 5, 3 and 1 pixels, make a triangle
        // that points right.
        for (int i = 0; i < 4; ++i)
            look::Fill(dc, {cx + i, cy - 3 + i, cx + i + 1, cy + 4 - i}, color);
    }
}

void PaintLevel(Hwnd hwnd, const Level& level) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    // The popup window has no frame of its own, so the client area is the whole of the level's
    // rectangle moved to the origin.
    Rect client{0, 0, level.rect.Width(), level.rect.Height()};
    look::Fill(dc, client, look::Face);
    MenuEdge(dc, client);
    for (int i = 0; i < static_cast<int>(level.items.size()); ++i)
        PaintItem(dc, level, i);
    EndPaint(hwnd, &ps);
}

void Repaint(Level* level) {
    // No erase is asked for, since PaintLevel fills the whole client area. UpdateWindow then
    // paints at once, so the highlight follows the key or the mouse without waiting for the loop
    // to reach WM_PAINT.
    InvalidateRect(level->window, nullptr, false);
    UpdateWindow(level->window);
}

Lresult MenuWindowProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    // Null until OpenLevel attaches the level, and again once CloseLevelsFrom detaches it, so
    // messages sent during creation and destruction must do without it.
    auto* level = static_cast<Level*>(GetWindowUserData(hwnd));
    switch (msg) {
        case WM_PAINT:
            if (level != nullptr) {
                PaintLevel(hwnd, *level);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            // Reports the background as erased; PaintLevel covers all of it, and a separate erase
            // would only flicker.
            return 1;
        case WM_CLOSE:
            // The menu closes; its loop destroys the window.
            if (level != nullptr) level->loop->done = true;
            return 0;
        default:
            break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterMenuClass() {
    // The class is registered once for the process, however many menus are opened and from
    // whichever thread.
    static std::once_flag once;
    std::call_once(once, [] {
        WndClass wc;
        wc.style = CS_DBLCLKS;  // a double click that closes the menu goes on as one
        wc.wndProc = MenuWindowProc;
        wc.className = MenuClass;
        RegisterClass(wc);
        detail::ExemptFromClassLock(MenuClass);
    });
}

void RecordShown(const Level& level) {
    std::vector<std::string> items;
    for (const ItemView& item : level.items)
        items.push_back(item.Separator() ? "-" : item.raw);
    RecordEvent("menu", {{"action", std::string("shown")}, {"items", items}});
}

// Opens `menu` as a new level, its top-left corner at screen point (x, y) after alignment.
bool OpenLevel(MenuLoop* loop, Hmenu menu, std::uint32_t flags, int x, int y, const Rect* parent) {
    // Copies the menu's items into views, measures them, lays out the rows, places the window and
    // shows it. The level joins loop->levels only when its window exists, so on failure the list
    // is unchanged and the unique_ptr frees the level. With a `parent`, `x` and `flags` are not
    // used and `y` is the screen top of the parent's item.
    auto level = std::make_unique<Level>();
    level->loop = loop;
    {
        // The items are copied under the lock, so destroying or extending the menu later doesn't
        // change what is on the screen. The lock ends with this block because it is needed again
        // further down.
        std::lock_guard lock(MenuMutex());
        if (!Live(menu)) return false;
        for (const MenuObj::Item& item : menu->items) {
            ItemView view;
            view.raw = item.text;
            view.id = item.id;
            view.flags = item.flags;
            view.popup = item.popup;
            // A separator keeps an empty label, so any text it has adds nothing to the width.
            if (!view.Separator()) SplitText(item.text, &view);
            level->items.push_back(view);
        }
    }
    if (level->items.empty()) return false;
    Hdc screen = GetDC(nullptr);
    level->textHeight = TextHeight(screen);
    const int itemHeight = level->textHeight + 6;
    int textWidth = 0;
    int keyWidth = 0;
    for (const ItemView& item : level->items) {
        // Labels and key names are measured as two columns, so the widest of each decides the
        // width even when they belong to different items.
        textWidth = std::max(textWidth, TextWidth(screen, item.label));
        keyWidth = std::max(keyWidth, TextWidth(screen, item.keyText));
    }
    ReleaseDC(nullptr, screen);
    // With a label of 60 pixels and a key name of 40 the width is 6 + 14 + 60 + 12 + 40 + 14 =
    // 146. Without key names the gap goes too, leaving 94.
    const int width =
        2 * Border + TextLeft + textWidth + (keyWidth > 0 ? KeyGap + keyWidth : 0) + TextRight;
    int top = Border;
    for (ItemView& item : level->items) {
        int h = item.Separator() ? SeparatorHeight : itemHeight;
        // Rows are stacked without gaps, from inside the left border to inside the right one, in
        // client coordinates. HitTest, PaintItem and MenuCommand all rely on these rectangles.
        item.rect = Rect{Border, top, width - Border, top + h};
        top += h;
    }
    const int height = top + Border;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (parent == nullptr) {
        level->rect = PopupMenuRect(width, height, flags, x, y, screenWidth, screenHeight);
    } else {
        // A submenu opens to the right of its item, or to the left when there is no room.
        int left = parent->right - Border;
        if (left + width > screenWidth) left = parent->left - width + Border;
        // Moving up by the border puts the submenu's first row level with the item that opened it.
        // PopupMenuRect may still shift it to stay on the screen.
        level->rect = PopupMenuRect(width, height, TPM_LEFTALIGN | TPM_TOPALIGN, left, y - Border,
                                    screenWidth, screenHeight);
    }
    const Rect& r = level->rect;
    level->window = CreateWindowEx(0, MenuClass, "", WS_POPUP, r.left, r.top, r.Width(), r.Height(),
                                   nullptr, 0, nullptr, nullptr);
    if (level->window == nullptr) return false;
    // The window is created hidden and gets its level before it is shown, so the first WM_PAINT
    // has something to draw.
    SetWindowUserData(level->window, level.get());
    // Shown on top without being activated.
    SetWindowPos(level->window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Taken before the move below empties `level`.
    Level* shown = level.get();
    {
        std::lock_guard lock(MenuMutex());
        loop->levels.push_back(std::move(level));
    }
    UpdateWindow(shown->window);
    RecordShown(*shown);
    return true;
}

void CloseLevelsFrom(MenuLoop* loop, std::size_t first) {
    // Closes from the deepest level down to `first`, so a submenu goes before its parent; 0 closes
    // them all, and a `first` at or past the end does nothing.
    while (loop->levels.size() > first) {
        std::unique_ptr<Level> level;
        {
            // Taking the level off the list under the lock means MenuCommand sees it whole or not
            // at all. The window is destroyed after the lock is released, so that messages sent by
            // its destruction don't run with the mutex held.
            std::lock_guard lock(MenuMutex());
            level = std::move(loop->levels.back());
            loop->levels.pop_back();
        }
        // Detached first, so that a message arriving while the window is destroyed doesn't paint
        // or close through this level.
        SetWindowUserData(level->window, nullptr);
        DestroyWindow(level->window);
    }
}

// Opens the submenu of the highlighted item of level `index` (closing deeper ones first).
void OpenSubmenu(MenuLoop* loop, std::size_t index, bool highlightFirst) {
    CloseLevelsFrom(loop, index + 1);
    Level* level = loop->levels[index].get();
    if (level->hot < 0) return;
    const ItemView& item = level->items[level->hot];
    // A disabled item can be highlighted by the mouse, but its submenu stays shut.
    if (!item.Popup() || !item.Enabled() || item.popup == nullptr) return;
    int itemTop = level->rect.top + item.rect.top;
    if (!OpenLevel(loop, item.popup, 0, 0, itemTop, &level->rect)) return;
    // The keyboard starts on the first selectable item; with the mouse nothing is highlighted
    // until the pointer reaches the submenu.
    if (highlightFirst) {
        Level* sub = loop->levels.back().get();
        for (int i = 0; i < static_cast<int>(sub->items.size()); ++i) {
            if (sub->items[i].Selectable()) {
                sub->hot = i;
                Repaint(sub);
                break;
            }
        }
    }
}

void SetHot(Level* level, int hot) {
    // Mouse moves within one item come here often; an unchanged highlight costs no repaint.
    if (level->hot == hot) return;
    level->hot = hot;
    Repaint(level);
}

// Only records the choice. TrackPopupMenu sees `done` after the current message, closes the
// windows and then reports the command.
void Choose(MenuLoop* loop, const ItemView& item) {
    loop->chosen = item.id;
    loop->done = true;
}

// The deepest level and the item under a screen point; false when it is over no menu.
bool HitTest(const MenuLoop* loop, int x, int y, std::size_t* levelIndex, int* item) {
    // Deepest first, because a submenu overlaps its parent and lies above it.
    for (std::size_t i = loop->levels.size(); i-- > 0;) {
        const Level& level = *loop->levels[i];
        if (x < level.rect.left || x >= level.rect.right || y < level.rect.top ||
            y >= level.rect.bottom) {
            continue;
        }
        *levelIndex = i;
        *item = -1;
        // Item rectangles are relative to the window. A point on the border matches none of them
        // and leaves *item at -1, yet still counts as inside the menu.
        int cx = x - level.rect.left;
        int cy = y - level.rect.top;
        for (int k = 0; k < static_cast<int>(level.items.size()); ++k) {
            const Rect& r = level.items[k].rect;
            if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) *item = k;
        }
        return true;
    }
    return false;
}

void HandleMouse(MenuLoop* loop, const Msg& msg) {
    Rect origin;
    if (!GetWindowRect(msg.hwnd, &origin)) return;
    // The position is relative to the window that got the message, which with the capture set may
    // be far from the pointer. The halves are read as signed: 0xFFFB is -5, five pixels left of or
    // above the window. Adding the window's origin gives a screen point that can be tested against
    // every level.
    int x =
        origin.left + static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(msg.lParam)));
    int y = origin.top + static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(msg.lParam)));
    const bool right = msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONUP;
    const bool press = msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                       msg.message == WM_RBUTTONDOWN;
    const bool release = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP;
    std::size_t index = 0;
    int item = -1;
    if (!HitTest(loop, x, y, &index, &item)) {
        // A press anywhere else closes the menu and goes on where it was made, so a second
        // press (or the double click) on what opened the menu gets there.
        if (press) {
            loop->done = true;
            // Only a left press is replayed; a right press outside just closes the menu.
            if (!right) {
                loop->replay = true;
                loop->replayKind = msg.message == WM_LBUTTONDBLCLK ? detail::MouseKind::LeftDouble
                                                                   : detail::MouseKind::LeftDown;
                loop->replayX = x;
                loop->replayY = y;
            }
        }
        // Moves and releases outside are ignored, so letting go of the button whose press opened
        // the menu doesn't close it.
        return;
    }
    Level* level = loop->levels[index].get();
    if (item < 0 || level->items[item].Separator()) {
        // Only the deepest level loses its highlight here. A level with an open submenu keeps it,
        // to show which item the submenu belongs to.
        if (index + 1 == loop->levels.size()) SetHot(level, -1);
        return;
    }
    const ItemView& view = level->items[item];
    // Done only on entering another item, so moving about within an item leaves its open submenu
    // alone. Levels below belong to the old item and go first; `level` and `view` stay valid
    // because this level isn't closed.
    if (level->hot != item) {
        CloseLevelsFrom(loop, index + 1);
        SetHot(level, item);
        if (view.Popup()) OpenSubmenu(loop, index, false);
    }
    const bool buttonChooses = !right || (loop->flags & TPM_RIGHTBUTTON) != 0;
    // The release chooses, not the press, so the button can go down on one item and up on another.
    // Clicking a submenu's item or a disabled one leaves the menu open.
    if (release && buttonChooses && view.Selectable() && !view.Popup()) Choose(loop, view);
}

// Walks round the items from `from` in direction `step` (1 or -1) and returns the first selectable
// one. Each item is tried at most once, `from` itself last, so a menu with nothing to select gives
// -1.
int NextSelectable(const Level& level, int from, int step) {
    const int count = static_cast<int>(level.items.size());
    int i = from;
    for (int tries = 0; tries < count; ++tries) {
        // From no highlight, Down starts at 0 and Up at the last item. Otherwise it wraps: with 4
        // items, Up from 0 gives (0 - 1 + 4) % 4 = 3. Adding `count` keeps the remainder from
        // going negative.
        i = i < 0 ? (step > 0 ? 0 : count - 1) : (i + step + count) % count;
        if (level.items[i].Selectable()) return i;
    }
    return -1;
}

// What Enter and a unique mnemonic do. `item` must be selectable, as both callers check.
void Activate(MenuLoop* loop, std::size_t index, int item) {
    Level* level = loop->levels[index].get();
    SetHot(level, item);
    if (level->items[item].Popup()) {
        OpenSubmenu(loop, index, true);
    } else {
        Choose(loop, level->items[item]);
    }
}

void HandleKey(MenuLoop* loop, int vk) {
    // Keys go to the deepest level. There is at least one while the loop runs, because Left and
    // Esc close a level only when another lies above it.
    const std::size_t index = loop->levels.size() - 1;
    Level* level = loop->levels[index].get();
    switch (vk) {
        case VK_UP:
        case VK_DOWN: {
            int next = NextSelectable(*level, level->hot, vk == VK_DOWN ? 1 : -1);
            if (next >= 0) SetHot(level, next);
            return;
        }
        case VK_RIGHT:
            if (level->hot >= 0 && level->items[level->hot].Popup() &&
                level->items[level->hot].Enabled()) {
                OpenSubmenu(loop, index, true);
            }
            return;
        case VK_LEFT:
            // `level` is gone after this call, so nothing below may use it.
            if (index > 0) CloseLevelsFrom(loop, index);
            return;
        case VK_ESCAPE:
            if (index > 0) {
                // Esc steps back one level at a time and ends the menu only at the top one.
                CloseLevelsFrom(loop, index);
            } else {
                loop->done = true;
            }
            return;
        case VK_RETURN:
            if (level->hot >= 0 && level->items[level->hot].Selectable()) {
                Activate(loop, index, level->hot);
            } else {
                // Enter with nothing highlighted, or on a disabled item, closes the menu without a
                // choice.
                loop->done = true;
            }
            return;
        default:
            break;
    }
    // Letters and digits only: other key codes (F4, the number pad) fall on lower-case letters.
    if (!(vk >= 'A' && vk <= 'Z') && !(vk >= '0' && vk <= '9')) return;
    // Key codes of letters are upper-case while mnemonics are stored in lower case; digits pass
    // unchanged.
    const char letter = static_cast<char>(std::tolower(vk));
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(level->items.size()); ++i) {
        if (level->items[i].Selectable() && level->items[i].mnemonic == letter)
            matches.push_back(i);
    }
    if (matches.size() == 1) {
        Activate(loop, index, matches.front());
    } else if (!matches.empty()) {
        // Several items share the letter: each press moves to the next of them.
        auto after = std::upper_bound(matches.begin(), matches.end(), level->hot);
        SetHot(level, after != matches.end() ? *after : matches.front());
    }
}

bool IsMouseMessage(std::uint32_t message) {
    return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN || message == WM_RBUTTONUP;
}

// All three are kept from other windows while a menu is open, though only WM_KEYDOWN has an
// effect.
bool IsKeyMessage(std::uint32_t message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR;
}

bool IsLevelWindow(const MenuLoop* loop, Hwnd hwnd) {
    for (const auto& level : loop->levels) {
        if (level->window == hwnd) return true;
    }
    return false;
}

// ---- the script command

bool MenuCommand(const std::vector<std::string>& words, const std::string&, std::string* error) {
    // Stays -1 for anything but a whole decimal number: "12x" stops after two characters, and
    // stoll throws on text without digits or on overflow.
    long long id = -1;
    if (words.size() == 1) {
        try {
            std::size_t used = 0;
            id = std::stoll(words[0], &used, 10);
            if (used != words[0].size()) id = -1;
        } catch (...) {
            id = -1;
        }
    }
    if (words.size() != 1 || id < 0 || id > 65535) {
        *error = "menu takes the command number of an item of the open menu";
        return false;
    }
    Hwnd window = nullptr;
    Lparam where = 0;
    {
        // Held during the search so that no level can leave the list and be freed while it is
        // read. A menu that is already closing counts as not open.
        std::lock_guard lock(MenuMutex());
        if (openMenu == nullptr || openMenu->done) {
            *error = "menu " + words[0] + ": no menu is open";
            return false;
        }
        // Searches the levels on the screen, deepest first, and takes the first match. An item in
        // a submenu that hasn't been opened isn't found.
        for (std::size_t i = openMenu->levels.size(); i-- > 0 && window == nullptr;) {
            const Level& level = *openMenu->levels[i];
            for (const ItemView& item : level.items) {
                if (!item.Selectable() || item.Popup() || item.id != id) continue;
                window = level.window;
                // Aims at the item's middle in client coordinates, as a mouse message carries
                // them: x in the low 16 bits and y in the high ones. An item from (3, 3) to (91,
                // 22) gives x 47 and y 12.
                int x = (item.rect.left + item.rect.right) / 2;
                int y = (item.rect.top + item.rect.bottom) / 2;
                where = static_cast<Lparam>((y & 0xFFFF) << 16 | (x & 0xFFFF));
                break;
            }
        }
    }
    if (window == nullptr) {
        *error = "menu " + words[0] + ": the open menu has no enabled item " + words[0];
        return false;
    }
    // What a click on the item gives.
    PostMessage(window, WM_MOUSEMOVE, 0, where);
    // Posted after the lock is released. The menu's own loop takes them up through HandleMouse,
    // where the move highlights the item and the release chooses it.
    PostMessage(window, WM_LBUTTONDOWN, 0, where);
    PostMessage(window, WM_LBUTTONUP, 0, where);
    return true;
}

}  // namespace

Hmenu LoadMenuIndirect(const MenuTemplate* menuTemplate) {
    if (menuTemplate == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Hmenu menu = FromTemplate(menuTemplate->items, 1);
    if (menu == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
    return menu;
}

Hmenu LoadMenu(Hinstance instance, ResName name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_MENU);
    if (entry == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The entry holds an untyped pointer, so an exact match in size is what marks the data as a
    // MenuTemplate.
    if (entry->data == nullptr || entry->size != sizeof(MenuTemplate)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadMenuIndirect(static_cast<const MenuTemplate*>(entry->data));
}

Hmenu CreatePopupMenu() {
    return NewMenu();
}

bool AppendMenu(Hmenu menu, std::uint32_t flags, std::uintptr_t idOrPopup, const char* text) {
    std::lock_guard lock(MenuMutex());
    if (!Live(menu)) return false;
    MenuObj::Item item;
    item.flags = flags | (text == nullptr ? MF_SEPARATOR : 0);
    item.text = text != nullptr ? text : "";
    if ((flags & MF_POPUP) != 0) {
        auto* popup = reinterpret_cast<Hmenu>(idOrPopup);
        // A menu can't be its own submenu. Both handles are checked under the same lock as the
        // push, so neither can be destroyed in between.
        if (!Live(popup) || popup == menu) return false;
        item.popup = popup;
    } else {
        // Commands have 16 bits: 70000 would be stored as 4464.
        item.id = static_cast<int>(idOrPopup & 0xFFFF);
    }
    menu->items.push_back(item);
    return true;
}

Hmenu GetSubMenu(Hmenu menu, int position) {
    std::lock_guard lock(MenuMutex());
    if (!Live(menu) || position < 0 || position >= static_cast<int>(menu->items.size())) {
        return nullptr;
    }
    Hmenu popup = menu->items[position].popup;
    // An ordinary item has a null popup, for which Live is false, as it is for a submenu destroyed
    // on its own.
    return Live(popup) ? popup : nullptr;
}

bool DestroyMenu(Hmenu menu) {
    std::lock_guard lock(MenuMutex());
    if (!Live(menu)) return false;
    DestroyLocked(menu);
    return true;
}

Rect PopupMenuRect(int width, int height, std::uint32_t flags, int x, int y, int screenWidth,
                   int screenHeight) {
    // With both flags set, right alignment wins over centring, and below bottom alignment wins
    // likewise.
    int left = (flags & TPM_RIGHTALIGN) != 0    ? x - width
               : (flags & TPM_CENTERALIGN) != 0 ? x - width / 2
                                                : x;
    int top = (flags & TPM_BOTTOMALIGN) != 0    ? y - height
              : (flags & TPM_VCENTERALIGN) != 0 ? y - height / 2
                                                : y;
    // A menu 100 wide placed at 600 on a screen of 640 moves to 540. Taking the maximum with 0
    // last is what keeps the left edge visible when the menu is wider than the screen.
    left = std::max(0, std::min(left, screenWidth - width));
    top = std::max(0, std::min(top, screenHeight - height));
    return Rect{left, top, left + width, top + height};
}

int TrackPopupMenu(Hmenu menu, std::uint32_t flags, int x, int y, int, Hwnd owner, const Rect*) {
    {
        std::lock_guard lock(MenuMutex());
        if (!Live(menu) || menu->items.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        if (openMenu != nullptr) {
            SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
            return 0;
        }
    }
    RegisterMenuClass();
    MenuLoop loop;
    loop.flags = flags;
    loop.owner = owner;
    {
        std::lock_guard lock(MenuMutex());
        // Checked again because the lock was free while the class was registered, and another
        // thread may have opened a menu meanwhile. Test and assignment share one lock, so only one
        // caller gets through.
        if (openMenu != nullptr) {
            SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
            return 0;
        }
        // `loop` is a local, so every way out from here on must clear openMenu before returning.
        openMenu = &loop;
    }
    // Called with the lock free, since OpenLevel takes it itself.
    if (!OpenLevel(&loop, menu, flags, x, y, nullptr)) {
        std::lock_guard lock(MenuMutex());
        openMenu = nullptr;
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The menu holds the keyboard and the mouse while it is open.
    Hwnd top = loop.levels.front()->window;
    Hwnd previousFocus = GetFocus();
    SetFocus(top);
    Hwnd previousCapture = SetCapture(top);
    bool quit = false;
    int quitCode = 0;
    while (!loop.done) {
        Msg msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message has been taken from the queue; its code is kept and posted again
            // below, so that the caller's own loop ends too.
            quit = true;
            quitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (IsKeyMessage(msg.message)) {
            if (msg.message == WM_KEYDOWN) HandleKey(&loop, static_cast<int>(msg.wParam));
            continue;
        }
        if (IsMouseMessage(msg.message)) {
            HandleMouse(&loop, msg);
            continue;
        }
        // A posted WM_CLOSE is caught here; one sent directly reaches MenuWindowProc, which sets
        // the same flag.
        if (msg.message == WM_CLOSE && IsLevelWindow(&loop, msg.hwnd)) {
            loop.done = true;
            continue;
        }
        DispatchMessage(&msg);
        // A dispatched message may have destroyed the owner, and a menu without its owner has
        // nobody to report to.
        if (owner != nullptr && !IsWindow(owner)) loop.done = true;
    }
    CloseLevelsFrom(&loop, 0);
    {
        std::lock_guard lock(MenuMutex());
        openMenu = nullptr;
    }
    // The capture is given back only if the menu still has it or nobody does. If a message
    // dispatched meanwhile gave it to another window, that window keeps it; the focus is treated
    // the same way.
    if (GetCapture() == nullptr || GetCapture() == top) {
        if (previousCapture != nullptr) {
            SetCapture(previousCapture);
        } else {
            ReleaseCapture();
        }
    }
    if (GetFocus() == nullptr || GetFocus() == top) {
        // The window that had the focus may have been destroyed while the menu was open.
        SetFocus(previousFocus != nullptr && IsWindow(previousFocus) ? previousFocus : nullptr);
    }
    if (loop.chosen != 0) {
        RecordEvent("menu", {{"action", std::string("chosen")},
                             {"id", static_cast<std::int64_t>(loop.chosen)}});
    } else {
        RecordEvent("menu", {{"action", std::string("dismissed")}});
    }
    if (quit) PostQuitMessage(quitCode);
    // Comes after the menu's windows are gone, the capture is restored and openMenu is cleared.
    // The press then finds the window underneath, and may itself open a menu without being
    // refused.
    if (loop.replay && !quit) detail::MouseEvent(loop.replayKind, loop.replayX, loop.replayY);
    if ((flags & TPM_RETURNCMD) != 0) return loop.chosen;
    if (loop.chosen != 0 && owner != nullptr) {
        PostMessage(owner, WM_COMMAND, static_cast<Wparam>(loop.chosen), 0);
    }
    // Dismissal returns 1 as well; only TPM_RETURNCMD lets the caller tell it from a choice by the
    // result.
    return 1;
}

namespace detail {

void RegisterMenuScriptCommands() {
    RegisterScriptCommand("menu", "menu ID", "choose item ID of the open popup menu", MenuCommand);
}

}  // namespace detail
}  // namespace plat
