// The X display under a presenter's window: a window that goes away behind the program's
// back (destroyed by another client, or its connection killed by a window manager), and
// whether a window manager is there at all.
#pragma once

namespace plat::detail {

// GuardAgainstLostWindow() :
//  Takes X errors over from Xlib's default handlers, which print a report and end the process
//  with status 1. Errors that say the window is gone are kept quiet and make WindowGone() true;
//  a killed connection ends the process at once with status 0, the transcript flushed. Does
//  nothing unless `videoDriver` is "x11" and Xlib is loaded. Call once, after the window is
//  made.
void GuardAgainstLostWindow(const char* videoDriver);

// True once the X server has said that the window is gone.
bool WindowGone();

// WindowManagerRunning() :
//  Whether a window manager runs on the X display (one that says so, as window managers of
//  today do). Without one a window's full-screen state is no more than a wish: nothing acts
//  on it. True when `videoDriver` is not "x11" or the display cannot be asked.
bool WindowManagerRunning(const char* videoDriver);

}  // namespace plat::detail
