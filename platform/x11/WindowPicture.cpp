/*
 * Takes one picture over a fresh connection to the X server: it finds the on-screen part of the
 * window, fetches those pixels and copies them into an opaque image. An X error meanwhile raises a
 * file-wide flag instead of reaching the handler installed before, and a raised flag discards the
 * picture. The error guard must end before the connection closes, because its destructor still
 * talks to the server.
 */
#include "WindowPicture.h"

#include "XWindowPixels.h"

#include <X11/Xutil.h>

#include <cstring>

namespace
{
// Set by the handler while a picture is taken; message thread only.
bool xRefused = false;

int noteXError (Display*, XErrorEvent*)
{
    xRefused = true;
    return 0;
}

// An error handler is the process's, not the connection's: it is swapped in
// only for the few calls of one picture, all on the calling thread.
class CaughtErrors
{
public:
    explicit CaughtErrors (Display* d) : display (d)
    {
        // Errors arrive asynchronously, so those of earlier requests are drained to the previous
        // handler before the flag is cleared.
        XSync (display, False);
        xRefused = false;
        previous = XSetErrorHandler (noteXError);
    }

    ~CaughtErrors()
    {
        // Late errors must arrive while noteXError is still installed; Xlib's default handler
        // would end the program.
        XSync (display, False);
        XSetErrorHandler (previous);
    }

    bool any()
    {
        XSync (display, False);
        return xRefused;
    }

private:
    Display* display;
    XErrorHandler previous = nullptr;
};

bool isPlainArgb (const XImage& image)
{
    const juce::uint32 probe = 1;
    const bool littleEndianHost = *reinterpret_cast<const unsigned char*> (&probe) == 1;
    return image.bits_per_pixel == 32 && image.red_mask == 0xff0000 && image.green_mask == 0xff00
           && image.blue_mask == 0xff && image.byte_order == (littleEndianHost ? LSBFirst : MSBFirst);
}

void copyInto (XImage& source, juce::Image& target)
{
    const juce::Image::BitmapData pixels (target, juce::Image::BitmapData::writeOnly);
    const bool plain = isPlainArgb (source);
    for (int y = 0; y < target.getHeight(); ++y)
    {
        auto* row = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
        if (plain)
        {
            // Rows are stepped by bytes_per_line, which may include padding beyond the width.
            const auto* from = reinterpret_cast<const juce::uint32*> (source.data + (size_t) y * (size_t) source.bytes_per_line);
            for (int x = 0; x < target.getWidth(); ++x)
                row[x] = from[x] | 0xff000000u;
            continue;
        }
        for (int x = 0; x < target.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (&source, x, y);
            // With a red mask of 0xf800, pixel 0x8000 gives 16 * 255 / 31 = 131.
            row[x] = 0xff000000u | (channelOf (pixel, source.red_mask) << 16) | (channelOf (pixel, source.green_mask) << 8)
                     | channelOf (pixel, source.blue_mask);
        }
    }
}

juce::Image take (Display* display, Window window)
{
    XWindowAttributes attributes {};
    ScreenPart part;
    if (! XGetWindowAttributes (display, window, &attributes) || attributes.map_state != IsViewable
        || ! screenPartOf (display, window, attributes, part))
        return {};

    // A window 200 wide at x = -60 is read from left 60, width 140.
    XImage* image = XGetImage (display, window, part.left, part.top, (unsigned) part.width, (unsigned) part.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    // Not cleared first, since copyInto writes every pixel.
    juce::Image picture (juce::Image::ARGB, part.width, part.height, false);
    copyInto (*image, picture);
    XDestroyImage (image);
    return picture;
}
} // namespace

juce::Image pictureOfXWindow (unsigned long window)
{
    if (window == 0)
        return {};
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};
    juce::Image picture;
    {
        CaughtErrors errors (display);
        picture = take (display, (Window) window);
        if (errors.any())
            picture = {};
    }
    XCloseDisplay (display);
    return picture;
}
