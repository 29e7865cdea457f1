// The handheld's taskbar along the bottom of the screen: a Start button (for the look) and the
// notification area with the programs' tray icons.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/script_table.h"
#include "platform/core/text_units.h"
#include "platform/core/transcript.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/shell/detail.h"
#include "platform/shell/shell_windows.h"
#include "platform/shell/tray.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"
#include "platform/windows/window.h"

namespace plat {

namespace {

using namespace shell;

constexpr const char* TaskbarClass = "HHTaskBar";
constexpr int IconSize = 16;
// Slots are laid edge to edge, so this width also sets how far the tray box grows per icon.
constexpr int SlotWidth = 20;  // an icon and the room beside it
constexpr int ButtonTop = 4;
constexpr int ButtonBottom = TaskbarHeight - 3;
const Rect StartButton{2, ButtonTop, 54, ButtonBottom};

// One entry of the notification area, identified by window and id together. It owns `picture`: the
// bitmap is deleted when Apply replaces it, when NIM_DELETE removes the entry and when the taskbar
// is destroyed.
struct TrayIcon {
    Hwnd hwnd = nullptr;
    std::uint32_t id = 0;
    std::uint32_t callbackMessage = 0;  // 0: none
    bool hasTip = false;
    std::string tip;
    Hbitmap picture = nullptr;  // 16 by 16, its transparent pixels in the face colour
};

// Set and cleared on the shell thread but read from others, hence atomic. Null means there is no
// taskbar and makes Shell_NotifyIcon and TrayCommand fail.
std::atomic<Hwnd> taskbarWindow{nullptr};

std::mutex& TrayMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// The icons in the order they were added; guarded by TrayMutex.
std::vector<TrayIcon>& Icons() {
    static auto& icons = *new std::vector<TrayIcon>;  // outlives every thread
    return icons;
}

// The icon's picture at 16 by 16 (nearest pixel), or nullptr when the icon cannot be read. An
// icon is an 8-bit packed bitmap, top row first, index 0 transparent.
Hbitmap IconPicture(Hicon icon) {
    if (icon == nullptr || icon->kind != GdiObj::Kind::Icon || icon->iconData == nullptr ||
        icon->iconSize < sizeof(BitmapInfoHeader)) {
        return nullptr;
    }
    BitmapInfoHeader h;
    std::memcpy(&h, icon->iconData, sizeof(h));
    const int width = h.width;
    const int height = h.height < 0 ? -h.height : h.height;
    // A zero colour count means the full 256 of an 8-bit bitmap. The pixels follow header and
    // colour table: a 40-byte header with 16 colours puts them at 40 + 16 * 4 = 104.
    const std::size_t colors = h.clrUsed != 0 ? h.clrUsed : 256;
    const std::size_t offset = static_cast<std::size_t>(h.size) + colors * 4;
    // These limits keep the colour table and the pixel reads below inside the icon's data. Rows
    // are taken as exactly `width` bytes, without padding.
    if (h.bitCount != 8 || width <= 0 || width > 256 || height <= 0 || height > 256 ||
        colors > 256 || h.size < sizeof(BitmapInfoHeader) ||
        offset + static_cast<std::size_t>(width) * height > icon->iconSize) {
        return nullptr;
    }
    auto info = std::make_unique<BitmapInfo>();
    info->header.width = IconSize;
    // A negative height makes the first row in memory the top one, the same order as the icon's
    // rows.
    info->header.height = -IconSize;
    info->header.clrUsed = static_cast<std::uint32_t>(colors);
    std::memcpy(info->colors, icon->iconData + h.size, colors * 4);
    // With the transparent index set to the bar's face colour, Paint can copy the square with a
    // plain SRCCOPY and no mask.
    info->colors[0] = RgbQuad{static_cast<std::uint8_t>(BlueOf(look::Face)),
                              static_cast<std::uint8_t>(GreenOf(look::Face)),
                              static_cast<std::uint8_t>(RedOf(look::Face)), 0};
    void* bits = nullptr;
    Hbitmap picture = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (picture == nullptr) return nullptr;
    const std::uint8_t* pixels = icon->iconData + offset;
    auto* out = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            // Integer division picks the source pixel: in a 32 by 32 icon, x = 5 takes column 5 *
            // 32 / 16 = 10.
            std::uint8_t index = pixels[(y * height / IconSize) * width + x * width / IconSize];
            out[y * IconSize + x] = index < colors ? index : 0;  // rows of 16 need no padding
        }
    }
    return picture;
}

