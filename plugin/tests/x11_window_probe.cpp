// Waits for a mapped top-level window with an exact title and asks it to close
// the way a window manager would (WM_DELETE_WINDOW).
//
//   x11_window_probe <title> <seconds>
//
// Prints "ready" once connected, "shown <id>" when the window is viewable and
// "closing" after the request is sent. A bare X server has no window-manager
// atoms and the framework only looks up atoms that already exist when it
// starts, so the probe creates them first and stays connected (an X server
// with no clients resets and forgets them).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
bool hasTitle (Display* d, Window w, const std::string& title)
{
    XTextProperty text {};
    if (! XGetWMName (d, w, &text) || text.value == nullptr)
        return false;
    const bool match = title == std::string (reinterpret_cast<const char*> (text.value), text.nitems);
    XFree (text.value);
    return match;
}

Window findByTitle (Display* d, Window w, const std::string& title)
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

void requestClose (Display* d, Window w)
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
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        std::fprintf (stderr, "no X display\n");
        return 2;
    }
    for (const char* atom : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING", "WM_STATE" })
        XInternAtom (d, atom, False);
    XSync (d, False);
    std::printf ("ready\n");
    std::fflush (stdout);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (std::atoi (argv[2]));
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (Window w = findByTitle (d, DefaultRootWindow (d), argv[1]))
        {
            std::printf ("shown %lu\n", (unsigned long) w);
            std::fflush (stdout);
            std::this_thread::sleep_for (std::chrono::milliseconds (500)); // let it finish starting
            requestClose (d, w);
            std::printf ("closing\n");
            std::fflush (stdout);
            std::this_thread::sleep_for (std::chrono::seconds (2));
            XCloseDisplay (d);
            return 0;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return 1;
}
