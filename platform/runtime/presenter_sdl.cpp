// Shows the screen in an SDL window: integer-scaled, aspect-correct, nearest-neighbour,
// resizable; F11 toggles full screen, F12 saves a screenshot. Keyboard and mouse input
// become window messages.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/text_units.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/runtime/detail.h"
#include "platform/runtime/lost_window.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/window.h"

namespace plat::detail {

namespace {

// Turns an SDL key into the virtual key code that the windows expect; 0 means the key has no
// counterpart here, and Handle drops it.
int VirtualKeyOf(const SDL_Keysym& key) {
    SDL_Keycode k = key.sym;
    // SDL's letter codes are the lower-case characters whatever Shift does, while virtual keys use
    // the capitals: 'c' is 2 past 'a' and becomes 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_LEFT:
            return VK_LEFT;
        case SDLK_RIGHT:
            return VK_RIGHT;
        case SDLK_UP:
            return VK_UP;
        case SDLK_DOWN:
            return VK_DOWN;
        case SDLK_ESCAPE:
            return VK_ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VK_RETURN;
        case SDLK_SPACE:
            return VK_SPACE;
        case SDLK_TAB:
            return VK_TAB;
        case SDLK_BACKSPACE:
            return VK_BACK;
        case SDLK_LSHIFT:
            return VK_LSHIFT;
        case SDLK_RSHIFT:
            return VK_RSHIFT;
        case SDLK_LCTRL:
            return VK_LCONTROL;
        case SDLK_RCTRL:
            return VK_RCONTROL;
        case SDLK_LALT:
        case SDLK_RALT:
            return VK_MENU;
        case SDLK_DELETE:
            return 46;
        case SDLK_HOME:
            return 36;
        case SDLK_END:
            return 35;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_INSERT:
            return 45;
        default:
            return 0;
    }
}

// Owns the SDL window, its renderer and the texture that carries the screen. Open must succeed
// before any other method is used; a presenter whose Open failed may only be deleted. Pump is the
// regular entry: it hands input to the windows, then refreshes title, icon and picture.
class SdlPresenter : public Presenter {
  public:
    // On failure *error says why, and whatever was already made stays in the members for the
    // destructor to release.
    bool Open(std::string* error) {
        // Set before the texture is made, because SDL reads this hint when it creates one; "0"
        // means nearest-neighbour.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        // SDL keeps the screen saver off by default; this lets it run as usual.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // With neither an X display nor a Wayland session to reach, SDL's probe only prints a
        // line of its own before it fails.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
            std::getenv("WAYLAND_DISPLAY") == nullptr &&
            std::getenv("XDG_RUNTIME_DIR") == nullptr) {
            *error = "no display to show a window on";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            *error = SDL_GetError();
            return false;
        }
        // Without a display SDL falls back to drivers that show nothing; a window nobody
        // can see is no use unless someone asked for it.
        const char* driver = SDL_GetCurrentVideoDriver();
        // SDL_VIDEODRIVER set in the environment counts as having asked for such a driver, so it
        // is then accepted.
        if (driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
            (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            *error = "no display to show a window on";
            return false;
        }
        Screen& screen = TheScreen();
        // The handheld's small screen opens at twice its size when the display has room for it;
        // the desktop's as it is.
        int scale = screen.height <= 300 ? 2 : 1;
        SDL_DisplayMode display;
        // Height is limited to 90 percent of the display, which leaves room for title bar and
        // panels. A screen 240 high needs 480 when doubled: a display 534 high allows that, one of
        // 533 does not (479). If the display mode cannot be read, the doubled size stays.
        if (scale > 1 && SDL_GetDesktopDisplayMode(0, &display) == 0 &&
            (screen.width * scale > display.w || screen.height * scale > display.h * 90 / 100)) {
            scale = 1;
        }
        window_ =
            SDL_CreateWindow(Program().name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             screen.width * scale, screen.height * scale, SDL_WINDOW_RESIZABLE);
        if (window_ == nullptr) {
            *error = SDL_GetError();
            return false;
        }
        // An accelerated renderer is preferred; the software one is the fallback where none can be
        // made.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer_ == nullptr)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (renderer_ == nullptr) {
            *error = SDL_GetError();
            return false;
        }
        // From here on SDL reports button and motion positions in screen pixels rather than window
        // pixels, so Handle can pass them on unchanged. The wheel is the exception.
        SDL_RenderSetLogicalSize(renderer_, screen.width, screen.height);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        // RGB24 holds three bytes per pixel, the layout in which Present uploads rgb_.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                     screen.width, screen.height);
        if (texture_ == nullptr) {
            *error = SDL_GetError();
            return false;
        }
        // An event type of our own, which Wake pushes.
        wakeEvent_ = SDL_RegisterEvents(1);
        // Needs the X connection that SDL opened for the window, so it comes after everything that
        // can fail.
        GuardAgainstLostWindow(SDL_GetCurrentVideoDriver());
        return true;
    }

