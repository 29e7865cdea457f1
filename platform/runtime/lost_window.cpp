#include "platform/runtime/lost_window.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/detail.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define BUNDLE_HAVE_XLIB 1
#else
#define BUNDLE_HAVE_XLIB 0
#endif

namespace plat::detail {

namespace {

std::atomic<bool> windowGone{false};

#if BUNDLE_HAVE_XLIB
XErrorHandler previousErrorHandler = nullptr;

// A window destroyed from outside turns every later request on it into an error. That is no
// fault of the program: it ends as if the window had been closed.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        windowGone.store(true);
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

// Nothing more can be shown or asked once the connection is gone, and Xlib ends the process
// when this returns: end it here, as a closed window would.
int OnConnectionLost(Display*) {
    CloseTranscript();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
#endif

}  // namespace

void GuardAgainstLostWindow(const char* videoDriver) {
#if BUNDLE_HAVE_XLIB
    if (videoDriver == nullptr || std::strcmp(videoDriver, "x11") != 0) return;
    // The Xlib that SDL loaded; none is loaded here.
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIoError = XIOErrorHandler (*)(XIOErrorHandler);
    auto setError = reinterpret_cast<SetError>(::dlsym(xlib, "XSetErrorHandler"));
    auto setIoError = reinterpret_cast<SetIoError>(::dlsym(xlib, "XSetIOErrorHandler"));
    if (setError != nullptr) previousErrorHandler = setError(OnXError);
    if (setIoError != nullptr) setIoError(OnConnectionLost);
    ::dlclose(xlib);  // SDL keeps its own reference
#else
    (void)videoDriver;
#endif
}

bool WindowGone() {
    return windowGone.load();
}

bool WindowManagerRunning(const char* videoDriver) {
#if BUNDLE_HAVE_XLIB
    if (videoDriver == nullptr || std::strcmp(videoDriver, "x11") != 0) return true;
    void* xlib = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return true;
    using OpenDisplay = Display* (*)(const char*);
    using CloseDisplay = int (*)(Display*);
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    using RootOf = Window (*)(Display*);
    auto open = reinterpret_cast<OpenDisplay>(::dlsym(xlib, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(::dlsym(xlib, "XCloseDisplay"));
    auto intern = reinterpret_cast<InternAtom>(::dlsym(xlib, "XInternAtom"));
    auto get = reinterpret_cast<GetProperty>(::dlsym(xlib, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(::dlsym(xlib, "XFree"));
    auto root = reinterpret_cast<RootOf>(::dlsym(xlib, "XDefaultRootWindow"));
    bool running = true;
    Display* display = open && close && intern && get && release && root ? open(nullptr) : nullptr;
    if (display != nullptr) {
        // A window manager of today names its check window on the root window.
        const Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        running = check != None &&
                  get(display, root(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                      &items, &after, &data) == Success &&
                  type != None && items > 0;
        if (data != nullptr) release(data);
        close(display);
    }
    ::dlclose(xlib);
    return running;
#else
    (void)videoDriver;
    return true;
#endif
}

}  // namespace plat::detail
