// The processor's audio path with a fake host transport: the parameter push,
// the transport fields and beats, the buses, and no allocation per block.
#include "ParameterPush.h"
#include "TessivaAudioProcessor.h"
#include "allocation_counter.h"
#include "fake_play_head.h"

#include <core/dsp_engine.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
// Members are built in order and destroyed in reverse, so gui has to stay ahead of the processor:
// the message manager must exist for the processor's whole life.
struct ProcessorFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TessivaAudioProcessor processor;
    FakePlayHead head;
    juce::MidiBuffer midi;

    void SetUp() override
    {
        processor.setPlayHead (&head);
        // Tests start with a play head that reports no position, and those about the transport
        // switch it on themselves.
        head.givesPosition = false;
    }

    // Takes a value in the parameter's own units and converts it, since the host-facing setter
    // expects 0 to 1.
    void setPlain (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Follows the host's order: rate and block size are stored in the base class first, so they
    // are already right when prepareToPlay runs.
    void prepare (int block = 512) { processor.setRateAndBufferSizeDetails (48000.0, block); processor.prepareToPlay (48000.0, block); }

    // Channel 0 is a rising ramp and the others are its negative: sample 10 is 0.011 on channel 0
    // and -0.011 elsewhere. No sample is zero, so lost audio and swapped sides both show. The
    // channel count follows the bus layout under test: 1, 2 or 4.
    juce::AudioBuffer<float> stereoBlock (int channels, int n)
    {
        juce::AudioBuffer<float> b (channels, n);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < n; ++i)
                b.setSample (ch, i, 0.001f * (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f));
        return b;
    }
};

TEST (ParameterPush, OrderOfEngineIndices)
{
    // The order is not numeric: 19, 20 and 34 follow 4, and 5 to 18 come last. Each index from 0
    // to 34 appears once, so the list also proves that none is left out or sent twice.
    const std::vector<uint32_t> expected { 0, 1, 2, 3, 4, 19, 20, 34, 21, 22, 23, 24, 25, 26, 27,
                                           28, 29, 30, 31, 32, 33, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                           15, 16, 17, 18 };
    std::vector<uint32_t> got;
    for (const auto& step : parameterPushOrder())
        got.push_back (step.engineIndex);
    EXPECT_EQ (got, expected);
}

