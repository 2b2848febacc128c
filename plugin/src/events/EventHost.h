// What the editor's tick needs of the editor around it: whether its web view
// is on screen, the way events reach the page, and the steps that find my
// track, the A/B experiment, key capture and the snapshots add to the tick.
// The editor implements it; tests give their own.
#pragma once

#include "events/MeterValues.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

struct Snapshot;

class EventHost
{
public:
    virtual ~EventHost() = default;

    // The web view is visible and its window neither minimised nor off screen.
    virtual bool isBrowserShowing() = 0;
    // Sends an event to the page while the web view is visible.
    virtual void emitEvent (const juce::Identifier& eventId, const juce::var& object) = 0;

    // Every tick, after the meters event.
    virtual void trackMatchTick (const MeterValues& meters) = 0;
    virtual void experimentTick (const MeterValues& meters) = 0;

    // Every spectrum event: the key capture's step, once the live chroma is in;
    // the snapshot capture's step with a fresh meters copy.
    virtual void keyCaptureTick() = 0;
    virtual void captureTick (const MeterValues& meters) = 0;

    // The snapshot list and capture status the page shows.
    virtual juce::var getSnapshotsVar() = 0;
    // Reads the stored snapshot of that name into the record; false when none is valid.
    virtual bool loadSnapshot (const juce::String& name, Snapshot& into) = 0;
    // Puts a stored spectrum onto the bin grid of the given rate and FFT size, tilted.
    virtual void resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock,
                                   float* destination, size_t count, double targetRate, int targetBlock,
                                   float tilt) = 0;
};
