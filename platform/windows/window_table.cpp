// The window table with generation handles, the z-order, window geometry, and what the
// drawing layer asks of windows: where a window's context draws and how the screen is
// composed from the windows' surfaces.
#include <algorithm>
#include <cstring>

#include "platform/windows/detail.h"
#include "platform/windows/window_objects.h"

namespace plat::detail {

namespace {

// A handle is (generation << 24) | (slot + 1); generations start at 1, so no handle is below
// 2^24 and a value of another kind (nullptr, HWND_TOPMOST, the foreign window) never decodes.
constexpr std::uintptr_t SlotBits = 24;
constexpr std::uintptr_t SlotMask = (std::uintptr_t{1} << SlotBits) - 1;

// A freed slot keeps its generation with a null window. The next window put there gets the next
// generation, so handles to the earlier one stop matching.
struct Slot {
    std::uint32_t generation = 0;
    WindowObj* window = nullptr;
};

std::vector<Slot>& Slots() {
    static auto& slots = *new std::vector<Slot>;  // outlives every thread
    return slots;
}

std::vector<std::uint32_t>& FreeSlots() {
    static auto& free = *new std::vector<std::uint32_t>;  // outlives every thread
    return free;
}

// Creation order of the live windows.
std::vector<WindowObj*>& Live() {
    static auto& live = *new std::vector<WindowObj*>;  // outlives every thread
    return live;
}

// Rectangles that don't overlap give an inverted result (right below left, or bottom above top),
// so callers test Empty() before using it.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

Rect Offset(const Rect& r, int dx, int dy) {
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The result is the bounding box, which can cover more than both parts: (0,0,10,10) with
// (90,90,100,100) gives (0,0,100,100). Empty inputs are skipped, as a (0,0,0,0) would stretch the
// box to the origin.
Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

// Ownership passes the topmost band down: a window without the flag still counts as topmost when
// any owner up the chain has it. This keeps owned windows from falling into a lower band than
// their owner.
bool EffectivelyTopmost(const WindowObj* w) {
    for (const WindowObj* o = w; o != nullptr; o = Lookup(o->owner)) {
        if (o->topmost) return true;
    }
    return false;
}

// Where a window's context draws. Caller holds ScreenMutex.
bool TargetOf(Hwnd hwnd, bool whole, WindowTarget* target) {
    std::lock_guard lock(WindowMutex());
    WindowObj* w = Lookup(hwnd);
    if (w == nullptr) return false;
    WindowObj* top = TopLevelOf(w);
    Rect topRect = ScreenRectOf(top);
    Rect area = whole ? ScreenRectOf(w) : ClientScreenRectOf(w);
    // Children draw only inside their ancestors' client areas, and not at all while they or
    // an ancestor below the top-level window is hidden.
    Rect clip = area;
    bool hidden = false;
    // The walk stops before the top-level window, so a hidden one can still be drawn on its
    // surface; `shown` tells the caller about that case. For the top-level window itself the loop
    // doesn't run and the clip stays `area`.
    for (const WindowObj* a = w; a != top; a = Lookup(a->parent)) {
        if (!a->visible) hidden = true;
        if (a != w || !whole) clip = Intersect(clip, a == w ? area : ClientScreenRectOf(a));
        if (const WindowObj* p = Lookup(a->parent)) clip = Intersect(clip, ClientScreenRectOf(p));
    }
    if (hidden) clip = Rect{};
    Screen& screen = TheScreen();
    // This pointer outlives the WindowMutex lock taken here. It stays valid because the caller
    // holds ScreenMutex, which SizeSurface and FreeWindow also require before they replace or free
    // the pixels.
    target->surface.pixels = top->pixels.data();
    target->surface.width = top->surfaceWidth;
    target->surface.height = top->surfaceHeight;
    target->surface.stride = top->surfaceWidth;
    target->surface.topDown = true;
    target->surface.colors = screen.palette;
    target->surface.colorCount = 256;
    target->surface.colorStamp = screen.surface.colorStamp;
    target->clip = Intersect(Offset(clip, -topRect.left, -topRect.top),
                             Rect{0, 0, top->surfaceWidth, top->surfaceHeight});
    // Turns an inverted intersection into a plain zero rectangle.
    if (target->clip.Empty()) target->clip = Rect{};
    target->originX = area.left - topRect.left;
    target->originY = area.top - topRect.top;
    target->screenX = topRect.left;
    target->screenY = topRect.top;
    target->shown = top->visible;
    return true;
}

// Composes `area` of the screen from the windows, bottom to top. Caller holds ScreenMutex.
void Compose(const Rect& area) {
    std::lock_guard lock(WindowMutex());
    Screen& screen = TheScreen();
    const auto& order = ZOrder();
    // Nothing below the highest window that covers the whole area by itself shows.
    std::size_t start = order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const WindowObj* w = Lookup(order[i]);
        if (w == nullptr || !w->visible || w->pixels.empty()) continue;
        Rect r = ScreenRectOf(w);
        if (r.left <= area.left && r.top <= area.top && r.right >= area.right &&
            r.bottom >= area.bottom) {
            // The list runs topmost first, so the first window that covers the area hides all
            // after it. With A, B, C where B covers, start is 2 and C is never copied.
            start = i + 1;
            break;
        }
    }
    if (start == order.size()) {
        // Where no window is, the screen is black.
        const std::uint8_t black = NearestIndex(screen.surface, Rgb(0, 0, 0));
        for (int y = area.top; y < area.bottom; ++y) {
            std::memset(screen.pixels.data() + y * screen.width + area.left, black, area.Width());
        }
    }
    // Counting down goes from the lowest window that shows to the topmost, so higher windows
    // overwrite lower ones. The test before the decrement lets the unsigned index end at 0.
    for (std::size_t i = start; i-- > 0;) {
        const WindowObj* w = Lookup(order[i]);
        if (w == nullptr || !w->visible || w->pixels.empty()) continue;
        Rect r = ScreenRectOf(w);
        Rect part = Intersect(r, area);
        if (part.Empty()) continue;
        for (int y = part.top; y < part.bottom; ++y) {
            // The offsets come from the window's rectangle but the row length from its surface, so
            // SizeSurface must have run since the rectangle last changed size.
            const std::uint8_t* in =
                w->pixels.data() + (y - r.top) * w->surfaceWidth + (part.left - r.left);
            std::memcpy(screen.pixels.data() + y * screen.width + part.left, in, part.Width());
        }
    }
}

}  // namespace

std::mutex& WindowMutex() {
    static auto& mutex = *new std::mutex;  // outlives every thread
    return mutex;
}

// A handle resolves only if its slot is in use and the generation matches. The first window gets
// 0x1000001; once it is freed and its slot reused, the new handle is 0x2000001 and the old one
// gives nullptr.
WindowObj* Lookup(Hwnd hwnd) {
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    std::uintptr_t slot = (value & SlotMask);
    std::uintptr_t generation = value >> SlotBits;
    if (slot == 0 || generation == 0) return nullptr;
    auto& slots = Slots();
    if (slot - 1 >= slots.size()) return nullptr;
    const Slot& s = slots[slot - 1];
    if (s.window == nullptr || s.generation != generation) return nullptr;
    return s.window;
}

Hwnd AddWindow(WindowObj* window) {
    // Runs once, with the first window, and connects the drawing layer to the two functions above.
    static bool hooked = [] {
        SetWindowTargetHook(TargetOf);
        SetComposeHook(Compose);
        return true;
    }();
    (void)hooked;
    auto& slots = Slots();
    std::uint32_t index;
    if (!FreeSlots().empty()) {
        index = FreeSlots().back();
        FreeSlots().pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back(Slot{});
    }
    Slot& s = slots[index];
    ++s.generation;
    // Wrapping to 1 skips generation 0, which Lookup rejects.
    if (s.generation >= (std::uint32_t{1} << 31)) s.generation = 1;
    s.window = window;
    window->handle = reinterpret_cast<Hwnd>(
        (static_cast<std::uintptr_t>(s.generation) << SlotBits) | (index + 1));
    // The window is not in the z-order yet; BringToTop inserts it.
    Live().push_back(window);
    return window->handle;
}

// The handle is needed to find the slot and the z-order entry, so the delete comes last. A
// parent's `children` list is not touched here.
void FreeWindow(WindowObj* window) {
    auto value = reinterpret_cast<std::uintptr_t>(window->handle);
    std::uint32_t index = static_cast<std::uint32_t>((value & SlotMask) - 1);
    Slots()[index].window = nullptr;
    FreeSlots().push_back(index);
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), window), live.end());
    auto& order = ZOrder();
    order.erase(std::remove(order.begin(), order.end(), window->handle), order.end());
    delete window;
}

