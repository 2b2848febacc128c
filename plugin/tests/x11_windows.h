// Finding a top-level window by its exact title and asking it to close the
// way a window manager would, for the tests that drive the standalone
// application under a bare X server.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

inline bool hasTitle (Display* d, Window w, const std::string& title)
{
    XTextProperty text {};
    if (! XGetWMName (d, w, &text) || text.value == nullptr)
        return false;
    const bool match = title == std::string (reinterpret_cast<const char*> (text.value), text.nitems);
    XFree (text.value);
    return match;
}

// The first viewable window with that title, or 0.
inline Window findByTitle (Display* d, Window w, const std::string& title)
{
    XWindowAttributes a;
    if (hasTitle (d, w, title) && XGetWindowAttributes (d, w, &a) && a.map_state == IsViewable)
        return w;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree (d, w, &root, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count && found == 0; ++i)
            found = findByTitle (d, children[i], title);
        if (children)
            XFree (children);
    }
    return found;
}

inline void requestClose (Display* d, Window w)
{
    XEvent e {};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom (d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long) XInternAtom (d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent (d, w, False, NoEventMask, &e);
    XSync (d, False);
}

// Other clients' windows come and go while a tool walks the tree; Xlib's
// default handler would end the tool on the first BadWindow.
inline int ignoreErrors (Display*, XErrorEvent*) { return 0; }

// A bare X server has no window-manager atoms, and the framework only looks
// up atoms that already exist when it starts: make them first, and keep the
// connection open (a server with no clients resets and forgets them).
inline void makeWindowManagerAtoms (Display* d)
{
    XSetErrorHandler (ignoreErrors);
    for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
        XInternAtom (d, atom, False);
    XSync (d, False);
}
