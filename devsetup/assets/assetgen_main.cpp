// devsetup_assetgen: draws devsetup's icon as the resource file the program embeds.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "devsetup/assets/setup_icon.h"
#include "game/assets/file_formats.h"

namespace {

constexpr const char* kUsage =
    "Usage: devsetup_assetgen --out DIR\n"
    "\n"
    "Draws devsetup's pictures and writes them into DIR (which must exist):\n"
    "  icon108.dib   icon 108, 32 by 32, 8 bits, index 0 transparent (packed DIB, negative "
    "height: rows top first)\n"
    "  icon108.bmp   the same as an ordinary file, for viewing\n";

bool Write(const std::string& dir, const std::string& name, const kelvorn::assets::Bytes& bytes) {
    std::string error;
    if (kelvorn::assets::WriteWholeFile(dir + "/" + name, bytes, error)) return true;
    std::fprintf(stderr, "devsetup_assetgen: %s\n", error.c_str());
    return false;
}

// A packed DIB whose negative height says that its rows are stored top row first, as they are.
kelvorn::assets::Bytes TopDownDib(const kelvorn::assets::IndexedImage& image) {
    kelvorn::assets::Bytes dib = kelvorn::assets::PackedDib(image);
    const std::uint32_t height = static_cast<std::uint32_t>(-image.height);
    for (int i = 0; i < 4; ++i)
        dib[8 + i] = static_cast<std::uint8_t>(height >> (8 * i));
    return dib;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        std::fprintf(stderr, "devsetup_assetgen: unexpected argument '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    if (out.empty()) {
        std::fprintf(stderr, "devsetup_assetgen: --out DIR is required\n%s", kUsage);
        return 2;
    }
    const kelvorn::assets::IndexedImage icon = devsetup::assets::BuildSetupIcon();
    bool ok = Write(out, "icon108.dib", TopDownDib(icon));
    ok = ok && Write(out, "icon108.bmp", kelvorn::assets::BmpFile(icon));
    return ok ? 0 : 1;
}
