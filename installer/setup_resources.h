// setup's resources: dialogs 102 and 103, the license strings 1 to 7, icon 129 and the version
// resource.
#pragma once

#include <span>

#include "installer/framework/version_info.h"
#include "platform/core/resources.h"

// The version resource: 1.0.0.1 with the four entries of setup's string table.
extern const appkit::VersionInfo setupVersion;

std::span<const plat::ResourceEntry> SetupResources();
