// Snapshot capture: what this instance plays, averaged over a time, a range
// of Live bars or Live's loop, saved as a stored snapshot and made the
// reference. Armed by tessivaSnapshotCapture, stepped once per spectrum event
// with a fresh meters copy. Everything belongs to the editor and runs on the
// message thread: closing the editor ends a capture without saving it.
#pragma once

#include "CaptureStatus.h"
#include "LiveSender.h"
#include "NativeFunction.h"
#include "events/AnalyserHandle.h"
#include "events/MeterValues.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

class EventClock;
class ReferenceSnapshots;
class TessivaAudioProcessor;
struct AnalyserSettings;

struct CaptureState
{
    static constexpr int kBlock = 8192;

    std::atomic<bool> startRequest { false };
    std::atomic<int> durationMs { 10000 }; // 2000..120000 once set by a request
    bool capturing = false;
    juce::uint32 startMs = 0; // when the capture began, or left its waiting
    bool fromLive = false;
    bool waitingForLive = false;
    double startBeat = 0.0; // quarter notes from the song start
    double endBeat = 0.0;   // exclusive
    juce::String name;
    juce::String source;
    AnalyserHandle analyser; // the capture's own, kept for later captures
    double analyserMadeRate = 0.0;
    std::vector<float> bins;
    std::vector<double> spectrumPower, spaceLPower, spaceRPower;
    double loudnessPower = 0.0;
    double correlationSum = 0.0;
    int ticks = 0;
};

// The editor's parts a capture reads and changes.
struct CaptureContext
{
    TessivaAudioProcessor& processor;
    ReferenceSnapshots& snapshots; // the store's folder and list; its spectrum event's analysers
    AnalyserSettings& analyserSettings;
    EventClock& clock;
    LiveSender send;
    juce::Component& owner; // the editor: a loop answer after it has gone does nothing
};

namespace capture
{
constexpr int sessionInfoTimeoutMs = 6000;
constexpr int transportTimeoutMs = 2000;
constexpr int waitForLiveMs = 20000;
} // namespace capture

// tessivaSnapshotCapture: answers true once armed, or a sentence when Live's loop cannot be had.
void handleSnapshotCapture (const juce::Array<juce::var>& args, NativeFunctionCompletion completion, CaptureState& state,
                            CaptureContext& context);

// Arms a Live-driven capture and starts Live's transport at startBeat.
void playLiveFromBeat (CaptureState& state, CaptureContext& context, double startBeat, double endBeat,
                       const juce::String& source);

// The loop mode's answer from get_session_info: true once armed, else the sentence.
juce::var onCaptureLoopInfo (CaptureState& state, CaptureContext& context, const LiveBridge::Result& result);

// One step, with the meters copy the spectrum tick took just before.
void captureTick (CaptureState& state, CaptureContext& context, const MeterValues& meters);

// What the snapshot status shows of the capture now.
CaptureStatus captureStatusOf (const CaptureState& state, const TessivaAudioProcessor& processor, juce::uint32 now);
