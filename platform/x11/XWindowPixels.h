// Reading a window's pixels from the X server, shared by the application's
// window picture and the test tool that pictures the standalone's window.
// Xlib only, so a tool without the framework can use it.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>

// The part of a window that lies on its screen, in the window's coordinates.
struct ScreenPart
{
    int left = 0, top = 0, width = 0, height = 0;
};

// X refuses a picture reaching past the screen, so only this part is read.
// False when the window lies wholly off the screen or X does not answer.
inline bool screenPartOf (Display* display, Window window, const XWindowAttributes& attributes, ScreenPart& part)
{
    XWindowAttributes root {};
    int rootX = 0, rootY = 0;
    Window child = 0;
    if (! XGetWindowAttributes (display, attributes.root, &root)
        || ! XTranslateCoordinates (display, window, attributes.root, 0, 0, &rootX, &rootY, &child))
        return false;
    part.left = std::max (0, -rootX);
    part.top = std::max (0, -rootY);
    part.width = std::min (attributes.width, root.width - rootX) - part.left;
    part.height = std::min (attributes.height, root.height - rootY) - part.top;
    return part.width > 0 && part.height > 0;
}

// One colour channel of a pixel as 0..255, by the image's mask for it.
inline unsigned channelOf (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto maximum = mask >> shift;
    return (unsigned) (((pixel & mask) >> shift) * 255 / maximum);
}
