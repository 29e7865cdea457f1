// The look of the window system: the late-1990s desktop's colours and its raised and sunken
// edges. Internal to the platform.
#pragma once

#include "platform/drawing/gdi.h"

namespace plat::look {

constexpr ColorRef Face = Rgb(192, 192, 192);
constexpr ColorRef Shadow = Rgb(128, 128, 128);
constexpr ColorRef Highlight = Rgb(255, 255, 255);
constexpr ColorRef DarkShadow = Rgb(0, 0, 0);
constexpr ColorRef Text = Rgb(0, 0, 0);
constexpr ColorRef GrayText = Rgb(128, 128, 128);
constexpr ColorRef Window = Rgb(255, 255, 255);
constexpr ColorRef Selection = Rgb(0, 0, 128);
constexpr ColorRef SelectionText = Rgb(255, 255, 255);
constexpr ColorRef ActiveCaption = Rgb(0, 0, 128);
constexpr ColorRef InactiveCaption = Rgb(128, 128, 128);
constexpr ColorRef CaptionText = Rgb(255, 255, 255);
constexpr ColorRef InactiveCaptionText = Rgb(192, 192, 192);
constexpr ColorRef Desktop = Rgb(0, 128, 128);

// A rectangle filled with one colour.
void Fill(Hdc hdc, const Rect& rect, ColorRef color);
// A one-pixel frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void Frame(Hdc hdc, const Rect& rect, ColorRef topLeft, ColorRef bottomRight);
// Two-pixel edges as buttons and fields have them; they return the rectangle inside.
Rect Raised(Hdc hdc, const Rect& rect);   // a button, a window's frame
Rect Sunken(Hdc hdc, const Rect& rect);   // an edit field, a check box
Rect Pressed(Hdc hdc, const Rect& rect);  // a button held down
// An etched frame (group boxes) or line (menu separators).
void EtchedFrame(Hdc hdc, const Rect& rect);
void EtchedLine(Hdc hdc, int left, int right, int y);
// The dotted focus rectangle.
void FocusFrame(Hdc hdc, const Rect& rect);

}  // namespace plat::look