// Caller holds TrayMutex.
Rect TrayBoxLocked(const Rect& client) {
    // Each icon needs 20 pixels, plus 3 at either side, and an empty box still gets 24: one icon
    // gives 26, two give 46. The right edge is fixed, so the box grows leftwards; in a client 240
    // wide, two icons put it at 192 to 238.
    int width = std::max(24, 6 + SlotWidth * static_cast<int>(Icons().size()));
    return Rect{client.right - 2 - width, ButtonTop, client.right - 2, ButtonBottom};
}

// Caller holds TrayMutex.
Rect IconRectLocked(const Rect& client, std::size_t index) {
    // In that 240-wide client with two icons, index 0 lies at left 192 + 3 + 2 = 197 and index 1
    // at 217, both with top 4 + (19 - 16) / 2 = 5. Painting and hit testing share this method, so
    // clicks match what is drawn.
    Rect box = TrayBoxLocked(client);
    int left = box.left + 3 + SlotWidth * static_cast<int>(index) + (SlotWidth - IconSize) / 2;
    int top = box.top + (box.Height() - IconSize) / 2;
    return Rect{left, top, left + IconSize, top + IconSize};
}

// Redraws the whole bar each time. It takes TrayMutex itself, so code that triggers a paint on the
// shell thread must not hold that mutex.
void Paint(Hwnd hwnd) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    Rect client;
    GetClientRect(hwnd, &client);
    look::Fill(dc, client, look::Face);
    look::Fill(dc, {client.left, client.top + 1, client.right, client.top + 2}, look::Highlight);
    look::Raised(dc, StartButton);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look::Text);
    int textWidth = 0;
    int textHeight = 0;
    GetTextExtent(dc, "Start", &textWidth, &textHeight);
    ExtTextOut(dc, StartButton.left + (StartButton.Width() - textWidth) / 2,
               StartButton.top + (StartButton.Height() - textHeight) / 2, 0, nullptr, "Start");
    std::lock_guard lock(TrayMutex());
    look::Frame(dc, TrayBoxLocked(client), look::Shadow, look::Highlight);
    Hdc source = CreateCompatibleDC(dc);
    for (std::size_t i = 0; i < Icons().size(); ++i) {
        const TrayIcon& icon = Icons()[i];
        // An icon without a readable picture keeps its slot, which stays blank but still answers
        // the mouse.
        if (icon.picture == nullptr) continue;
        Rect r = IconRectLocked(client, i);
        Hgdiobj previous = SelectObject(source, icon.picture);
        BitBlt(dc, r.left, r.top, IconSize, IconSize, source, 0, 0, SRCCOPY);
        // Deselected before the DC goes, since GDI does not delete a bitmap that is still selected
        // into a DC.
        SelectObject(source, previous);
    }
    DeleteDC(source);
    EndPaint(hwnd, &ps);
}

// HandleTrayRequest calls this with TrayMutex held, so the events stand in the order of the
// changes. A missing tip is written as null.
void Record(const char* action, const TrayIcon& icon) {
    std::vector<EventField> fields{{"action", std::string(action)},
                                   {"id", static_cast<std::int64_t>(icon.id)}};
    if (std::strcmp(action, "remove") != 0) {
        fields.push_back({"tip", icon.hasTip ? EventValue(icon.tip) : EventValue(nullptr)});
    }
    RecordEvent("tray", fields);
}

// Caller holds TrayMutex.
void Apply(TrayIcon* icon, const NotifyIconData& data) {
    // A field whose flag is not set keeps its value: the earlier one for NIM_MODIFY, the default
    // of a new TrayIcon for NIM_ADD.
    if ((data.flags & NIF_MESSAGE) != 0) icon->callbackMessage = data.callbackMessage;
    if ((data.flags & NIF_TIP) != 0) {
        icon->hasTip = true;
        icon->tip = CutToMachineLength(data.tip, kTrayTipUnits - 1, Machine::Handheld);
    }
    if ((data.flags & NIF_ICON) != 0) {
        // The entry is the bitmap's only owner, so it must be deleted before the handle is
        // overwritten. An unreadable new icon leaves nullptr, not the former picture.
        if (icon->picture != nullptr) DeleteObject(icon->picture);
        icon->picture = IconPicture(data.icon);
    }
}

