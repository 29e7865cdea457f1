// kelvorn_assetgen: draws Kelvorn's pictures and synthesises its sounds, and writes them as
// the resource files that the game embeds.

#include <string>

#include "game/assets/atlas.h"
#include "game/assets/file_formats.h"
#include "game/assets/generator_cli.h"
#include "game/assets/sounds.h"

namespace {

using kelvorn::assets::Bytes;

constexpr const char* kUsage =
    "Usage: kelvorn_assetgen --out DIR\n"
    "\n"
    "Draws Kelvorn's texture atlas and small icon and synthesises its sounds, and writes\n"
    "them into DIR (which must exist):\n"
    "  texture.dib    the TEXTURE bitmap resource (packed DIB, rows stored top first)\n"
    "  atlas.bmp      the same picture as an ordinary BMP file, for viewing\n"
    "  icon202.dib    the window's small icon, 32 by 32, same format as texture.dib\n"
    "  wave101.wav    shot\n"
    "  wave105.wav    monster touching the player\n"
    "  wave107.wav    ammunition taken\n"
    "  wave108.wav    energy pack taken\n"
    "  wave109.wav    key taken\n"
    "\n"
    "Options:\n"
    "  --out DIR   folder to write into\n"
    "  --help      show this text\n";

bool Write(const std::string& dir, const std::string& name, const Bytes& bytes) {
    return kelvorn::assets::WriteGenerated("kelvorn_assetgen", dir, name, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    // A status of zero or more ends the run with that exit code; a negative one means carry on,
    // with `out` filled in through the pointer in the option list.
    if (int status = kelvorn::assets::ParseGeneratorCommandLine(argc, argv, "kelvorn_assetgen",
                                                                kUsage, {{"--out", &out, true}});
        status >= 0) {
        return status;
    }

    using namespace kelvorn::assets;
    const IndexedImage atlas = BuildAtlas();
    // The && chain stops at the first failed write: later files are neither built nor written,
    // while those already written stay in DIR.
    bool ok = Write(out, "texture.dib", PackedDib(atlas));
    ok = ok && Write(out, "atlas.bmp", BmpFile(atlas));
    ok = ok && Write(out, "icon202.dib", PackedIcon(BuildSmallIcon()));
    for (const SoundResource& sound : kSoundResources) {
        // Checked before the sound is synthesised, so a failure above or in the previous round
        // skips the remaining sounds.
        if (!ok) break;
        // The number in the file name is the sound's id, so 101 gives wave101.wav, as the usage
        // text lists it.
        const std::string name = "wave" + std::to_string(sound.id) + ".wav";
        ok = Write(out, name, WaveFile(SynthesizeSound(sound.id)));
    }
    // One failed write is enough to make the exit code 1.
    return ok ? 0 : 1;
}