std::vector<WindowObj*> LiveWindows() {
    // Returns a copy, so the list can change while a caller loops over it, but a window freed
    // meanwhile leaves a dangling pointer in the copy.
    return Live();
}

std::vector<Hwnd>& ZOrder() {
    static auto& order = *new std::vector<Hwnd>;  // outlives every thread
    return order;
}

void BringToTop(WindowObj* window) {
    auto& order = ZOrder();
    // Removing the handle first prevents duplicates and lets the same call insert a new window.
    order.erase(std::remove(order.begin(), order.end(), window->handle), order.end());
    bool topmost = EffectivelyTopmost(window);
    auto pos = order.begin();
    // An ordinary window goes just below the topmost band: with T1, T2, A, B, raising B gives T1,
    // T2, B, A.
    if (!topmost) {
        while (pos != order.end()) {
            const WindowObj* w = Lookup(*pos);
            if (w == nullptr || !EffectivelyTopmost(w)) break;
            ++pos;
        }
    }
    order.insert(pos, window->handle);
    // Owned windows stay above their owner, in their own order.
    std::vector<WindowObj*> owned;
    for (Hwnd h : order) {
        WindowObj* w = Lookup(h);
        if (w != nullptr && w->owner == window->handle) owned.push_back(w);
    }
    // The owned windows were collected first because each call changes `order`. Raising them
    // lowest first keeps their order: X above Y stays X, Y, then the owner. The recursion brings
    // along windows they own in turn, so ownership must not form a cycle.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        BringToTop(*it);
}

