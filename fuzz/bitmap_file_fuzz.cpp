// The picture decoder on arbitrary bytes, as a file image and as a packed bitmap: it never
// crashes or reads outside its input, and what it accepts is a whole picture: every index has
// a colour, every pixel is there, and small ones become bitmap sections.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/drawing/bitmap_file.h"

namespace {

void Check(const plat::Picture& p) {
    if (p.width < 1 || p.height < 1 || p.width > plat::kMaxPictureSide ||
        p.height > plat::kMaxPictureSide) {
        std::abort();
    }
    const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
    if (p.bitsPerPixel == 24) {
        if (!p.colors.empty() || p.pixels.size() != 3 * count) std::abort();
    } else {
        if (p.colors.size() != (std::size_t{1} << p.bitsPerPixel) || p.pixels.size() != count) {
            std::abort();
        }
        for (std::uint8_t index : p.pixels) {
            if (index >= p.colors.size()) std::abort();
        }
    }
    (void)plat::PictureColor(p, p.width - 1, p.height - 1);
    if (count <= 65536) {
        plat::Hbitmap bitmap = plat::CreatePictureBitmap(p);
        if (bitmap == nullptr || !plat::DeleteObject(bitmap)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::Picture picture;
    std::string error;
    if (plat::DecodeBitmapFile(data, size, &picture, &error)) {
        Check(picture);
    } else if (error.empty()) {
        std::abort();
    }
    plat::Picture packed;
    error.clear();
    if (plat::DecodePackedBitmap(data, size, &packed, &error)) {
        Check(packed);
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
