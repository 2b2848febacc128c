// The parameter layout: IDs, order, ranges, mappings and value texts.
#include "Parameters.h"
#include "TessivaAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Checks the parameters of a real processor: their order and ids, defaults, value texts and the
// mapping between plain values and the host's 0 to 1. The fixture builds a processor for each
// test, param() finds a parameter by id and text() gives its wording for a plain value. The
// formatting functions are also called on their own, without a processor, where the exact
// switching points matter.
struct Fixture : ::testing::Test
{
    // Declared before the processor so that JUCE is initialised when the processor is built and
    // shut down only after it is destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    TessivaAudioProcessor processor;

    // The id must exist, since the pointer is dereferenced without a check.
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    juce::String text (const char* id, float plain)
    {
        auto& p = param (id);
        // getText() expects a normalised value, so the plain one is converted first.
        return p.getText (p.convertTo0to1 (plain), 100);
    }
};

using ParameterLayout = Fixture;

TEST_F (ParameterLayout, HostOrderIdsNamesAndVersionHint)
{
    const auto& params = processor.getParameters();
    const auto ids = parameterIds::all();
    ASSERT_EQ (params.size(), 35);
    // Both sizes are fatal checks because the loop uses one index for the two lists.
    ASSERT_EQ (ids.size(), 35);
    for (int i = 0; i < params.size(); ++i)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), ids[i]) << "position " << i;
        EXPECT_EQ (p->getVersionHint(), 1);
        EXPECT_TRUE (p->isAutomatable());
    }
    EXPECT_EQ (param ("listen.kickbass").getName (100), "Listen Kick & Bass");
    EXPECT_EQ (param ("output.gain").getName (100), "Output");
    EXPECT_EQ (param ("simulate").getName (100), "Simulate");
    EXPECT_EQ (param ("trouble.cut").getName (100), "Trouble mode");
}

TEST_F (ParameterLayout, DefaultsAndTheirTexts)
{
    const struct { const char* id; float plain; const char* text; } cases[] = {
        { "hp.freq", 10.0f, "Off" }, { "lp.freq", 20000.0f, "Off" }, { "band.freq", 1000.0f, "1.00 kHz" },
        { "band.q", 2.0f, "2.00" }, { "band.gain", 9.0f, "9.0 dB" }, { "xover.low", 300.0f, "300 Hz" },
        { "xover.high", 4160.0f, "4.16 kHz" }, { "output.gain", 0.0f, "0.0 dB" }, { "xover.gain.mid", 0.0f, "0.0 dB" },
        { "band.mode", 0.0f, "Off" }, { "simulate", 0.0f, "Off" }, { "monitor", 0.0f, "Stereo" },
        { "xover.slope", 0.0f, "24 dB" }, { "trouble.cut", 0.0f, "Boost" },
    };
    for (const auto& c : cases)
    {
        auto& p = param (c.id);
        // The default is held as a normalised value, so converting it back can leave a small
        // rounding error.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), c.plain, 1e-3f) << c.id;
        EXPECT_EQ (p.getText (p.getDefaultValue(), 100), c.text) << c.id;
    }
}

TEST (ValueTexts, FilterAndFrequencyBoundaries)
{
    // The unit and the number of decimals follow the value before rounding. 999.6 is still below
    // 1000 and reads "1000 Hz", and 9999 is still below 10000 and keeps two decimals as "10.00
    // kHz".
    const struct { juce::String (*toText) (float); float plain; const char* text; } cases[] = {
        { highPassToText, 10.5f, "Off" }, { highPassToText, 10.6f, "11 Hz" }, { lowPassToText, 19990.0f, "Off" },
        { lowPassToText, 19989.0f, "20.0 kHz" }, { frequencyToText, 1000.0f, "1.00 kHz" },
        { frequencyToText, 9999.0f, "10.00 kHz" }, { frequencyToText, 999.6f, "1000 Hz" },
        { frequencyToText, 12000.0f, "12.0 kHz" }, { frequencyToText, 4160.0f, "4.16 kHz" },
        { decibelsToText, -24.0f, "-24.0 dB" }, { decibelsToText, 3.26f, "3.3 dB" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.toText (c.plain), c.text) << c.plain;
}

TEST_F (ParameterLayout, ParametersUseTheirValueTexts)
{
    EXPECT_EQ (text ("hp.freq", 80.0f), "80 Hz");
    EXPECT_EQ (text ("lp.freq", 12000.0f), "12.0 kHz");
    EXPECT_EQ (text ("band.q", 0.3f), "0.30");
    EXPECT_EQ (text ("output.gain", -24.0f), "-24.0 dB");
    EXPECT_EQ (text ("xover.gain.high", 6.5f), "6.5 dB");
}

TEST_F (ParameterLayout, LogarithmicRangesMapAndClamp)
{
    for (const char* id : { "hp.freq", "lp.freq", "band.freq", "band.q", "xover.low", "xover.high" })
    {
        const auto range = param (id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.convertTo0to1 (range.start), 0.0f) << id;
        EXPECT_FLOAT_EQ (range.convertTo0to1 (range.end), 1.0f) << id;
        EXPECT_FLOAT_EQ (range.snapToLegalValue (range.start * 0.5f), range.start) << id;
        EXPECT_FLOAT_EQ (range.snapToLegalValue (range.end * 2.0f), range.end) << id;
        // A proportion above 1 must be clamped and not extrapolated past the end.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (2.0f), range.end) << id;
        const float mid = range.convertFrom0to1 (0.5f);
        // Halfway means equal ratios on both sides: a range from 20 to 20000 would have its middle
        // at about 632, not 10010. The tolerance scales with the value because the ranges differ
        // widely in size.
        EXPECT_NEAR (mid, std::sqrt (range.start * range.end), mid * 1e-5f) << id << ": the midpoint is geometric";
        EXPECT_EQ (range.interval, 0.0f) << id << " is continuous";
    }
}

TEST_F (ParameterLayout, GainsMoveInTenthsAndReachTheirEnds)
{
    for (const char* id : { "output.gain", "xover.gain.low", "xover.gain.mid", "xover.gain.high" })
    {
        const auto range = param (id).getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, -24.0f);
        EXPECT_FLOAT_EQ (range.end, 24.0f);
        EXPECT_FLOAT_EQ (range.interval, 0.1f);
        // Steps are counted from -24: 3.14 lies 271.4 steps above it, which rounds to 271 and
        // gives 3.1.
        EXPECT_NEAR (range.snapToLegalValue (3.14f), 3.1f, 1e-5f);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (0.0f), -24.0f);
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (1.0f), 24.0f);
        EXPECT_EQ (param (id).getLabel(), "dB");
    }
    // Unlike the four gains above, this one starts at 0, so it can only boost.
    const auto bandGain = param ("band.gain").getNormalisableRange();
    EXPECT_FLOAT_EQ (bandGain.start, 0.0f);
    EXPECT_FLOAT_EQ (bandGain.end, 24.0f);
}
} // namespace
