// Registry set-up for the runtime and for tests.
#pragma once

#include <string>

namespace plat {

// Names the registry file of this run. The file need not exist: a missing file is an empty
// registry, created by the first change. Until a file is set every registry call fails with
// ERROR_BADDB. Forgets the last problem.
void SetRegistryFile(const std::string& path);

// The lock file beside the registry file that every reader (shared) and writer (exclusive)
// holds with flock while it works on the file.
std::string RegistryLockPath();

}  // namespace plat
