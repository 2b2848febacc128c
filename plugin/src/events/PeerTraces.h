// The other instances' spectra for the page, as 121 bands of 1/12 octave
// each: one cached analyser (and, for the space view, a left and a right one)
// per traced peer, kept while the peer is registered.
#pragma once

#include "AnalyserHandle.h"

#include <juce_core/juce_core.h>

#include <vector>

class EventClock;
class PeerRegistry;
struct AnalyserRequests;
struct AnalyserSettings;

struct PeerTrace
{
    int id = 0;                 // the peer's registry id
    AnalyserHandle analyser;    // the main analyser's size
    double analyserRate = 0.0;  // the rate it was made for
    std::vector<float> bins;
    AnalyserHandle spaceL, spaceR; // 8192-point, made when first needed
    double spaceRate = 0.0;
    std::vector<float> spaceLBins, spaceRBins;
};

// What the peer pass needs of the editor's own analysers.
struct PeerPassGrid
{
    int analyserBlock = 0;
    double analyserRate = 0.0;
    int mainFftSize = 0;
    double spaceRate = 0.0;
};

class PeerTraces
{
public:
    // Analyses every listed peer (but this instance's slot) that passes the
    // page's filter, holding the registry's lock for the whole pass so no
    // peer's engine goes meanwhile; drops the traces of peers that left.
    // Adds the pass's cost to peersAverage. Answers the entries.
    juce::var pass (PeerRegistry& registry, int ownSlot, const AnalyserSettings& settings,
                    const AnalyserRequests& requests, const PeerPassGrid& grid, EventClock& clock,
                    double& peersAverage);

    // Destroys every trace's analysers.
    void release() { cache.clear(); }

    std::vector<PeerTrace> cache;
};
