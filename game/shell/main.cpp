// kelvorn: the maze shooter.
#include <cstdio>
#include <string>

#include "game/shell/game_thread.h"
#include "game/shell/resources.h"
#include "game/shell/script_commands.h"
#include "game/shell/start_game.h"
#include "game/world/level.h"
#include "platform/core/resources.h"
#include "platform/runtime/runtime.h"
#include "platform/windows/window.h"

#ifndef KELVORN_WITHOUT_ATLAS
// At 0, the default, main asks for the resource table with the atlas; a build that defines it as 1
// gets the table without.
#define KELVORN_WITHOUT_ATLAS 0
#endif

namespace {

constexpr char Footer[] =
    "Keys: arrows walk and turn, left Shift with Left/Right slides, Ctrl shoots, M shows the\n"
    "map, P pauses, Q restores energy, Esc quits; F11 full screen, F12 saves a screenshot.\n";

}  // namespace

int main(int argc, char** argv) {
    plat::CommandLine commandLine({"kelvorn",
                                   "Kelvorn: find the key in the maze, shoot the monsters.",
                                   plat::Machine::Handheld});
    std::string levelFile;
    std::uint32_t passRate = 30;
    commandLine.AddOption("--level", &levelFile, "FILE",
                          "play the level in FILE: 38 lines of 50 characters ('.' for a space)");
    commandLine.AddUnsigned("--pass-rate", &passRate, nullptr, "HZ",
                            "game loop passes per second in a window (default 30; 0 unpaced)");
    commandLine.SetFooter(Footer);
    RegisterGameScriptCommands();
    int exitCode = 0;
    if (!commandLine.Parse(argc, argv, &exitCode)) return exitCode;

    // Loaded first so that a run without --level has a map. A level file that fails to load ends
    // the program with code 2 before the runtime starts.
    LoadShippedLevel();
    if (!levelFile.empty()) {
        std::string message;
        if (!LoadLevelFile(levelFile, &message)) {
            std::fprintf(stderr, "kelvorn: %s\n", message.c_str());
            return 2;
        }
    }
    if (!plat::StartRuntime()) return 2;
    // Pass rate and scripting are settled before RunGame, so the game loop does not begin under
    // the gate's defaults, unscripted at 30 passes a second.
    SetPassRate(passRate);
    SetScriptedPasses(plat::IsScripted());
    // Once the script is over nobody grants passes; switching scripting off wakes a game thread
    // blocked in WaitForPass and lets it continue at the pass rate.
    plat::SetScriptEndHandler([] { SetScriptedPasses(false); });
    plat::Hinstance instance = plat::CreateInstance(KelvornResources(!KELVORN_WITHOUT_ATLAS));
    int result = RunGame(instance, plat::SW_SHOW);
    plat::StopRuntime();
    return result;
}
