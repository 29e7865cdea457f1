// ornavel_assetgen: draws Ornavel's product pictures and tray icon as the resource files the
// program embeds, and a few wallpapers for a demo device.

#include <string>

#include "game/assets/generator_cli.h"
#include "swapper/assets/pictures.h"

namespace {

using ornavel::assets::Bytes;

// The file names and depths listed here are written out again in main, so a change to one needs
// the same change to the other.
constexpr const char* kUsage =
    "Usage: ornavel_assetgen --out DIR [--demo DIR]\n"
    "\n"
    "Draws Ornavel's pictures and writes them into DIR (which must exist):\n"
    "  product102.dib   bitmap 102, 182 by 36, 8 bits (packed DIB, rows top first)\n"
    "  product110.dib   bitmap 110, 185 by 37, 2 bits in four greys (same layout)\n"
    "  icon104.dib      the tray icon, 16 by 16, 8 bits, index 0 transparent (rows top first)\n"
    "  product102.bmp, product110.bmp   the two pictures as ordinary files, for viewing\n"
    "With --demo, also the wallpapers of a demo device's \"new\" folder into that folder:\n"
    "  dunes.bmp (8 bits), lagoon.bmp (24 bits), fern.2bp and moon.2bp (2 bits)\n"
    "\n"
    "Options:\n"
    "  --out DIR    folder for the resources\n"
    "  --demo DIR   folder for the demo wallpapers (must exist)\n"
    "  --help       show this text\n";

bool Write(const std::string& dir, const std::string& name, const Bytes& bytes) {
    return kelvorn::assets::WriteGenerated("ornavel_assetgen", dir, name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::string demo;
    // A status of 0 or more ends the program with that exit code; a negative one means the folders
    // are set and work goes on.
    if (int status = kelvorn::assets::ParseGeneratorCommandLine(
            argc, argv, "ornavel_assetgen", kUsage,
            {{"--out", &out, true}, {"--demo", &demo, false}});
        status >= 0) {
        return status;
    }

    using namespace ornavel::assets;
    // Each picture is drawn at its own size, not scaled from the other. The reduced image is kept
    // because both its .dib and its .bmp are made from it, so the viewing copy shows the same
    // pixels as the resource.
    const IndexedImage picture8 = ToPalette(DrawProductPicture(kProductWidth8, kProductHeight8));
    const IndexedImage picture2 = ToGreys(DrawProductPicture(kProductWidth2, kProductHeight2));
    bool ok = Write(out, "product102.dib", ResourceDib(picture8, 8));
    // After the first failed write, ok skips the rest; files already written stay in place.
    ok = ok && Write(out, "product110.dib", ResourceDib(picture2, 2));
    ok = ok && Write(out, "icon104.dib", kelvorn::assets::PackedIcon(BuildTrayIcon()));
    ok = ok && Write(out, "product102.bmp", IndexedBmpFile(picture8, 8));
    ok = ok && Write(out, "product110.bmp", IndexedBmpFile(picture2, 2));
    if (!demo.empty()) {
        for (const DemoWallpaper& wallpaper : BuildDemoWallpapers()) {
            // The loop still runs through the list after a failure but writes nothing more.
            ok = ok && Write(demo, wallpaper.name, wallpaper.bytes);
        }
    }
    return ok ? 0 : 1;
}
