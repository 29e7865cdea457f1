// The handheld's desktop window: the picture the registry's `wallpaper` value names, centred
// on the desktop colour. It reads the value again on the commands the shell takes for it.
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawing/bitmap_file.h"
#include "platform/drawing/gdi.h"
#include "platform/shell/picture_file.h"
#include "platform/shell/shell_windows.h"
#include "platform/storage/registry.h"
#include "platform/windows/detail.h"
#include "platform/windows/look.h"
#include "platform/windows/window.h"

namespace plat::shell {

namespace {

constexpr const char* DesktopClass = "DesktopExplorerWindow";
// Commands after which the desktop takes up the wallpaper value again.
constexpr int ReloadWallpaper = 1105;
constexpr int RefreshDesktop = 1001;
// Longest wallpaper value read, in bytes.
constexpr std::uint32_t MaxWallpaperValue = 4096;

// The picture on show; touched only on the shell thread.
struct Wallpaper {
    Hbitmap bitmap = nullptr;
    int width = 0;
    int height = 0;
} wallpaper;

// The wallpaper path, or empty when there is none to show.
std::string WallpaperPath() {
    Hkey key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "ControlPanel\\Desktop", 0, 0, &key) != ERROR_SUCCESS) {
        return {};
    }
    std::uint32_t type = REG_NONE;
    std::uint32_t size = 0;
    std::string path;
    if (RegQueryValueEx(key, "wallpaper", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0 && size <= MaxWallpaperValue) {
        std::vector<std::uint8_t> data(size);
        if (RegQueryValueEx(key, "wallpaper", nullptr, &type, data.data(), &size) ==
            ERROR_SUCCESS) {
            path.assign(reinterpret_cast<const char*>(data.data()),
                        std::min<std::size_t>(size, data.size()));
            path = path.c_str();  // up to the terminator
        }
    }
    RegCloseKey(key);
    return path;
}

void LoadWallpaper() {
    if (wallpaper.bitmap != nullptr) DeleteObject(wallpaper.bitmap);
    wallpaper = Wallpaper{};
    std::string path = WallpaperPath();
    // Only a path of the handheld: the value must not reach files outside the device.
    if (path.empty() || path[0] != '\\') return;
    Picture picture;
    if (!ReadPictureFile(path, &picture, nullptr)) return;
    wallpaper.bitmap = CreatePictureBitmap(picture);
    if (wallpaper.bitmap == nullptr) return;
    wallpaper.width = picture.width;
    wallpaper.height = picture.height;
}

void Paint(Hwnd hwnd) {
    PaintStruct ps;
    Hdc dc = BeginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    Rect client;
    GetClientRect(hwnd, &client);
    look::Fill(dc, client, look::Desktop);
    if (wallpaper.bitmap != nullptr) {
        Hdc source = CreateCompatibleDC(dc);
        Hgdiobj previous = SelectObject(source, wallpaper.bitmap);
        int x = (client.Width() - wallpaper.width) / 2;
        int y = (client.Height() - wallpaper.height) / 2;
        BitBlt(dc, x, y, wallpaper.width, wallpaper.height, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    EndPaint(hwnd, &ps);
}

Lresult DesktopProc(Hwnd hwnd, std::uint32_t msg, Wparam wParam, Lparam lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_COMMAND: {
            int command = LoWord(wParam);
            if (command == ReloadWallpaper || command == RefreshDesktop) {
                // The sender waits for this: the new picture is on the screen when it returns.
                LoadWallpaper();
                InvalidateRect(hwnd, nullptr, false);
                UpdateWindow(hwnd);
            }
            return 0;
        }
        case WM_CLOSE:
            return 0;  // the device's desktop stays
        case WM_DESTROY:
            if (wallpaper.bitmap != nullptr) DeleteObject(wallpaper.bitmap);
            wallpaper = Wallpaper{};
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

void ShowShellWindow(Hwnd hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(hwnd);
}

Hwnd CreateDesktopWindow() {
    static std::once_flag once;
    std::call_once(once, [] {
        WndClass wc;
        wc.style = detail::CS_SHELL;
        wc.wndProc = DesktopProc;
        wc.className = DesktopClass;
        RegisterClass(wc);
    });
    LoadWallpaper();
    Hwnd hwnd = CreateWindowEx(0, DesktopClass, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN), nullptr, 0, nullptr, nullptr);
    if (hwnd != nullptr) ShowShellWindow(hwnd);
    return hwnd;
}

}  // namespace plat::shell