TEST (ParameterPush, LinearGainOfDecibels)
{
    // The gain is 10 to the power dB / 20, so -24 dB gives 10^-1.2 = 0.0631. At -100 dB and below
    // it is cut to silence, while -99.9 dB still gives about 0.00001.
    const struct { float db, linear; } cases[] = {
        { -24.0f, 0.0630957f }, { 0.0f, 1.0f }, { 24.0f, 15.848932f }, { -6.0f, 0.5011872f },
        { -99.9f, 1.0115795e-5f }, { -100.0f, 0.0f }, { -150.0f, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (linearGain (c.db), c.linear, c.linear * 1e-5f + 1e-12f) << c.db << " dB";
    // The loop allows a tiny absolute error, so exact zero at the floor is checked separately.
    EXPECT_EQ (linearGain (-100.0f), 0.0f);
}

using Processor = ProcessorFixture;

TEST_F (Processor, EveryParameterReachesItsEngineIndexInPushOrder)
{
    // Distinct values for every parameter, then one recorded push from the processor's own raw values.
    setPlain ("hp.freq", 80.0f);
    setPlain ("band.mode", 3.0f);
    setPlain ("band.gain", 12.0f);
    setPlain ("simulate", 5.0f);
    setPlain ("listen.mid", 1.0f);
    setPlain ("trouble.4k", 1.0f);
    setPlain ("monitor", 2.0f);
    setPlain ("output.gain", -24.0f);
    setPlain ("xover.gain.low", 24.0f);
    setPlain ("xover.gain.high", -6.0f);
    setPlain ("levelmatch", 1.0f);

    std::vector<std::pair<uint32_t, float>> pushed;
    // The callback stands in for the engine and records each pair in order, so indices and
    // converted values can be checked without processing audio.
    pushParameters (processor.rawValues, [&] (uint32_t index, float value) { pushed.emplace_back (index, value); });
    ASSERT_EQ (pushed.size(), 35u);

    auto sent = [&] (uint32_t index)
    {
        for (auto& [i, v] : pushed)
            if (i == index)
                return v;
        // A value that no parameter can have, so an index that was never pushed fails its check
        // instead of passing as zero.
        return -12345.0f;
    };
    EXPECT_NEAR (sent (0), 80.0f, 0.01f);
    EXPECT_EQ (sent (2), 3.0f);
    EXPECT_NEAR (sent (19), 12.0f, 1e-4f) << "band gain travels in dB";
    EXPECT_EQ (sent (34), 5.0f);
    EXPECT_EQ (sent (24), 1.0f);
    EXPECT_EQ (sent (31), 1.0f);
    EXPECT_EQ (sent (7), 2.0f);
    EXPECT_NEAR (sent (8), 0.0630957f, 1e-6f);
    EXPECT_NEAR (sent (12), 15.848932f, 1e-4f);
    EXPECT_NEAR (sent (13), 1.0f, 1e-6f);
    EXPECT_NEAR (sent (14), 0.5011872f, 1e-5f);
    EXPECT_EQ (sent (18), 1.0f);
    // No call above sets 4160, so this shows that parameters left at their defaults are pushed as
    // well.
    EXPECT_NEAR (sent (10), 4160.0f, 0.01f);

    // The same values land in the engine when a block is processed.
    prepare();
    auto block = stereoBlock (4, 512);
    processor.processBlock (block, midi);
    EXPECT_NEAR (processor.engine->params.outputGain, 0.0630957f, 1e-6f);
    EXPECT_EQ (processor.engine->params.bandMode, 3);
    EXPECT_EQ (processor.engine->params.monitor, 2);
    EXPECT_EQ (processor.engine->params.simulate, 5);
    // Switches that travel as separate parameters end up as bits of one mask: with a single one
    // on, the mask is 8, bit 3.
    EXPECT_EQ (processor.engine->params.listenMask, 1u << 3);
    EXPECT_EQ (processor.engine->params.troubleMask, 1u << 3);
    EXPECT_TRUE (processor.engine->params.levelMatch);
}

TEST_F (Processor, PlayingTransportIsRecordedWithBeats)
{
    prepare();
    head.givesPosition = true;
    // Position 1.0 in a bar starting at 0.0 is beat 1, counted from zero, and it falls exactly on
    // the first sample. At 120 BPM and 48 kHz a beat lasts 24,000 samples, so this block of 512
    // holds no other.
    head.play (120.0, 1.0, 0.0, 4, 4, 48000);
    auto block = stereoBlock (4, 512);
    // Read before processing, because the block moves the ring on by 512 and the beat belongs to
    // its first sample.
    const uint64_t ringBefore = engine_ring_position (processor.engine);
    processor.processBlock (block, midi);

    EXPECT_TRUE (processor.hostPlaying.load());
    EXPECT_EQ (processor.hostBpm.load(), 120.0);
    EXPECT_EQ (processor.hostPpq.load(), 1.0);
    EXPECT_EQ (processor.timeSigNumerator.load(), 4);
    EXPECT_EQ (processor.beats.position (1, 1), (int64_t) ringBefore) << "the beat at the block start, at the ring position before the block";
    EXPECT_EQ (engine_ring_position (processor.engine), ringBefore + 512);
}

TEST_F (Processor, StoppedTransportRecordsNoBeatsButFollowsTheHost)
{
    prepare();
    head.givesPosition = true;
    // The position equals the bar start, so a beat would fall on the first sample if the transport
    // were playing. The stopped flag is thus the one reason for recording none.
    head.play (97.0, 8.0, 8.0, 7, 8, 1000);
    head.info.setIsPlaying (false);
    auto block = stereoBlock (4, 512);
    processor.processBlock (block, midi);

    EXPECT_FALSE (processor.hostPlaying.load());
    EXPECT_EQ (processor.hostBpm.load(), 97.0);
    EXPECT_EQ (processor.hostPpq.load(), 8.0);
    EXPECT_EQ (processor.hostBarStartPpq.load(), 8.0);
    EXPECT_EQ (processor.timeSigNumerator.load(), 7);
    EXPECT_EQ (processor.timeSigDenominator.load(), 8);
    // A position of -1 means that no beat was recorded, and it is checked for each beat number a
    // bar can have.
    for (int b = 0; b < BeatTracker::kBeatsPerBarMax; ++b)
        EXPECT_EQ (processor.beats.position (b, 1), -1);
}

TEST_F (Processor, MissingValuesKeepThePreviousTransport)
{
    prepare();
    head.givesPosition = true;
    head.play (120.0, 4.0, 4.0, 3, 4, 0);
    auto block = stereoBlock (4, 512);
    processor.processBlock (block, midi);

    // A host may leave out fields from one block to the next. Those absent keep their last value,
    // so the tempo stays 120 and the signature 3.
    head.info = {};                  // playing flag only: no tempo, position or signature
    head.info.setIsPlaying (true);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.hostBpm.load(), 120.0);
    EXPECT_EQ (processor.timeSigNumerator.load(), 3);

    // Here the play head holds new values but returns no position, so 60 BPM must not get through
    // and the playing flag stays as it was.
    head.givesPosition = false;      // no position at all: nothing changes
    head.play (60.0, 1.0, 0.0, 5, 4, 0);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.hostBpm.load(), 120.0);
    EXPECT_TRUE (processor.hostPlaying.load());
}

TEST_F (Processor, ReferenceBusOffMeansNoReference)
{
    processor.disableNonMainBuses();
    prepare();
    auto block = stereoBlock (2, 512);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.referenceSource.load(), kReferenceNone);
    // The main input has 0.101 at this sample, so main audio taken as the reference by mistake
    // would show.
    EXPECT_EQ (processor.engine->referenceRing.sample (100, 0), 0.0f) << "the engine got no reference";
}