// Runs on the shell thread.
bool HandleTrayRequest(Hwnd taskbar, std::uint32_t message, const NotifyIconData* data) {
    if (data == nullptr || !IsWindow(data->hwnd)) return false;
    {
        // The lock ends with this block, before the repaint: UpdateWindow runs Paint on this same
        // thread, and Paint locks the non-recursive mutex again.
        std::lock_guard lock(TrayMutex());
        auto& icons = Icons();
        auto it = std::find_if(icons.begin(), icons.end(), [&](const TrayIcon& i) {
            return i.hwnd == data->hwnd && i.id == data->id;
        });
        switch (message) {
            case NIM_ADD: {
                if (it != icons.end()) return false;
                TrayIcon icon;
                icon.hwnd = data->hwnd;
                icon.id = data->id;
                Apply(&icon, *data);
                icons.push_back(icon);
                Record("add", icon);
                break;
            }
            case NIM_MODIFY:
                if (it == icons.end()) return false;
                Apply(&*it, *data);
                Record("modify", *it);
                break;
            case NIM_DELETE:
                if (it == icons.end()) return false;
                // Recorded before the erase, which invalidates `it`.
                Record("remove", *it);
                if (it->picture != nullptr) DeleteObject(it->picture);
                icons.erase(it);
                break;
            default:
                return false;
        }
    }
    // The caller waits for this: the change is on the screen when it returns.
    InvalidateRect(taskbar, nullptr, false);
    UpdateWindow(taskbar);
    return true;
}

// Posts the icon's callback for a mouse message at client point (x, y) of the taskbar.
void MouseOnIcons(Hwnd taskbar, std::uint32_t message, int x, int y) {
    Rect client;
    GetClientRect(taskbar, &client);
    Hwnd target = nullptr;
    std::uint32_t callback = 0;
    std::uint32_t id = 0;
    {
        std::lock_guard lock(TrayMutex());
        for (std::size_t i = 0; i < Icons().size(); ++i) {
            Rect r = IconRectLocked(client, i);
            // The whole slot answers, not only the icon's pixels.
            r.left -= (SlotWidth - IconSize) / 2;
            // Two more pixels on each side make slots that touch: the icon at 197 answers from 195
            // to 214, the next one from 215.
            r.right += (SlotWidth - IconSize) / 2;
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                target = Icons()[i].hwnd;
                callback = Icons()[i].callbackMessage;
                id = Icons()[i].id;
                break;
            }
        }
    }
    if (target != nullptr && callback != 0) {
        // Posted after the lock is released, and not sent, so the shell thread never waits for the
        // program that owns the icon.
        PostMessage(target, callback, static_cast<Wparam>(id), static_cast<Lparam>(message));
    }
}

// Runs on the shell thread. Changes to the icons arrive here as WM_SHELL_TRAY, so this thread
// alone alters the list; the mutex is for the readers on other threads.
Lresult TaskbarProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            // Paint fills the whole client, so nothing needs erasing first.
            return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            // The casts keep the sign: a low word of 0xFFFF means x = -1, not 65535.
            MouseOnIcons(hwnd, msg,
                         static_cast<std::int16_t>(LoWord(static_cast<std::uintptr_t>(lParam))),
                         static_cast<std::int16_t>(HiWord(static_cast<std::uintptr_t>(lParam))));
            return 0;
        case shell::WM_SHELL_TRAY:
            return HandleTrayRequest(hwnd, static_cast<std::uint32_t>(wParam),
                                     reinterpret_cast<const NotifyIconData*>(lParam))
                       ? 1
                       : 0;
        case WM_CLOSE:
            return 0;  // the device's taskbar stays
        case WM_DESTROY: {
            // Cleared before the icons are released, so later calls from other threads find no
            // taskbar.
            taskbarWindow.store(nullptr);
            std::lock_guard lock(TrayMutex());
            for (TrayIcon& icon : Icons()) {
                if (icon.picture != nullptr) DeleteObject(icon.picture);
            }
            Icons().clear();
            return 0;
        }
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- the script command: tray EVENT [ID]

