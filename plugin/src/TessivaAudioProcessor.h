// The plug-in: one per instance. Passes stereo audio through its engine block
// by block, supplies the engine with a reference (side-chain bus or a peer
// instance), pushes the 35 parameters each block, records the host transport
// and recent beat positions, and publishes its output to the peer registry.
#pragma once

#include "BeatTracker.h"
#include "ParameterPush.h"

#include <engine.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class LiveBridge;
class StandaloneStateSaver;

enum ReferenceSource : int { kReferenceNone = 0, kReferenceSideChain = 1, kReferencePeer = 2 };

class TessivaAudioProcessor : public juce::AudioProcessor
{
public:
    TessivaAudioProcessor();
    ~TessivaAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override { return "Tessiva"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int size) override;
    void updateTrackProperties (const TrackProperties& properties) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    // The instance name and the reference choice; message thread.
    void setInstanceName (const juce::String& name);
    void setRefPeer (const juce::String& name);
    void setRefSnapshot (const juce::String& name);
    // Brings refPeerSlot up to date with the peer registry.
    void resolveRefPeer();

    // Members are reached directly by the editor and the other native-side parts;
    // none of them calls into the engine on the audio thread.
    DspEngine* engine = nullptr;
    juce::AudioProcessorValueTreeState parameters;
    RawParameterValues rawValues {};
    juce::AudioBuffer<float> monoScratch;
    int registrySlot = -1;
    juce::String refPeer;
    juce::String refSnapshot;
    std::atomic<int> refPeerSlot { -1 };
    std::atomic<int> refPeerId { 0 }; // registry id the slot was resolved for; a read checks it
    std::atomic<int> referenceSource { kReferenceNone };
    std::atomic<bool> hostPlaying { false };
    std::atomic<double> hostBpm { 0.0 }, hostPpq { 0.0 }, hostBarStartPpq { 0.0 };
    std::atomic<int> timeSigNumerator { 4 }, timeSigDenominator { 4 };
    // The standalone's host transport when a feed is named (HostTransportPlayHead.h).
    std::unique_ptr<juce::AudioPlayHead> standalonePlayHead;
    BeatTracker beats;
    int registryGenerationSeen = 0;
    juce::AudioBuffer<float> refBuffer;
    std::shared_ptr<LiveBridge> liveBridge;

private:
    // Only in the standalone application: the state written soon after a change.
    std::unique_ptr<StandaloneStateSaver> stateSaver;

    // Reads the host transport; returns the host sample position just after
    // this block, or -1 when the host gives none.
    int64_t readTransport (int numSamples, uint64_t ringPos);

    JUCE_DECLARE_WEAK_REFERENCEABLE (TessivaAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessivaAudioProcessor)
};
