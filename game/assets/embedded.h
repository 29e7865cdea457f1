// Kelvorn's resources, built into the program: the TEXTURE atlas, the window's small icon
// and the five WAVE sounds, as the bytes of their resource images.
#pragma once

#include "platform/core/embedded.h"

// The TEXTURE bitmap resource: a packed 8-bit DIB of 640 by 576 (40-byte header, 256-entry
// colour table) whose rows are stored top row first.
plat::EmbeddedBytes EmbeddedTextureAtlas();

// Icon 202, the window's small icon: a packed 8-bit DIB of 32 by 32 in the atlas's format,
// index 0 transparent.
plat::EmbeddedBytes EmbeddedSmallIcon();

// WAVE resource `id` (101 shot, 105 monster, 107 ammunition, 108 energy pack, 109 key) as
// a RIFF WAVE image; {nullptr, 0} for any other id.
plat::EmbeddedBytes EmbeddedWave(int id);
