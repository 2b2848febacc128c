// A/B experiments: does a change on this track make it sit better with the
// reference in the low end? The engine's low-end sum figures are averaged for
// 1.5 s, the change is applied (this instance's polarity flipped, or a -4 dB
// bell in band 8 of an EQ Eight before this instance on its Live track), left
// to settle 0.7 s and measured again for 1.5 s; on request the change is put
// back. Driven by three tessivaLive actions and the editor's 33 ms tick, all
// on the message thread; the record lives with the editor.
#pragma once

#include "LiveSender.h"
#include "NativeFunction.h"
#include "events/MeterValues.h"
#include "native/PendingCompletion.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

class EventClock;
class NativeOptions;
class TessivaAudioProcessor;

enum ExperimentPhase { idle = 0, baseline, applying, settling, measuring, done };

struct SavedParameter
{
    int index = -1;
    float value = 0.0f;
};

struct Band8Target
{
    const char* name;
    double value;
    bool byDisplay; // frequency and resonance are set by what Live's display reads
    int index = -1;
    double min = 0.0, max = 1.0;
};

struct ExperimentState
{
    int phase = ExperimentPhase::idle;
    bool ok = false;
    juce::String kind;
    float hz = 0.0f;
    juce::uint32 phaseStartMs = 0;
    int samples = 0;
    std::array<double, 4> sums {};
    double before = 0.0;
    double after = 0.0;
    std::array<float, 3> beforeBands {};
    std::array<float, 3> afterBands {};
    float savedPolarityLeft = 0.0f, savedPolarityRight = 0.0f;
    int eqTrackIndex = -1;
    int eqDeviceIndex = -1;
    std::vector<SavedParameter> savedBand8;
    bool eqAdded = false;
    juce::String detail;
    juce::String error;
    PendingCompletion<juce::Component> completion;
    int run = 0; // which run this record is; Live's replies of another run do nothing
};

struct ExperimentContext
{
    TessivaAudioProcessor& processor;
    EventClock& clock;
    LiveSender send;
    juce::Component& owner; // the editor: replies after it has gone do nothing
    std::function<void (const juce::String&)> addTrace;
};

class Experiments
{
public:
    static constexpr int baselineMs = 1500, applyLimitMs = 10000, settleMs = 700, measureMs = 1500;
    static constexpr int tracksTimeoutMs = 6000, loadTimeoutMs = 8000, parametersTimeoutMs = 6000, setTimeoutMs = 6000;

    explicit Experiments (ExperimentContext context);

    // The actions "experiment", "experimentResolve" and "experimentStatus".
    void handleAction (const juce::String& action, const NativeOptions& options, NativeFunctionCompletion completion);
    // One step with the editor tick's meters copy.
    void experimentTick (const MeterValues& meters);
    juce::var getExperimentStatus() const;

    ExperimentState experiment;

private:
    void start (const NativeOptions& options, NativeFunctionCompletion completion);
    void resolve (const NativeOptions& options, NativeFunctionCompletion completion);
    void addSample (const MeterValues& meters);
    void experimentApply();
    void experimentApplyCut();
    void experimentCutOnTracks (const juce::var& result, const juce::String& name);
    void matchExperimentTrack (const juce::var& entry, int index, const juce::String& name, int& trackIndex,
                               int& deviceIndex, int& eqIndex) const;
    void experimentCutOnLoaded (const juce::var& result, int trackIndex, int deviceIndex, const juce::String& name);
    void experimentCutReadBand (int trackIndex, int eqIndex);
    void experimentCutSetBand (const juce::var& result, int trackIndex, int eqIndex);
    void experimentCutOnParameterSet (bool last);
    void experimentReport (bool ok, const juce::String& message);
    void experimentPutBack();
    void flipPolarity (bool putBack);

    // A cut callback: runs the step only for this run while it is applying and the editor exists.
    LiveBridge::Callback cutStep (std::function<void (const LiveBridge::Result&)> step);

    ExperimentContext context;
    int runsStarted = 0;
};
