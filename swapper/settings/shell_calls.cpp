/*
 * Records each beep and program start as a transcript event and returns true; nothing is sounded
 * or started here.
 */
#include "swapper/settings/shell_calls.h"

#include "platform/core/transcript.h"

namespace shell_calls {

bool MessageBeep(std::uint32_t type) {
    plat::RecordEvent("beep", {{"type", static_cast<std::int64_t>(type)}});
    return true;
}

bool CreateProcess(const std::string& program, const std::string& commandLine) {
    plat::RecordEvent("start", {{"program", program}, {"args", commandLine}});
    return true;
}

}  // namespace shell_calls
