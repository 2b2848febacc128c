// A plain X window for the tests and benchmarks that picture windows: placed
// where asked (no window manager moves it), mapped, and shown by the server
// before it returns.
#pragma once

#include <X11/Xlib.h>

inline Window mapShownWindow (Display* display, int x, int y, unsigned width, unsigned height)
{
    const Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), x, y, width, height, 0, 0, 0);
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    XChangeWindowAttributes (display, window, CWOverrideRedirect, &attributes);
    XSelectInput (display, window, ExposureMask);
    XMapWindow (display, window);
    XEvent event {};
    do
        XNextEvent (display, &event);
    while (event.type != Expose);
    return window;
}
