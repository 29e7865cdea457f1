// Internals of the runtime. Not for programs.
#pragma once

#include <string>

#include "platform/windows/detail.h"

namespace plat::detail {

Presenter* CreateSdlPresenter(std::string* error);

// ---- script
// Puts the commands of the runtime and of every layer below into the command table (once).
void RegisterPlatformCommands();
// Runs one command held by `during`, if any: true when it ran one.
bool RunHeldCommand();
void StartScript(const std::string& path);
void StopScript();
// Runs one command if the script is armed and a line is ready; true when it ran one.
bool RunScriptStep();

}  // namespace plat::detail