    // Goes from texture to renderer to window, the reverse of creation, since each depends on the
    // next. The null tests cover an Open that stopped half way.
    ~SdlPresenter() override {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        // Quitting would hand X errors back to Xlib's reports while requests on the lost
        // window are still under way; the process is ending anyway.
        if (!WindowGone()) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // True when input was passed on to the windows, or when their closing was requested because
    // the window is gone.
    bool Pump() override {
        bool posted = false;
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0)
            posted = Handle(e) || posted;
        if (WindowGone()) {
            // Closed once, as the user's close would; nothing is drawn on a window that is gone.
            if (!closedForGone_) {
                closedForGone_ = true;
                for (Hwnd w : TopLevelWindows())
                    PostMessage(w, WM_CLOSE, 0, 0);
                posted = true;
            }
            return posted;
        }
        UpdateTitleAndIcon();
        Present();
        return posted;
    }

    // With a null event SDL leaves what arrived in the queue, so the next Pump still finds it.
    void Wait(std::uint32_t ms) override { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); }

    // Ends a Wait early. Handle has no case for this event type and ignores it; its arrival is all
    // that matters. SDL_PushEvent may be called from any thread.
    void Wake() override {
        SDL_Event e{};
        e.type = wakeEvent_;
        SDL_PushEvent(&e);
    }

    void SetCursorVisible(bool visible) override {
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }

  private:
    // Translates one SDL event. True means that it was passed on as window input or as a request
    // to close; keys of the presenter itself and plain window events give false.
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // Closing is only requested: each top-level window gets WM_CLOSE and can answer it
                // in its own way.
                for (Hwnd w : TopLevelWindows())
                    PostMessage(w, WM_CLOSE, 0, 0);
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                int vk = VirtualKeyOf(e.key.keysym);
                bool down = e.type == SDL_KEYDOWN;
                // Both keys are kept from the program, on release as well as on press, so it never
                // sees half a keystroke. Auto-repeat is ignored, or holding F11 would flip the
                // window back and forth.
                if (vk == VK_F11 || vk == VK_F12) {
                    if (down && e.key.repeat == 0) vk == VK_F11 ? ToggleFullScreen() : Snapshot();
                    return false;
                }
                if (vk == 0) return false;
                KeyEvent(vk, down, true);
                return true;
            }
            case SDL_TEXTINPUT:
                // Typed characters come separately from key presses, already shaped by layout and
                // Shift. One event may carry several, so each code point is sent by itself.
                for (std::uint32_t c : CodePointsOf(e.text.text))
                    CharEvent(c);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.button != SDL_BUTTON_LEFT) return false;
                // SDL counts the clicks of a series, so a third quick click is also reported as a
                // double one.
                MouseKind kind = e.type == SDL_MOUSEBUTTONUP ? MouseKind::LeftUp
                                 : e.button.clicks >= 2      ? MouseKind::LeftDouble
                                                             : MouseKind::LeftDown;
                MouseEvent(kind, e.button.x, e.button.y);
                return true;
            }
            case SDL_MOUSEMOTION:
                MouseEvent(MouseKind::Move, e.motion.x, e.motion.y);
                return true;
            case SDL_MOUSEWHEEL: {
                int x = 0;
                int y = 0;
                // The position is asked for separately and comes in window pixels, so it has to be
                // converted to screen pixels: at double size without borders, 100, 60 becomes 50,
                // 30.
                SDL_GetMouseState(&x, &y);
                float lx = 0;
                float ly = 0;
                SDL_RenderWindowToLogical(renderer_, x, y, &lx, &ly);
                // With a flipped direction, as under natural scrolling, SDL reports the opposite
                // sign; turning it back gives the program one meaning of up and down.
                int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                MouseEvent(MouseKind::Wheel, static_cast<int>(lx), static_cast<int>(ly),
                           turn * WHEEL_DELTA);
                return true;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    if (Hwnd active = ActiveWindow()) {
                        // Remembered so that the return of the focus can restore the same window.
                        lastActive_ = active;
                        SetActive(active, false);
                    }
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    // Back to the window that was active, unless a dialog opened over it
                    // meanwhile (it is then disabled): the highest window that takes input.
                    Hwnd target = lastActive_;
                    if (target == nullptr || !IsWindow(target) || !IsWindowEnabled(target)) {
                        target = nullptr;
                        for (Hwnd w : TopLevelWindows()) {
                            if (IsWindowVisible(w) && IsWindowEnabled(w) && !IsShellWindow(w)) {
                                target = w;
                                break;
                            }
                        }
                    }
                    if (target != nullptr) SetActive(target, true);
                    // Forgotten once used, so an old handle cannot be picked at a later focus
                    // change.
                    lastActive_ = nullptr;
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The program's screen has not changed, but the window has lost its picture or
                    // its layout, and Present draws only when the screen is marked.
                    MarkScreenDirty();
                }
                return false;
            default:
                return false;
        }
    }

    // Draws at most once every 15 ms, and only when the screen has changed.
    void Present() {
        auto now = std::chrono::steady_clock::now();
        // Tested before the dirty mark is taken: a call that comes too early leaves the mark
        // alone, and a later Pump shows the change.
        if (now - lastPresent_ < std::chrono::milliseconds(15)) return;
        if (!TakeScreenDirty()) return;
        lastPresent_ = now;
        ScreenToRgb(&rgb_);
        Screen& screen = TheScreen();
        // The last argument is the length of a row in bytes, without padding: 800 pixels make
        // 2400.
        SDL_UpdateTexture(texture_, nullptr, rgb_.data(), screen.width * 3);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // The picture is scaled by whole numbers and seldom fills the window; clearing paints the
        // border around it black.
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // The SDL window stands for all windows of the program, so one of them has to lend it title
    // and icon.
    void UpdateTitleAndIcon() {
        std::vector<Hwnd> windows = TopLevelWindows();
        Hwnd main = nullptr;
        for (Hwnd w : windows) {
            // No break here: the last match wins. The list runs from the highest window down, so
            // that is the lowest visible window with an icon, not a dialog above it.
            if (IsWindowVisible(w) && WindowIcon(w) != nullptr) main = w;
        }
        // Without such a window the lowest one lends its title.
        if (main == nullptr && !windows.empty()) main = windows.back();
        if (main == nullptr) return;
        std::string title = GetWindowText(main);
        // An empty title keeps the previous one, and an unchanged one is not sent again, since
        // this runs with each Pump.
        if (!title.empty() && title != title_) {
            title_ = title;
            SDL_SetWindowTitle(window_, title.c_str());
        }
        Hicon icon = WindowIcon(main);
        if (icon != nullptr && icon != icon_) {
            icon_ = icon;
            SetIcon(icon);
        }
    }

    // An icon is an 8-bit packed bitmap, top row first, index 0 transparent.
    void SetIcon(Hicon icon) {
        // Bad or unsupported icon data is ignored quietly, and the window keeps the icon it had.
        if (icon->iconData == nullptr || icon->iconSize < sizeof(BitmapInfoHeader)) return;
        BitmapInfoHeader h;
        // Copied out, because the icon's bytes need not be aligned for the header type.
        std::memcpy(&h, icon->iconData, sizeof(h));
        int width = h.width;
        // A negative height is a bitmap's way to say top row first. Only its size is used, as the
        // rows are read from the top either way.
        int height = h.height < 0 ? -h.height : h.height;
        // A count of 0 stands for the full 256 colours of an 8-bit bitmap.
        std::size_t colors = h.clrUsed != 0 ? h.clrUsed : 256;
        std::size_t offset = h.size + colors * 4;
        // The size limits keep the product small (65536 at most), and the last test makes sure
        // that table and pixels lie within the data. A 40-byte header with 16 colours puts the
        // pixels at 104, so a 16 by 16 icon needs 360 bytes.
        if (h.bitCount != 8 || width <= 0 || width > 256 || height <= 0 || height > 256 ||
            colors > 256 || offset + static_cast<std::size_t>(width) * height > icon->iconSize) {
            return;
        }
        const auto* table = reinterpret_cast<const RgbQuad*>(icon->iconData + h.size);
        const std::uint8_t* pixels = icon->iconData + offset;
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface == nullptr) return;
        for (int y = 0; y < height; ++y) {
            auto* out = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                std::uint8_t index = pixels[y * width + x];
                // An index past a short colour table takes the colour of entry 0 instead of
                // reading beyond the table; it stays opaque, as only index 0 itself is
                // transparent.
                const RgbQuad& c = table[index < colors ? index : 0];
                out[x * 4 + 0] = c.red;
                out[x * 4 + 1] = c.green;
                out[x * 4 + 2] = c.blue;
                out[x * 4 + 3] = index == 0 ? 0 : 255;
            }
        }
        SDL_SetWindowIcon(window_, surface);
        // SDL made its own copy of the icon, so the surface can go.
        SDL_FreeSurface(surface);
    }

    void ToggleFullScreen() {
        fullScreen_ = !fullScreen_;
        // Asked anew at each switch, as a window manager may start or end while the program runs.
        if (WindowManagerRunning(SDL_GetCurrentVideoDriver())) {
            SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        } else {
            // Nobody would act on a full-screen request, yet SDL would lay the picture out
            // for the whole screen: cover the screen with a plain window instead.
            if (fullScreen_) {
                // Position and size are saved before anything changes; the way back has no other
                // source for them.
                SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
                SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
                SDL_Rect screen;
                if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) {
                    // Without known bounds the window keeps its place and merely loses its border.
                    screen = windowed_;
                }
                SDL_SetWindowBordered(window_, SDL_FALSE);
                SDL_SetWindowPosition(window_, screen.x, screen.y);
                SDL_SetWindowSize(window_, screen.w, screen.h);
            } else {
                SDL_SetWindowBordered(window_, SDL_TRUE);
                SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
                SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
            }
        }
        MarkScreenDirty();
    }

    // The file goes to the current folder, named after the program and the local time. The time
    // counts whole seconds, so two shots within one second share a name.
    void Snapshot() {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
        std::string path = Program().name + "-" + stamp + ".png";
        std::string error;
        if (SaveScreenshot(path, &error)) {
            std::fprintf(stderr, "%s: screenshot saved as %s\n", Program().name.c_str(),
                         path.c_str());
        } else {
            std::fprintf(stderr, "%s: %s\n", Program().name.c_str(), error.c_str());
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint32_t wakeEvent_ = 0;
    // Kept between frames so that its memory can be used again.
    std::vector<std::uint8_t> rgb_;
    std::chrono::steady_clock::time_point lastPresent_{};
    std::string title_;
    // The icon last given to SetIcon, compared by handle only: new data behind the same handle is
    // not noticed.
    Hicon icon_ = nullptr;
    // Set only between losing the focus and getting it back.
    Hwnd lastActive_ = nullptr;
    bool fullScreen_ = false;
    // Makes the loss of the window request closing once, though Pump goes on being called.
    bool closedForGone_ = false;
    SDL_Rect windowed_{};  // where the window was before a full screen made by hand
};

}  // namespace

// The caller owns the result; StopRuntime deletes it. On failure the half-open presenter is
// destroyed here, and *error holds the reason.
Presenter* CreateSdlPresenter(std::string* error) {
    auto* p = new SdlPresenter;
    if (!p->Open(error)) {
        delete p;
        return nullptr;
    }
    return p;
}

}  // namespace plat::detail
