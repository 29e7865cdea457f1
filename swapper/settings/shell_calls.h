// Two services of the handheld's shell that the settings use: the warning beep and starting
// another program (the help viewer).
//
// Stand-in: the shell layer is taking these calls. Until they land they only record what they
// would do in the transcript, as the shell's own will; switching is the alias at the end.
#pragma once

#include <cstdint>
#include <string>

namespace shell_calls {

// MessageBeep() :
//  Sounds the system beep of `type` (an MB_ICON* value): records {"event":"beep","type":type}.
//  Returns true.
bool MessageBeep(std::uint32_t type);

// CreateProcess() :
//  Starts `program` with `commandLine` and does not wait: records
//  {"event":"start","program":program,"args":commandLine}. Returns true.
bool CreateProcess(const std::string& program, const std::string& commandLine);

}  // namespace shell_calls

namespace shell = shell_calls;
