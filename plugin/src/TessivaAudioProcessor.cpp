/*
 * Ties one instance's engine to the host and to the other instances in the process. Construction
 * makes the engine, caches the parameter pointers and takes a registry slot; destruction undoes
 * this in an order that keeps the engine alive while peers can still reach it. In each block the
 * reference is chosen first, then the transport read and the parameters pushed, and only then does
 * the engine process the audio in place and the result go to the registry. The audio thread shares
 * its transport values and reference choice with the other threads through atomics.
 */
#include "TessivaAudioProcessor.h"

#include "HostTransportPlayHead.h"
#include "PeerRegistry.h"
#include "SharedLiveBridge.h"
#include "TessivaAudioProcessorEditor.h"
#include "TerminationSignals.h"
#include "state/StandaloneStateSaver.h"

TessivaAudioProcessor::TessivaAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Reference", juce::AudioChannelSet::stereo(), true)),
      engine (engine_create (48000.0f, 512)),
      parameters (*this, nullptr, "TessivaState", createParameterLayout()),
      liveBridge (getSharedLiveBridge())
{
    // The pointers are looked up by ID once here, so a block only loads atomics. An ID without a
    // parameter leaves a null entry, which pushParameters skips.
    const auto& order = heldParameterOrder();
    for (size_t i = 0; i < order.size(); ++i)
        rawValues[i] = parameters.getRawParameterValue (order[i]);

    beats.clear();

    auto& registry = PeerRegistry::getInstance();
    // From here other instances can reach the engine through its slot. The empty name leaves the
    // choice to the registry, so the name is read back below and put into the state tree.
    registrySlot = registry.registerInstance (engine, {});
    parameters.state.setProperty ("instanceName", registry.getInstanceName (registrySlot), nullptr);

    if (wrapperType == wrapperType_Standalone)
    {
        quitOnTerminationSignals();
        stateSaver = std::make_unique<StandaloneStateSaver> (*this, parameters.state, writeStandaloneState);
    }
}

TessivaAudioProcessor::~TessivaAudioProcessor()
{
    // The saver was given this processor and its state tree, so it goes while both are still
    // whole.
    stateSaver = nullptr;
    {
        // Leave the registry before the engine goes, so no peer pass under the
        // lock ever sees a destroyed engine.
        auto& registry = PeerRegistry::getInstance();
        // unregisterInstance takes no lock itself and expects the caller to hold it. The inner
        // scope releases it before the engine is destroyed.
        std::lock_guard<std::mutex> guard (registry.getLock());
        registry.unregisterInstance (registrySlot);
    }
    registrySlot = -1;
    engine_destroy (engine);
    engine = nullptr;
    // Weak references to the processor read null from here on, before its members are destroyed.
    masterReference.clear();
}

void TessivaAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The scratch buffers are sized here so that processBlock need not allocate. A host that
    // announces 0 samples gets buffers of 16 while the engine is prepared for 1.
    const int size = std::max (16, samplesPerBlock);
    monoScratch.setSize (1, size);
    monoScratch.clear();
    refBuffer.setSize (2, size);
    refBuffer.clear();
    engine_prepare (engine, (float) sampleRate, samplesPerBlock > 0 ? samplesPerBlock : 1);
}

void TessivaAudioProcessor::reset()
{
    engine_reset (engine);
}

// Main input and output must match and be mono or stereo. The reference bus may be absent,
// disabled, mono or stereo, whatever the main width, so a mono track can take a stereo side chain.
bool TessivaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mainOut = layout.getMainOutputChannelSet();
    if (layout.getMainInputChannelSet() != mainOut)
        return false;
    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;
    if (layout.inputBuses.size() < 2)
        return true;
    const auto reference = layout.inputBuses[1];
    return reference.isDisabled() || reference == juce::AudioChannelSet::mono()
           || reference == juce::AudioChannelSet::stereo();
}