bool TrayCommand(const std::vector<std::string>& words, const std::string&, std::string* error) {
    // The words become a mouse message at the icon's centre, so the hit test and the post in
    // MouseOnIcons run as for a real click.
    const char* usage =
        "tray takes lbuttondown or lbuttondblclk, then the icon's number if "
        "there are several";
    if (words.empty() || words.size() > 2 ||
        (words[0] != "lbuttondown" && words[0] != "lbuttondblclk")) {
        *error = usage;
        return false;
    }
    // -1 stands for no number given, -2 for one that cannot be used.
    long long wanted = -1;
    if (words.size() == 2) {
        try {
            std::size_t used = 0;
            wanted = std::stoll(words[1], &used, 10);
            // `used` catches trailing text such as "12x", and the upper limit keeps the later cast
            // to 32 bits from cutting the number. Text that stoll cannot convert throws and ends
            // the same way.
            if (used != words[1].size() || wanted < 0 || wanted > 0xFFFFFFFFLL) wanted = -2;
        } catch (...) {
            wanted = -2;
        }
        if (wanted == -2) {
            *error = usage;
            return false;
        }
    }
    Hwnd taskbar = taskbarWindow.load();
    if (taskbar == nullptr) {
        *error = "tray: there is no taskbar";
        return false;
    }
    Rect client;
    GetClientRect(taskbar, &client);
    Lparam where = 0;
    {
        // Must be released before the SendMessage below: the shell thread locks this mutex in
        // MouseOnIcons while this thread waits for it, which would deadlock.
        std::lock_guard lock(TrayMutex());
        const auto& icons = Icons();
        std::size_t index = icons.size();
        if (wanted < 0) {
            if (icons.empty()) {
                *error = "tray: the taskbar shows no icon";
                return false;
            }
            if (icons.size() > 1) {
                *error = "tray: the taskbar shows " + std::to_string(icons.size()) +
                         " icons; say which (tray " + words[0] + " ID)";
                return false;
            }
            index = 0;
        } else {
            for (std::size_t i = 0; i < icons.size(); ++i) {
                // Ids are unique only per window. The loop runs to the end, so of several icons
                // with this id the one added last is taken.
                if (icons[i].id == static_cast<std::uint32_t>(wanted)) index = i;
            }
            if (index == icons.size()) {
                *error = "tray: the taskbar shows no icon " + words[1];
                return false;
            }
        }
        Rect r = IconRectLocked(client, index);
        // The centre is packed as mouse messages carry it, x in the low word and y in the high
        // one: (205, 13) becomes 13 * 65536 + 205 = 852173.
        int x = (r.left + r.right) / 2;
        int y = (r.top + r.bottom) / 2;
        where = static_cast<Lparam>((y & 0xFFFF) << 16 | (x & 0xFFFF));
    }
    // As the mouse gives it; sent, so the icon's callback is posted when this returns.
    SendMessage(taskbar, words[0] == "lbuttondown" ? WM_LBUTTONDOWN : WM_LBUTTONDBLCLK, 0, where);
    return true;
}

}  // namespace

namespace shell {

Hwnd CreateTaskbarWindow() {
    static std::once_flag once;
    std::call_once(once, [] {
        WndClass wc;
        // Without CS_DBLCLKS the mouse would never produce the WM_LBUTTONDBLCLK that MouseOnIcons
        // passes on.
        wc.style = CS_DBLCLKS | detail::CS_SHELL;
        wc.wndProc = TaskbarProc;
        wc.className = TaskbarClass;
        RegisterClass(wc);
    });
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    Hwnd hwnd = CreateWindowEx(0, TaskbarClass, "", WS_POPUP, 0, height - TaskbarHeight, width,
                               TaskbarHeight, nullptr, 0, nullptr, nullptr);
    if (hwnd == nullptr) return nullptr;
    taskbarWindow.store(hwnd);
    ShowShellWindow(hwnd);
    return hwnd;
}

}  // namespace shell

// SendMessage waits for the shell thread, so the caller's record stays valid while
// HandleTrayRequest reads it there.
bool Shell_NotifyIcon(std::uint32_t message, const NotifyIconData* data) {
    Hwnd taskbar = taskbarWindow.load();
    if (taskbar == nullptr || data == nullptr) return false;
    return SendMessage(taskbar, shell::WM_SHELL_TRAY, message, reinterpret_cast<Lparam>(data)) != 0;
}

namespace detail {

// May run before a taskbar exists, since TrayCommand looks the window up on each use.
void RegisterShellScriptCommands() {
    RegisterScriptCommand("tray", "tray EVENT [ID]",
                          "the tray icon (the one with ID) gets lbuttondown or lbuttondblclk",
                          TrayCommand);
}

}  // namespace detail
}  // namespace plat
