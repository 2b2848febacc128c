/*
 * Runs one tick in a fixed order: peers, one meter read, the meters event, the host's steps, then
 * the spectrum event if it is due. That single meter copy serves the whole tick.
 */
#include "EditorEvents.h"

#include "EditorSettings.h"
#include "TessivaAudioProcessor.h"
#include "native/PeerList.h"

#include <algorithm>

// Everything is kept by reference, so the caller's objects must outlive this one.
EditorEvents::EditorEvents (TessivaAudioProcessor& p, ScopeSettings& scope, AnalyserSettings& analyser,
                            AnalyserRequests& requests, PeerCache& peerCache, KeyCaptureState& keyCapture,
                            EventHost& h, EventClock& c)
    : spectrum (p, analyser, requests, peerCache, keyCapture, h, c),
      processor (p), scopeSettings (scope), analyserSettings (analyser), peers (peerCache), host (h), clock (c)
{
}

void EditorEvents::timerCallback()
{
    // Nothing the page sees is worth computing while it is not on screen.
    if (! host.isBrowserShowing())
        return;

    const double t0 = clock.highResolutionMs();
    native::refreshPeers (processor, peers);
    const auto meterValues = readMeters (processor.engine);
    const bool refActive = meterValues[kMeterRefActive] > 0.5f;
    sendMetersEvent (meterValues, refActive);
    // Added after sending, so an event carries the averages of earlier ticks.
    TimingAverages::add (timingAverages.meters, clock.highResolutionMs() - t0, 0.1);

    host.trackMatchTick (meterValues);
    host.experimentTick (meterValues);

    // Unsigned arithmetic: a wrap of the counter never stalls the spectrum.
    const juce::uint32 now = clock.millisecondCounter();
    // A negative setting counts as 0 and sends on every tick; cast directly, it would become a
    // huge interval.
    const auto refreshMs = (juce::uint32) std::max (0, analyserSettings.refreshMs.load());
    if (now - lastSpectrumMs >= refreshMs)
    {
        // Restarts from now, so intervals round up to whole ticks: 100 ms becomes about 132 ms
        // with 33 ms ticks.
        lastSpectrumMs = now;
        const double s0 = clock.highResolutionMs();
        sendSpectrumEvent (refActive);
        TimingAverages::add (timingAverages.spectrum, clock.highResolutionMs() - s0, 0.2);
    }

    TimingAverages::add (timingAverages.host, clock.highResolutionMs() - t0, 0.1);
}

void EditorEvents::sendMetersEvent (const MeterValues& meterValues, bool refActive)
{
    host.emitEvent ("tessivaMeters", meters.build (processor, scopeSettings, meterValues, refActive, timingAverages,
                                                   spectrum.loadedReference()));
}

void EditorEvents::sendSpectrumEvent (bool refActive)
{
    host.emitEvent ("tessivaSpectrum", spectrum.build (refActive, timingAverages));
}
