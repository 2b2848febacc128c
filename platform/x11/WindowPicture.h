// The picture of a top-level X window as the screen shows it, the windows
// inside it (the embedded web view) included. It reads the server's copy of
// the window with XGetImage over a connection of its own.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The part of the window that lies on the screen, as an opaque ARGB image;
// a null image when the window is not viewable, lies wholly off the screen
// or the server refuses. X errors are caught here and never end the program.
juce::Image pictureOfXWindow (unsigned long window);
