// The plug-in's window: one full-size web view showing the embedded page, and
// around it the state behind the page's native functions and events. The
// web view stays at 1 x 1 over the navy background until the page has laid
// itself out (120 ms after it first finishes loading, or after 2500 ms).
#pragma once

#include "EditorSettings.h"
#include "native/NativeFunctionTable.h"
#include "ParameterRelays.h"
#include "TessivaAudioProcessor.h"
#include "WebBrowserComponent.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

class TessivaAudioProcessorEditor : public juce::AudioProcessorEditor, private juce::Timer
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
    int spectrumTick = 0;
    int analyserBlock = 0;
    double analyserRate = 0.0;
    juce::uint32 lastSpectrumMs = 0;
    std::array<double, 4> timingAverages {}; // ms: host tick, meters, spectrum, peers
    juce::StringArray traceLines; // stamped "%H:%M:%S ", newest last
    std::vector<float> avgSpectrum, peakSpectrum, refSpectrum;
    PeerCache peers;
    KeyCaptureRequest keyCapture;
    NativeCoreContext nativeContext; // what the native functions work on

    ParameterRelays relays;
    Browser browser;
    ParameterAttachments attachments;

    std::vector<float> scopeBuffer, waveBuffer, waveRefBuffer;

    // Appends one stamped line to the editor's trace, keeping the newest 600.
    void addTrace (const juce::String& line);

private:
    WebBrowserComponent::Options makeOptions();
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessivaAudioProcessorEditor)
};
