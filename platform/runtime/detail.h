// Internals of the runtime. Not for programs.
#pragma once

#include <string>

#include "platform/windows/detail.h"

namespace plat::detail {

Presenter* CreateSdlPresenter(std::string* error);

// ---- script
void StartScript(const std::string& path);
void StopScript();
// Runs one command if the script is armed and a line is ready; true when it ran one.
bool RunScriptStep();

}  // namespace plat::detail