int64_t TessivaAudioProcessor::readTransport (int numSamples, uint64_t ringPos)
{
    int64_t hostPos = -1;
    auto* head = getPlayHead();
    if (head == nullptr)
        return hostPos;
    const auto position = head->getPosition();
    if (! position.hasValue())
        return hostPos;

    const bool playing = position->getIsPlaying();
    // The position is that of the block's end: a 512-sample block starting at 48000 gives 48512.
    // While the host is stopped it stays -1, even if the host reports a time.
    if (playing)
        if (const auto samples = position->getTimeInSamples())
            hostPos = *samples + numSamples;

    hostPlaying.store (playing, std::memory_order_relaxed);
    const auto bpm = position->getBpm();
    const auto ppq = position->getPpqPosition();
    // A value the host leaves out keeps what an earlier block stored, so readers see the last
    // known tempo, position and signature.
    if (bpm) hostBpm.store (*bpm, std::memory_order_relaxed);
    if (ppq) hostPpq.store (*ppq, std::memory_order_relaxed);
    if (const auto barStart = position->getPpqPositionOfLastBarStart())
        hostBarStartPpq.store (*barStart, std::memory_order_relaxed);
    if (const auto signature = position->getTimeSignature())
    {
        timeSigNumerator.store (signature->numerator, std::memory_order_relaxed);
        timeSigDenominator.store (signature->denominator, std::memory_order_relaxed);
    }

    // A beat is recorded only with tempo and position both from this block; the bar start and
    // signature may be older stored ones.
    if (playing && bpm && ppq)
        beats.record (*ppq, *bpm, hostBarStartPpq.load (std::memory_order_relaxed),
                      timeSigNumerator.load (std::memory_order_relaxed),
                      timeSigDenominator.load (std::memory_order_relaxed),
                      getSampleRate(), numSamples, ringPos);
    return hostPos;
}

void TessivaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    const int n = buffer.getNumSamples();
    if (engine == nullptr || n <= 0 || buffer.getNumChannels() == 0)
        return;

    const float* refLeft = nullptr;
    const float* refRight = nullptr;
    int source = kReferenceNone;
    if (getBusCount (true) > 1)
    {
        auto sideChain = getBusBuffer (buffer, true, 1);
        if (sideChain.getNumChannels() > 0)
        {
            refLeft = sideChain.getReadPointer (0);
            // A mono side chain feeds both reference channels.
            refRight = sideChain.getReadPointer (sideChain.getNumChannels() > 1 ? 1 : 0);
            // A side chain that shares its memory with the first main channel is the signal
            // itself, so it does not count as a reference.
            if (refLeft == buffer.getReadPointer (0))
                refLeft = refRight = nullptr;
            else
                source = kReferenceSideChain;
        }
    }

    // Taken before engine_process, so the beat record refers to the ring as it stood ahead of this
    // block.
    const uint64_t ringPos = engine_ring_position (engine);
    const int64_t hostPos = readTransport (n, ringPos);

    const int peerSlot = refPeerSlot.load (std::memory_order_relaxed);
    const int peerId = refPeerId.load (std::memory_order_relaxed);
    // A peer takes precedence over the side chain, but the pointers change only after a successful
    // read. If the peer has left or the block exceeds the prepared size, the side chain found
    // above stays in use.
    if (peerSlot >= 0 && refBuffer.getNumSamples() >= n
        && PeerRegistry::getInstance().readAudio (peerSlot, peerId, refBuffer.getWritePointer (0),
                                                  refBuffer.getWritePointer (1), n, hostPos))
    {
        refLeft = refBuffer.getReadPointer (0);
        refRight = refBuffer.getReadPointer (1);
        source = kReferencePeer;
    }
    referenceSource.store (source, std::memory_order_relaxed);

    // Pushed ahead of engine_process so that this block already runs with the current values.
    pushParameters (rawValues, [this] (uint32_t index, float value) { engine_set_param (engine, index, value); });

    auto mainBus = getBusBuffer (buffer, false, 0);
    if (mainBus.getNumChannels() == 0)
        return;
    float* left = mainBus.getWritePointer (0);
    float* right = left;
    if (mainBus.getNumChannels() >= 2)
        right = mainBus.getWritePointer (1);
    else if (monoScratch.getNumSamples() >= n)
    {
        right = monoScratch.getWritePointer (0);
        // The engine works on two channels in place. For a mono bus the second is a copy in
        // scratch memory, which the host never receives but which is published to the peers.
        std::copy (left, left + n, right);
    }

    engine_process (engine, left, right, refLeft, refRight, (uint64_t) n);

    // Published after processing, so peers read the output and not the input, tagged with the
    // position at the block's end.
    PeerRegistry::getInstance().writeAudio (registrySlot, left, right, n, hostPos);
}

juce::AudioProcessorEditor* TessivaAudioProcessor::createEditor()
{
    return new TessivaAudioProcessorEditor (*this);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller owns the processor. The processor in turn owns the play head, because setPlayHead
    // keeps only a plain pointer.
    auto* processor = new TessivaAudioProcessor();
    // The standalone's player gives no transport; its own play head is used only when the processor has none.
    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone)
        if ((processor->standalonePlayHead = HostTransportPlayHead::fromEnvironment()) != nullptr)
            processor->setPlayHead (processor->standalonePlayHead.get());
    return processor;
}
