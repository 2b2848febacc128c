// The tessivaSpectrum event: this instance's averaged spectrum and peaks, the
// reference spectrum (live, or of the stored snapshot chosen as reference),
// the live pitch-class profile, the key capture, the peer list, the other
// instances' spectra on every second event, the snapshot overlays and the
// left/right spectra of the space view.
#pragma once

#include "EditorAnalysers.h"
#include "PeerTraces.h"
#include "SnapshotTraces.h"
#include "Snapshot.h"
#include "TimingAverages.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

class EventClock;
class EventHost;
class TessivaAudioProcessor;
struct AnalyserRequests;
struct AnalyserSettings;
struct KeyCaptureState;
struct PeerCache;

// The 12 values of a pitch-class profile as numbers for the page.
juce::var chromaToVar (const std::array<float, 12>& chroma);

// The key record: progress of a running capture and the last result.
juce::var keyCaptureVar (const KeyCaptureState& keyCapture, juce::uint32 now);

class SpectrumEvent
{
public:
    SpectrumEvent (TessivaAudioProcessor& processor, AnalyserSettings& settings, AnalyserRequests& requests,
                   PeerCache& peers, KeyCaptureState& keyCapture, EventHost& host, EventClock& clock);

    // One spectrum step and its event; refActive: the engine's last block had
    // a reference. The peer pass's cost goes into timing.peers.
    juce::var build (bool refActive, TimingAverages& timing);

    // The analysers: the editor's own, then every peer trace's.
    void releaseAnalysers();

    // The stored snapshot loaded as the reference, or null.
    const Snapshot* loadedReference() const { return referenceSnapshotLoaded ? &referenceSnapshot : nullptr; }

    EditorAnalysers analysers;
    PeerTraces peerTraces;
    SnapshotTraces snapshotTraces;
    int spectrumTick = 0;
    Snapshot referenceSnapshot;
    bool referenceSnapshotLoaded = false;
    juce::String loadedReferenceName;
    std::array<std::vector<float>, 3> refSnapshotBins; // spectrum, spaceL, spaceR on the current grids

private:
    void updateReferenceSnapshot();
    void addSpace (juce::DynamicObject& event, bool liveRef, bool snapshotRef);

    TessivaAudioProcessor& processor;
    AnalyserSettings& settings;
    AnalyserRequests& requests;
    PeerCache& peers;
    KeyCaptureState& keyCapture;
    EventHost& host;
    EventClock& clock;
};
