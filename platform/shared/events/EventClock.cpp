/*
 * Backs the clock interface with the framework's two millisecond counters and shares one stateless
 * instance, built on first use.
 */
#include "EventClock.h"

namespace
{
class SystemClock final : public EventClock
{
public:
    double highResolutionMs() override { return juce::Time::getMillisecondCounterHiRes(); }
    juce::uint32 millisecondCounter() override { return juce::Time::getMillisecondCounter(); }
};
} // namespace

EventClock& EventClock::system()
{
    static SystemClock clock;
    return clock;
}
