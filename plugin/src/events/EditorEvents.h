// The editor's heartbeat: every 33 ms, while the web view is on screen, it
// refreshes the peer list, sends the meters event, steps find-my-track and the
// A/B experiment, and every refresh interval sends the spectrum event. It
// measures its own cost. The web view, the later steps and the clocks are
// reached through the host and the clock, so the tick runs without either.
#pragma once

#include "events/EventClock.h"
#include "EventHost.h"
#include "MetersEvent.h"
#include "SpectrumEvent.h"
#include "TimingAverages.h"

class TessivaAudioProcessor;
struct AnalyserRequests;
struct AnalyserSettings;
struct KeyCaptureState;
struct PeerCache;
struct ScopeSettings;

class EditorEvents
{
public:
    EditorEvents (TessivaAudioProcessor& processor, ScopeSettings& scopeSettings, AnalyserSettings& analyserSettings,
                  AnalyserRequests& analyserRequests, PeerCache& peers, KeyCaptureState& keyCapture, EventHost& host,
                  EventClock& clock);

    // One tick of the editor's timer; does nothing while the web view is not showing.
    void timerCallback();

    void sendMetersEvent (const MeterValues& meters, bool refActive);
    void sendSpectrumEvent (bool refActive);

    // Destroys every analyser the events made: the editor's own, then the peer traces'.
    void releaseAnalysers() { spectrum.releaseAnalysers(); }

    MetersEvent meters;
    SpectrumEvent spectrum;
    TimingAverages timingAverages;
    juce::uint32 lastSpectrumMs = 0;

private:
    TessivaAudioProcessor& processor;
    ScopeSettings& scopeSettings;
    AnalyserSettings& analyserSettings;
    PeerCache& peers;
    EventHost& host;
    EventClock& clock;
};
