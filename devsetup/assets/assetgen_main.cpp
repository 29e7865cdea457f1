// devsetup_assetgen: draws devsetup's icon as the resource file the program embeds.
#include <string>

#include "devsetup/assets/setup_icon.h"
#include "game/assets/file_formats.h"
#include "game/assets/generator_cli.h"

namespace {

constexpr const char* kUsage =
    "Usage: devsetup_assetgen --out DIR\n"
    "\n"
    "Draws devsetup's pictures and writes them into DIR (which must exist):\n"
    "  icon108.dib   icon 108, 32 by 32, 8 bits, index 0 transparent (packed DIB, negative "
    "height: rows top first)\n"
    "  icon108.bmp   the same as an ordinary file, for viewing\n";

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // The parser's answer doubles as an exit status: zero or above ends the program at once with
    // that value, and a negative one lets the drawing begin. It fills `out` through the pointer in
    // the option list.
    if (int status = kelvorn::assets::ParseGeneratorCommandLine(argc, argv, "devsetup_assetgen",
                                                                kUsage, {{"--out", &out, true}});
        status >= 0) {
        return status;
    }
    const kelvorn::assets::IndexedImage icon = devsetup::assets::BuildSetupIcon();
    bool ok = kelvorn::assets::WriteGenerated("devsetup_assetgen", out, "icon108.dib",
                                              kelvorn::assets::PackedIcon(icon));
    // The && skips the second file once the first has failed, so a failed icon108.dib is not
    // followed by a fresh icon108.bmp, and a failure of either one makes the exit status 1.
    ok = ok && kelvorn::assets::WriteGenerated("devsetup_assetgen", out, "icon108.bmp",
                                               kelvorn::assets::BmpFile(icon));
    return ok ? 0 : 1;
}