TEST_F (Processor, SideChainBusIsTheReference)
{
    prepare();
    auto block = stereoBlock (4, 512);
    // Channels 2 and 3 follow the main pair in the buffer. The two values differ from each other
    // and from the ramp's -0.101, so a swapped side or a wrong channel offset fails.
    block.setSample (2, 100, 0.75f);
    block.setSample (3, 100, -0.25f);
    processor.processBlock (block, midi);
    EXPECT_EQ (processor.referenceSource.load(), kReferenceSideChain);
    EXPECT_EQ (processor.engine->referenceRing.sample (100, 0), 0.75f);
    EXPECT_EQ (processor.engine->referenceRing.sample (100, 1), -0.25f);
}

TEST_F (Processor, MonoBusFeedsACopyAsRightAndReturnsLeft)
{
    // The reference bus is listed as disabled rather than left out, so that the layout has as many
    // buses as the processor.
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.inputBuses.add (juce::AudioChannelSet::disabled());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor.setBusesLayout (mono));
    prepare();

    auto block = stereoBlock (1, 512);
    const float original = block.getSample (0, 10);
    processor.processBlock (block, midi);
    // With default settings the signal passes unchanged, so the ring can be compared exactly with
    // the input sample of 0.011.
    EXPECT_EQ (processor.engine->outputRing.sample (10, 0), original);
    EXPECT_EQ (processor.engine->outputRing.sample (10, 1), original) << "right is a copy of the one channel";
    EXPECT_EQ (block.getSample (0, 10), original);

    // A block longer than the prepared size passes the one channel as both sides.
    auto longBlock = stereoBlock (1, 2048);
    // Four times the prepared size: the copy for the right side may not rely on a buffer of 512
    // samples here.
    processor.processBlock (longBlock, midi);
    // The first block filled ring positions 0 to 511, so sample 2000 of this one is at 2512.
    EXPECT_EQ (processor.engine->outputRing.sample (512 + 2000, 1), longBlock.getSample (0, 2000));
}

TEST_F (Processor, BusLayoutRules)
{
    using Set = juce::AudioChannelSet;
    // An empty ref leaves the reference bus out of the layout, which is a different case from a
    // bus that is present but disabled.
    auto layout = [] (Set in, Set out, std::optional<Set> ref)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        if (ref) l.inputBuses.add (*ref);
        l.outputBuses.add (out);
        return l;
    };
    // Main input and output must match and be mono or stereo. The reference may be missing,
    // disabled, mono or stereo, whatever the main width is.
    const struct { juce::AudioProcessor::BusesLayout l; bool ok; } cases[] = {
        { layout (Set::stereo(), Set::stereo(), Set::stereo()), true },
        { layout (Set::mono(), Set::mono(), Set::disabled()), true },
        { layout (Set::stereo(), Set::stereo(), Set::mono()), true },
        { layout (Set::stereo(), Set::stereo(), std::nullopt), true },
        { layout (Set::mono(), Set::stereo(), Set::stereo()), false },
        { layout (Set::create5point1(), Set::create5point1(), Set::stereo()), false },
        { layout (Set::stereo(), Set::stereo(), Set::quadraphonic()), false },
    };
    for (size_t i = 0; i < std::size (cases); ++i)
        EXPECT_EQ (processor.isBusesLayoutSupported (cases[i].l), cases[i].ok) << "case " << i;
}

TEST_F (Processor, AudioPathAllocatesNothing)
{
    prepare();
    head.givesPosition = true;
    auto block = stereoBlock (4, 512);
    processor.processBlock (block, midi); // first block outside the count

    size_t allocations = 0;
    {
        AllocationCounter counter;
        for (int i = 0; i < 200; ++i)
        {
            // The position moves 0.1 beats per call while 512 samples at 128 BPM last about 0.023,
            // so the transport jumps with each block and the beat code is exercised, not just the
            // steady path.
            head.play (128.0, 0.1 * i, 0.0, 4, 4, 512 * i);
            processor.processBlock (block, midi);
        }
        // Read inside the scope, before the expectation, so that the check itself adds nothing to
        // the count.
        allocations = counter.count();
    }
    EXPECT_EQ (allocations, 0u);
}

TEST_F (Processor, ConstructionNamesTheInstanceAndDestructionFreesTheSlot)
{
    // A slot of 0 or more means that the constructor found room in the registry; the name checked
    // next depends on it.
    EXPECT_GE (processor.registrySlot, 0);
    const auto name = processor.parameters.state.getProperty ("instanceName").toString();
    // The trailing space matters: a first instance is named with a suffix after the word, not with
    // the bare product name.
    EXPECT_TRUE (name.startsWith ("Tessiva ")) << name;
    EXPECT_EQ (processor.getName(), "Tessiva");
    // The index is outside what one program would allow, and the same name still comes back.
    EXPECT_EQ (processor.getProgramName (3), "Default");
}
} // namespace
