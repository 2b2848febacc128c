/*
 * Builds the layout of the parameter tree from small helpers: range mappings, parameter factories
 * and functions that turn a value into the text a host shows. createParameterLayout() runs while
 * the processor's constructor sets up the tree, and takes its IDs from parameterIds. all() lists
 * the same 35 IDs in the same order, so the two have to change together. Nothing here keeps state:
 * the values live in the parameters that the layout hands over.
 */
#include "Parameters.h"
#include "TessivaAudioProcessor.h"

namespace
{
// Carried by each ID made through pid(). JUCE's Audio Unit builds sort parameters by this number
// first, so changing it for existing parameters can shift their order.
constexpr int versionHint = 1;

juce::ParameterID pid (const juce::String& id) { return { id, versionHint }; }

// JUCE passes a maximum text length as the second argument. The wrapper drops it, so a text can be
// longer than the host asked for.
auto ignoringLength (juce::String (*toText) (float))
{
    return [toText] (float v, int) { return toText (v); };
}
} // namespace

juce::StringArray parameterIds::all()
{
    juce::StringArray ids { hpFreq, lpFreq, bandMode, bandFreq, bandQ, bandGain, trainer, simulate };
    for (auto* id : listen) ids.add (id);
    for (auto* id : trouble) ids.add (id);
    ids.addArray ({ troubleCut, xoverLow, xoverHigh, xoverSlope });
    for (auto* id : xoverGain) ids.add (id);
    for (auto* id : xoverSolo) ids.add (id);
    ids.addArray ({ polarityLeft, polarityRight, monitor, levelMatch, outputGain });
    return ids;
}

// Equal steps of t give equal ratios: in logRange (20, 20000), t = 0.5 gives 20 * sqrt (1000),
// about 632. min must be above zero and different from max, because the mappings divide by min and
// by the log of max / min. Inputs outside the range are clamped first, and the last function, the
// snap, does nothing but clamp, so values have no step.
juce::NormalisableRange<float> logRange (float min, float max)
{
    return { min, max,
             [] (float s, float e, float t) { return s * std::pow (e / s, juce::jlimit (0.0f, 1.0f, t)); },
             [] (float s, float e, float v) { return std::log (juce::jlimit (s, e, v) / s) / std::log (e / s); },
             [] (float s, float e, float v) { return juce::jlimit (s, e, v); } };
}

// 440 gives "440 Hz", 4160 gives "4.16 kHz" and 12500 gives "12.5 kHz": one decimal fewer from 10
// kHz up.
juce::String frequencyToText (float v)
{
    if (v >= 1000.0f)
        return juce::String (v / 1000.0f, v >= 10000.0f ? 1 : 2) + " kHz";
    return juce::String (juce::roundToInt (v)) + " Hz";
}

// The parameter's range starts at 10 Hz, so its lowest half hertz reads Off, while 10.6 reads "11
// Hz".
juce::String highPassToText (float v) { return v <= 10.5f ? juce::String ("Off") : frequencyToText (v); }
// The counterpart at the top end: the last 10 Hz below 20000 read Off.
juce::String lowPassToText (float v) { return v >= 19990.0f ? juce::String ("Off") : frequencyToText (v); }
juce::String decibelsToText (float v) { return juce::String (v, 1) + " dB"; }

std::unique_ptr<juce::AudioParameterFloat> makeFrequencyParameter (const juce::String& id, const juce::String& name,
                                                                   float min, float max, float defaultValue,
                                                                   std::function<juce::String (float, int)> toText)
{
    auto attributes = juce::AudioParameterFloatAttributes().withLabel ("Hz");
    // An empty function would leave JUCE's default number text in place.
    if (toText)
        attributes = attributes.withStringFromValueFunction (std::move (toText));
    return std::make_unique<juce::AudioParameterFloat> (pid (id), name, logRange (min, max), defaultValue, attributes);
}

std::unique_ptr<juce::AudioParameterFloat> makeGainParameter (const juce::String& id, const juce::String& name, float limit)
{
    // Linear in steps of 0.1 dB. The range is symmetric, so the 0 dB default sits at normalised
    // 0.5 whatever the limit.
    return std::make_unique<juce::AudioParameterFloat> (
        pid (id), name, juce::NormalisableRange<float> (-limit, limit, 0.1f, 1.0f), 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (ignoringLength (decibelsToText)));
}

std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::String& id, const juce::String& name)
{
    return std::make_unique<juce::AudioParameterBool> (pid (id), name, false);
}

