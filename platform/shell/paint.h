// The shells' look: a late-90s grey face with 3-D edges.
#pragma once

#include "platform/core/types.h"

namespace plat::shell {

inline constexpr ColorRef FaceColor = Rgb(192, 192, 192);
inline constexpr ColorRef LightColor = Rgb(255, 255, 255);
inline constexpr ColorRef ShadowColor = Rgb(128, 128, 128);
inline constexpr ColorRef DarkColor = Rgb(0, 0, 0);
inline constexpr ColorRef TextColor = Rgb(0, 0, 0);
// The plain desktop of both machines.
inline constexpr ColorRef DesktopColor = Rgb(0, 128, 128);

void Fill(Hdc dc, const Rect& r, ColorRef color);
// Two lines deep: light above and left, dark below and right.
void RaisedEdge(Hdc dc, const Rect& r);
// One line deep: dark above and left, light below and right.
void SunkenEdge(Hdc dc, const Rect& r);

}  // namespace plat::shell
