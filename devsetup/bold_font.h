// The wizard pages' heading fonts.
#pragma once

#include "platform/core/types.h"

// MakeBoldFont() :
//  Gives `control` a bold copy of its current font: weight 700, and with `larger` the height
//  value raised by 30 whatever its sign (the dialog font's -10 becomes a line height of 20).
//  The new font stays alive until ReleaseBoldFonts(). A control without a font is left alone.
void MakeBoldFont(plat::Hwnd control, bool larger);

// ReleaseBoldFonts() :
//  Deletes every font MakeBoldFont() made, once no control uses them any more (at the end).
void ReleaseBoldFonts();
