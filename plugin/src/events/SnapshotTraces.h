// Stored snapshots overlaid behind the live spectrum: one cache entry per
// overlaid name, loaded once, its spectrum put onto the current bin grid and
// its left/right bands computed once.
#pragma once

#include "SemitoneBands.h"
#include "Snapshot.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

class EventHost;

struct SnapshotTrace
{
    juce::String name;
    Snapshot snapshot;
    bool loaded = false;        // a failed load is not tried again while the name stays
    std::vector<float> bins;    // the spectrum on the current analyser bins
    std::array<float, kSemitoneBands> bandsL {}, bandsR {};
    bool bandsReady = false;
};

// The current analyser's grid the overlays are drawn on.
struct SpectrumGrid
{
    size_t bins = 0;
    double sampleRate = 48000.0;
    int fftSize = 0;
    float slope = 0.0f;
};

class SnapshotTraces
{
public:
    // Follows the overlay list and answers the entries, in its order; crowd
    // adds each snapshot's left/right bands.
    juce::var pass (const juce::StringArray& overlaySnapshots, const SpectrumGrid& grid, bool crowd, EventHost& host);

    std::vector<SnapshotTrace> cache;
};
