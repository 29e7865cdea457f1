// setup_assetgen: draws setup's icon as the resource file the program embeds.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/assets/file_formats.h"
#include "installer/assets/setup_icon.h"

namespace {

constexpr const char* kUsage =
    "Usage: setup_assetgen --out DIR\n"
    "\n"
    "Writes into DIR (which must exist):\n"
    "  icon129.dib   icon 129, 32 by 32, 8 bits, index 0 transparent (packed DIB, rows top "
    "first)\n"
    "  icon129.bmp   the same picture as an ordinary file, for viewing\n";

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
            continue;
        }
        std::fprintf(stderr, "setup_assetgen: unexpected argument '%s'\n%s", argv[i], kUsage);
        return 2;
    }
    if (out.empty()) {
        std::fprintf(stderr, "setup_assetgen: --out DIR is required\n%s", kUsage);
        return 2;
    }
    const kelvorn::assets::IndexedImage icon = setupart::BuildSetupIcon();
    std::string error;
    if (!kelvorn::assets::WriteWholeFile(out + "/icon129.dib", kelvorn::assets::PackedDib(icon),
                                         error) ||
        !kelvorn::assets::WriteWholeFile(out + "/icon129.bmp", kelvorn::assets::BmpFile(icon),
                                         error)) {
        std::fprintf(stderr, "setup_assetgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
