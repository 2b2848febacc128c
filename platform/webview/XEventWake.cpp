// The framework declares its X layer only for code that asks for it.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XEventWake.h"

void wakeForQueuedWindowEvents (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || system == nullptr || system->getDisplay() == nullptr)
        return;
    auto* display = system->getDisplay();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (XEventsQueued (display, QueuedAlready) == 0) // no I/O: only what Xlib already holds
        return;
    static const Atom type = XInternAtom (display, "TESSIVA_WAKE", False); // a type the framework ignores
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle());
    wake.xclient.message_type = type;
    wake.xclient.format = 32;
    XSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    XFlush (display);
}
