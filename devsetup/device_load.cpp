/*
 * Runs one installation through the loader library, from asking the handheld for its processor to
 * showing the result. The processor text goes into both the load command and the renaming of
 * files, so it is fetched before either.
 */
#include "devsetup/device_load.h"

#include <string>

#include "devsetup/load_command.h"
#include "devsetup/loader_library.h"
#include "devsetup/staging.h"
#include "platform/windows/msgbox.h"

namespace {

constexpr char LoaderCaption[] = "HPC Setup";

}  // namespace

int LoadOntoDevice(plat::Hwnd owner, const char* name, const char* quotedDir, std::uint32_t size) {
    Load_Init();
    Load_PegFreeSpace();
    char processor[PpcCpuTypeSize] = {};
    Load_PegCpuType(processor);
    processor[PpcCpuTypeSize - 1] = '\0';

    // Checked before any file is touched, so a refused command leaves nothing behind.
    std::string command;
    std::string problem;
    if (!FormLoadCommand(processor, name, quotedDir, size, &command, &problem)) {
        Load_Exit();
        plat::MessageBox(owner, problem, LoaderCaption, plat::MB_OK | plat::MB_ICONERROR);
        return LoadInvalidCommandLine;
    }
    PreRenameVer1Files(processor);
    const int result = Load(owner, command.c_str());
    // The loader's sequence is ended before the message box opens, so it is not held open while
    // the user reads.
    Load_Exit();
    if (result != LoadDone)
        plat::MessageBox(owner, LoadResultText(result), LoaderCaption, plat::MB_OK);
    return result;
}
