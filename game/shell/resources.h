// Kelvorn's resource table: strings 1 and 2, the TEXTURE atlas, icon 202 and the WAVE
// sounds 101, 105, 107, 108 and 109.
#pragma once

#include <span>

#include "platform/core/resources.h"

// withAtlas false leaves the TEXTURE resource out (to see how start-up fails without it).
std::span<const plat::ResourceEntry> KelvornResources(bool withAtlas);