juce::AudioProcessorValueTreeState::ParameterLayout TessivaAudioProcessor::createParameterLayout()
{
    namespace ids = parameterIds;
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (makeFrequencyParameter (ids::hpFreq, "High-pass", 10.0f, 20000.0f, 10.0f, ignoringLength (highPassToText)));
    layout.add (makeFrequencyParameter (ids::lpFreq, "Low-pass", 100.0f, 20000.0f, 20000.0f, ignoringLength (lowPassToText)));
    // A choice's raw value is its index, here 0 for Off to 4 for Notch. Inserting or reordering
    // entries would change what a stored index means.
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (ids::bandMode), "Band mode",
                                                              juce::StringArray { "Off", "Solo", "Boost", "Cut", "Notch" }, 0));
    layout.add (makeFrequencyParameter (ids::bandFreq, "Band frequency", 20.0f, 20000.0f, 1000.0f, ignoringLength (frequencyToText)));
    // Logarithmic like the frequencies, so the middle of the control is sqrt (0.3 * 20), about
    // 2.45, and not 10.15.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        pid (ids::bandQ), "Band Q", logRange (0.3f, 20.0f), 2.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int) { return juce::String (v, 2); })));
    // One-sided with a default of 9 dB, so makeGainParameter(), which is symmetric around a
    // default of 0, does not fit.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        pid (ids::bandGain), "Band gain", juce::NormalisableRange<float> (0.0f, 24.0f, 0.1f, 1.0f), 9.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (ignoringLength (decibelsToText))));
    layout.add (makeBoolParameter (ids::trainer, "Pink noise trainer"));
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        pid (ids::simulate), "Simulate",
        juce::StringArray { "Off", "Kick and bass adding", "Kick and bass cancelling", "Clash in the low-mids",
                            "Out of phase stereo", "Too hot", "Far back and dull", "Presence bump", "A minor arpeggio" },
        0));

    const char* listenNames[] = { "Listen Sub", "Listen Kick & Bass", "Listen Low-mid", "Listen Mid",
                                  "Listen Presence", "Listen Highs", "Listen Air" };
    // Names pair with IDs by index and the ID array sets the count, so an ID added without a name
    // would read past the end of the names. The same holds for the trouble, gain and solo loops
    // below.
    for (size_t i = 0; i < ids::listen.size(); ++i)
        layout.add (makeBoolParameter (ids::listen[i], listenNames[i]));

    const char* troubleNames[] = { "Trouble 100 Hz", "Trouble 250 Hz", "Trouble 500 Hz", "Trouble 4 kHz", "Trouble 6 kHz" };
    for (size_t i = 0; i < ids::trouble.size(); ++i)
        layout.add (makeBoolParameter (ids::trouble[i], troubleNames[i]));

    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (ids::troubleCut), "Trouble mode",
                                                              juce::StringArray { "Boost", "Cut" }, 0));
    layout.add (makeFrequencyParameter (ids::xoverLow, "Low crossover", 20.0f, 2000.0f, 300.0f, ignoringLength (frequencyToText)));
    // This range overlaps the low crossover's between 500 and 2000 Hz, so the layout alone does
    // not put the two in order.
    layout.add (makeFrequencyParameter (ids::xoverHigh, "High crossover", 500.0f, 20000.0f, 4160.0f, ignoringLength (frequencyToText)));
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (ids::xoverSlope), "Crossover slope",
                                                              juce::StringArray { "24 dB", "48 dB" }, 0));

    const char* gainNames[] = { "Low gain", "Mid gain", "High gain" };
    for (size_t i = 0; i < ids::xoverGain.size(); ++i)
        layout.add (makeGainParameter (ids::xoverGain[i], gainNames[i], 24.0f));

    const char* soloNames[] = { "Solo low", "Solo mid", "Solo high" };
    for (size_t i = 0; i < ids::xoverSolo.size(); ++i)
        layout.add (makeBoolParameter (ids::xoverSolo[i], soloNames[i]));

    layout.add (makeBoolParameter (ids::polarityLeft, "Invert L"));
    layout.add (makeBoolParameter (ids::polarityRight, "Invert R"));
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (ids::monitor), "Monitor",
                                                              juce::StringArray { "Stereo", "Mono", "Mid", "Side" }, 0));
    layout.add (makeBoolParameter (ids::levelMatch, "Level match"));
    layout.add (makeGainParameter (ids::outputGain, "Output", 24.0f));
    return layout;
}
