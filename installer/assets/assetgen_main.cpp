// setup_assetgen: draws setup's icon as the resource file the program embeds.
#include <string>

#include "game/assets/file_formats.h"
#include "game/assets/generator_cli.h"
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
    // A status of zero or more ends the program at once with that exit code; only a negative one
    // lets it go on to draw and write.
    if (int status = kelvorn::assets::ParseGeneratorCommandLine(argc, argv, "setup_assetgen",
                                                                kUsage, {{"--out", &out, true}});
        status >= 0) {
        return status;
    }
    const kelvorn::assets::IndexedImage icon = setupart::BuildSetupIcon();
    // Both files are made from the same picture, so the viewing copy cannot differ from the
    // embedded one.
    bool ok = kelvorn::assets::WriteGenerated("setup_assetgen", out, "icon129.dib",
                                              kelvorn::assets::PackedIcon(icon));
    // The && skips this write once the first has failed; either failure makes the exit status 1.
    ok = ok && kelvorn::assets::WriteGenerated("setup_assetgen", out, "icon129.bmp",
                                               kelvorn::assets::BmpFile(icon));
    return ok ? 0 : 1;
}
