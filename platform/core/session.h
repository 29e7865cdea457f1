// What every layer may ask about the run: the program, its machine and folder, and how it
// is driven. The runtime fills it in at start; until then a run is interactive, with no
// program name and no machine folder.
#pragma once

#include <string>

namespace plat {

enum class Machine { Handheld, Desktop };

struct ProgramInfo {
    std::string name;         // the executable's name, used in messages
    std::string description;  // one line for --help
    Machine machine = Machine::Handheld;
};

const ProgramInfo& Program();

// The folder that stands for the machine's storage (device or PC folder); empty until the
// runtime has started.
std::string MachineFolder();

// A run without a presenter (no window on the host).
bool IsHeadless();
// A scripted run: the clock is virtual and the script feeds commands when idle.
bool IsScripted();

// Ends a run that met an error it cannot go on from (a script command that cannot apply):
// one line on standard error, exit status 1.
[[noreturn]] void FailScript(const std::string& message);

}  // namespace plat
