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
#include "x11_windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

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
    makeWindowManagerAtoms (d);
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