// Follows parents, not owners, so an owned window is its own top level.
WindowObj* TopLevelOf(WindowObj* window) {
    WindowObj* w = window;
    while (WindowObj* p = Lookup(w->parent))
        w = p;
    return w;
}

Rect FrameInsets(std::uint32_t style, std::uint32_t, bool child) {
    if (child) return Rect{};
    int frame = 0;
    if ((style & WS_DLGFRAME) != 0 || (style & 0x0080 /* DS_MODALFRAME */) != 0) {
        frame = 3;
    } else if ((style & WS_BORDER) != 0) {
        frame = 1;
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, and both must be set. Such a window gets
    // insets 3, 21, 3, 3, so 200 by 100 leaves a client area of 194 by 76.
    int caption = (style & WS_CAPTION) == WS_CAPTION ? 18 : 0;
    return Rect{frame, frame + caption, frame, frame};
}

// Works with ClientScreenRectOf up the parent chain, each level adding its parent's client origin.
Rect ScreenRectOf(const WindowObj* window) {
    const WindowObj* parent = Lookup(window->parent);
    if (parent == nullptr) return window->rect;
    Rect client = ClientScreenRectOf(parent);
    return Offset(window->rect, client.left, client.top);
}

Rect ClientScreenRectOf(const WindowObj* window) {
    Rect r = ScreenRectOf(window);
    Rect in = FrameInsets(window->style, window->exStyle, window->parent != nullptr);
    Rect client{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
    // A window smaller than its frame gets an empty client area instead of a negative size.
    if (client.right < client.left) client.right = client.left;
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

Rect ClientRectOf(const WindowObj* window) {
    Rect c = ClientScreenRectOf(window);
    return Rect{0, 0, c.Width(), c.Height()};
}

bool ReallyVisible(const WindowObj* window) {
    for (const WindowObj* w = window; w != nullptr; w = Lookup(w->parent)) {
        if (!w->visible) return false;
    }
    return true;
}

// A window counts as its own descendant.
bool IsDescendant(const WindowObj* window, Hwnd ancestor) {
    for (const WindowObj* w = window; w != nullptr; w = Lookup(w->parent)) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

// Only records the update region, as one bounding rectangle; waking the thread is left to the
// caller. An earlier erase request is kept even if this call doesn't ask for one.
void InvalidateLocked(WindowObj* window, const Rect& area, bool erase) {
    Rect client = ClientRectOf(window);
    Rect part = Intersect(area, client);
    if (part.Empty()) return;
    window->update = window->hasUpdate ? Union(window->update, part) : part;
    window->hasUpdate = true;
    window->erase = window->erase || erase;
    // The children over that part are painted again after the parent.
    Rect onScreen = Offset(part, ClientScreenRectOf(window).left, ClientScreenRectOf(window).top);
    for (Hwnd h : window->children) {
        WindowObj* child = Lookup(h);
        if (child == nullptr || !child->visible) continue;
        Rect childClient = ClientScreenRectOf(child);
        Rect childPart = Intersect(onScreen, childClient);
        if (childPart.Empty()) continue;
        InvalidateLocked(child, Offset(childPart, -childClient.left, -childClient.top), erase);
    }
}

void InvalidateScreenArea(const Rect& screenArea, Hwnd above) {
    auto& order = ZOrder();
    auto it = order.begin();
    if (above != nullptr) {
        // The list is topmost first, so the windows below `above` follow it. If the handle isn't
        // in the list, no window is invalidated, but the area is still marked stale.
        it = std::find(order.begin(), order.end(), above);
        if (it != order.end()) ++it;
    }
    for (; it != order.end(); ++it) {
        WindowObj* w = Lookup(*it);
        if (w == nullptr || !w->visible) continue;
        Rect client = ClientScreenRectOf(w);
        Rect part = Intersect(screenArea, client);
        if (part.Empty()) continue;
        InvalidateLocked(w, Offset(part, -client.left, -client.top), true);
        WakeThread(w->thread);
    }
    MarkScreenStale(screenArea);
}

void SizeSurface(WindowObj* window) {
    int width = std::max(0, window->rect.Width());
    int height = std::max(0, window->rect.Height());
    // An unchanged size keeps the picture. Any other size clears it to index 0, so the window has
    // to be drawn again.
    if (width == window->surfaceWidth && height == window->surfaceHeight) return;
    window->surfaceWidth = width;
    window->surfaceHeight = height;
    window->pixels.assign(static_cast<std::size_t>(width) * height, 0);
}

}  // namespace plat::detail
