// The plug-in's window: one full-size web view showing the embedded page, and
// around it the state behind the page's native functions and events. The
// web view stays at 1 x 1 over the navy background until the page has laid
// itself out (120 ms after it first finishes loading, or after 2500 ms).
#pragma once

#include "ClaudeCode.h"
#include "EditorSettings.h"
#include "Experiment.h"
#include "events/EditorEvents.h"
#include "native/NativeFunctionTable.h"
#include "ParameterRelays.h"
#include "ReferenceSnapshots.h"
#include "debug/TraceLines.h"
#include "SnapshotCapture.h"
#include "TessivaAudioProcessor.h"
#include "WebBrowserComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class TessivaAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer, private EventHost
{
public:
    // The navy of the page's first frame (ARGB): the editor's background and
    // the web view's, so nothing else ever shows.
    static constexpr juce::uint32 pageBackground = 0xff0b1033;

    explicit TessivaAudioProcessorEditor (TessivaAudioProcessor& processor);
    ~TessivaAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    class Browser : public WebBrowserComponent, private juce::Timer
    {
    public:
        explicit Browser (const Options& options);

        // Only the resource-provider root itself loads.
        bool pageAboutToLoad (const juce::String& url) override;
        void pageFinishedLoading (const juce::String& url) override;

        bool revealed = false;

    private:
        friend class TessivaAudioProcessorEditor;
        void timerCallback() override;
    };

    // Reached directly by the native-function handlers and the timer's parts,
    // all on the message thread.
    TessivaAudioProcessor& processorRef;
    std::shared_ptr<LiveBridge> liveBridge;
    ScopeSettings scopeSettings;
    AnalyserSettings analyserSettings;
    AnalyserRequests analyserRequests; // peer filter, overlays, clear and peak-reset requests
    TraceLines traceLines; // stamped "%H:%M:%S ", newest last
    PeerCache peers;
    KeyCaptureState keyCapture;
    // The timer's work: meters and spectrum events, analysers, caches and timings.
    EditorEvents events;
    ReferenceSnapshots snapshots; // the store's folder, the cached snapshot list
    CaptureState capture;         // the snapshot capture, stepped by the spectrum tick
    CaptureContext captureContext;
    Experiments experiments;      // the A/B experiments, stepped by the tick
    TrackMatch trackMatch; // find my track: the findTrack action starts it, the tick steps it
    std::unique_ptr<ClaudeCode> claudeCode; // made on the first morvClaudeCode call that is not "status"
    NativeCoreContext nativeContext; // what the native functions work on

    ParameterRelays relays;
    Browser browser;
    ParameterAttachments attachments;

    // Appends one stamped line to the editor's trace, keeping the newest 600.
    void addTrace (const juce::String& line);

    // The picture of the window the editor shows in; a null image when it has
    // none or the window is not viewable.
    juce::Image captureBrowserImage();
    // Writes a debug dump with the page's object; answers the dump result.
    juce::var writeDebugDump (const juce::var& page);
    // tessivaDebug: trace, dump and open.
    void handleDebug (const juce::Array<juce::var>& args, NativeFunctionCompletion complete);

    // The tick's steps of find-my-track, the A/B experiment, key capture and
    // snapshot capture.
    void trackMatchTick (const MeterValues& meters) override;
    void experimentTick (const MeterValues& meters) override;
    void keyCaptureTick() override;
    void captureTick (const MeterValues& meters) override;
    // The snapshot status (the list read again once marked stale), for the
    // spectrum event, the snapshot functions and the debug dump.
    juce::var getSnapshotsVar() override;
    void refreshSnapshotList();
    juce::var getExperimentStatus() const { return experiments.getExperimentStatus(); }

private:
    WebBrowserComponent::Options makeOptions();
    // Hands a Claude Code payload to the page as the morvClaudeCode event
    // while this editor exists.
    ClaudeCode::EventSink emitClaudeCodeEvent();
    void timerCallback() override;

    bool isBrowserShowing() override;
    void emitEvent (const juce::Identifier& eventId, const juce::var& object) override;
    bool loadSnapshot (const juce::String& name, Snapshot& into) override;
    void resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock, float* destination,
                           size_t count, double targetRate, int targetBlock, float tilt) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessivaAudioProcessorEditor)
};
