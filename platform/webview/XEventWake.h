// Keeps the framework's X event loop from sleeping on events it already holds.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's loop reads X events only when its connection becomes
// readable, but Xlib also reads events during any round trip on that
// connection (the framework makes one each time it asks whether a window is
// minimised) and keeps them in its queue: such an event, a close request
// among them, waits there until some later event arrives, for ever on a
// quiet screen. Called on the message thread after such round trips: when
// events wait in the queue, an event of no meaning is sent to the window's
// own X window, which wakes the loop, and the loop then handles them all.
void wakeForQueuedWindowEvents (juce::Component& window);
