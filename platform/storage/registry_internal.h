// Registry set-up for the runtime and for tests.
#pragma once

#include <optional>
#include <string>

#include "platform/core/session.h"

namespace plat {

// Names the registry file of this run. The file need not exist: a missing file is an empty
// registry, created by the first change. Until a file is set every registry call fails with
// ERROR_BADDB. Forgets the last problem.
void SetRegistryFile(const std::string& path);

// Makes REG_SZ sizes count in `machine`'s units (see registry.h). Until set, and after
// std::nullopt, they count bytes + 1, as on the desktop.
void SetRegistryMachine(std::optional<Machine> machine);

// The lock file beside the registry file that every reader (shared) and writer (exclusive)
// holds with flock while it works on the file.
std::string RegistryLockPath();

}  // namespace plat
