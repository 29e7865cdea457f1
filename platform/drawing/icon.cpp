// Icons and bitmaps from a program's resources.
#include <cstring>

#include "platform/core/resources.h"
#include "platform/drawing/detail.h"
#include "platform/drawing/dib.h"
#include "platform/drawing/gdi.h"
#include "platform/drawing/gdi_objects.h"

namespace plat {

Hicon LoadIcon(Hinstance instance, ResName name) {
    if (instance == nullptr && name.name == nullptr) return StockIcon(name.id);
    const ResourceEntry* entry = FindEntry(instance, name, RT_GROUP_ICON);
    if (entry == nullptr) entry = FindEntry(instance, name, RT_ICON);
    if (entry == nullptr) return nullptr;
    auto* icon = new GdiObj;
    icon->kind = GdiObj::Kind::Icon;
    icon->stock = true;
    icon->iconData = static_cast<const std::uint8_t*>(entry->data);
    icon->iconSize = entry->size;
    return icon;
}

bool GetIconSize(Hicon icon, int* width, int* height) {
    if (icon == nullptr || icon->kind != GdiObj::Kind::Icon) return false;
    detail::DecodedDib dib;
    if (!detail::DecodeDib(icon->iconData, icon->iconSize, &dib, nullptr)) return false;
    if (width != nullptr) *width = dib.width;
    if (height != nullptr) *height = dib.height;
    return true;
}

bool DestroyIcon(Hicon icon) {
    // Icons point into the program's resources, which live as long as the program.
    return icon != nullptr && icon->kind == GdiObj::Kind::Icon;
}

Hbitmap LoadBitmap(Hinstance instance, ResName name) {
    const ResourceEntry* entry = FindEntry(instance, name, RT_BITMAP);
    if (entry == nullptr) return nullptr;
    detail::DecodedDib dib;
    if (!detail::DecodeDib(static_cast<const std::uint8_t*>(entry->data), entry->size, &dib,
                           nullptr)) {
        return nullptr;
    }
    BitmapInfo info;
    info.header.width = dib.width;
    info.header.height = -dib.height;
    info.header.bitCount = 8;
    if (dib.rgb.empty()) {
        info.header.clrUsed = static_cast<std::uint32_t>(dib.colors.size());
        std::memcpy(info.colors, dib.colors.data(), dib.colors.size() * sizeof(RgbQuad));
    } else {
        // A true-colour picture takes the screen's colours, each pixel the nearest.
        detail::Screen& screen = detail::TheScreen();
        std::lock_guard lock(detail::ScreenMutex());
        std::memcpy(info.colors, screen.palette, sizeof(info.colors));
    }
    void* bits = nullptr;
    Hbitmap bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return nullptr;
    auto* pixels = static_cast<std::uint8_t*>(bits);
    const int stride = (dib.width + 3) & ~3;
    detail::Surface colors;
    colors.colors = bitmap->colors;
    colors.colorCount = 256;
    for (int y = 0; y < dib.height; ++y) {
        for (int x = 0; x < dib.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * dib.width + x;
            if (dib.rgb.empty()) {
                pixels[y * stride + x] = dib.indices[at];
            } else {
                const std::uint8_t* c = dib.rgb.data() + at * 3;
                pixels[y * stride + x] = detail::NearestIndex(colors, Rgb(c[0], c[1], c[2]));
            }
        }
    }
    return bitmap;
}

}  // namespace plat
