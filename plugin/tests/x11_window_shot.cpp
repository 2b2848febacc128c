// Drives the standalone application's window under a bare X server for the
// tests that look at it.
//
//   x11_window_shot hold                      make the window-manager atoms, print "ready", stay connected
//   x11_window_shot shot <title> <file.ppm>   picture of the window (its part on the screen); prints its size, the share of
//                                             pixels in the page's navy, the count of light pixels
//                                             below the top tenth (where the wrapper's own bars are)
//                                             and the share of dark blue pixels (the page's panels
//                                             are lighter shades of its navy)
//   x11_window_shot close <title>             ask the window to close
//   x11_window_shot hide <title>              unmap the window, as a window manager does when it is
//                                             minimised, and print its id
//   x11_window_shot show <id>                 map the window of that id again
//   x11_window_shot wait-page <title> <ms>    watch the window until it shows the page (dark blue
//                                             above 0.6, navy below 0.5), then print "page" and the
//                                             CLOCK_MONOTONIC time of that picture in seconds
//
// shot and close answer 1 when no viewable window has the title, wait-page
// when the page is not shown within the time.
#include "x11_windows.h"
#include "XWindowPixels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace
{
bool isNavy (unsigned r, unsigned g, unsigned b)
{
    auto near = [] (unsigned v, unsigned want) { return (v > want ? v - want : want - v) <= 6; };
    return near (r, 0x0b) && near (g, 0x10) && near (b, 0x33);
}

bool isDarkBlue (unsigned r, unsigned g, unsigned b)
{
    return b >= r + 20 && b >= g + 15 && b < 140;
}

struct Picture
{
    int width = 0, height = 0;
    double navy = 0, blue = 0;
    long light = 0;
};

// Pictures the window, writing it to path unless that is null.
bool picture (Display* d, Window w, const char* path, Picture& result)
{
    // Only the part on the screen is taken, so the reading never depends on the window's size.
    XWindowAttributes a;
    ScreenPart part;
    if (! XGetWindowAttributes (d, w, &a) || ! screenPartOf (d, w, a, part))
        return false;
    XImage* image = XGetImage (d, w, part.left, part.top, (unsigned) part.width, (unsigned) part.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    FILE* out = path != nullptr ? std::fopen (path, "wb") : nullptr;
    if (out != nullptr)
        std::fprintf (out, "P6\n%d %d\n255\n", part.width, part.height);
    long navy = 0, light = 0, blue = 0;
    for (int y = 0; y < part.height; ++y)
    {
        for (int x = 0; x < part.width; ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            const unsigned r = channelOf (pixel, image->red_mask), g = channelOf (pixel, image->green_mask),
                           b = channelOf (pixel, image->blue_mask);
            navy += isNavy (r, g, b) ? 1 : 0;
            blue += isDarkBlue (r, g, b) ? 1 : 0;
            light += (y > part.height / 10 && r + g + b > 3 * 160) ? 1 : 0;
            if (out != nullptr)
            {
                const unsigned char rgb[3] = { (unsigned char) r, (unsigned char) g, (unsigned char) b };
                std::fwrite (rgb, 1, 3, out);
            }
        }
    }
    if (out != nullptr)
        std::fclose (out);
    XDestroyImage (image);
    const double area = (double) part.width * part.height;
    result = { part.width, part.height, (double) navy / area, (double) blue / area, light };
    return true;
}

int shot (Display* d, Window w, const char* path)
{
    Picture p;
    if (! picture (d, w, path, p))
        return 1;
    std::printf ("size %dx%d navy %.3f light %ld blue %.3f\n", p.width, p.height, p.navy, p.light, p.blue);
    return 0;
}

double monotonicSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

int waitForPage (Display* d, const char* title, int timeoutMs)
{
    const double deadline = monotonicSeconds() + timeoutMs / 1000.0;
    while (monotonicSeconds() < deadline)
    {
        Picture p;
        const double taken = monotonicSeconds();
        const Window w = findByTitle (d, DefaultRootWindow (d), title);
        if (w != 0 && picture (d, w, nullptr, p) && p.blue > 0.6 && p.navy < 0.5)
        {
            std::printf ("page %.6f\n", taken);
            return 0;
        }
        usleep (2000);
    }
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
    {
        std::fprintf (stderr, "no X display\n");
        return 2;
    }
    XSetErrorHandler (ignoreErrors);
    const char* command = argv[1];
    if (std::strcmp (command, "hold") == 0)
    {
        makeWindowManagerAtoms (d);
        std::printf ("ready\n");
        std::fflush (stdout);
        for (;;)
            pause();
    }
    if (argc < 3)
        return 2;
    if (std::strcmp (command, "show") == 0)
    {
        XMapWindow (d, (Window) std::strtoul (argv[2], nullptr, 10));
        XSync (d, False);
        XCloseDisplay (d);
        return 0;
    }
    if (std::strcmp (command, "wait-page") == 0 && argc >= 4)
    {
        const int result = waitForPage (d, argv[2], std::atoi (argv[3]));
        XCloseDisplay (d);
        return result;
    }
    const Window w = findByTitle (d, DefaultRootWindow (d), argv[2]);
    int result = 1;
    if (w != 0 && std::strcmp (command, "shot") == 0 && argc >= 4)
        result = shot (d, w, argv[3]);
    else if (w != 0 && std::strcmp (command, "hide") == 0)
    {
        XUnmapWindow (d, w);
        XSync (d, False);
        std::printf ("%lu\n", (unsigned long) w);
        result = 0;
    }
    else if (w != 0 && std::strcmp (command, "close") == 0)
    {
        requestClose (d, w);
        result = 0;
    }
    XCloseDisplay (d);
    return result;
}
