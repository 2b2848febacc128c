// The 35 automatable parameters: their IDs, ranges, mappings and value texts.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace parameterIds
{
// These strings are the keys under which the parameter tree stores values and by which relays find
// their parameters. Renaming one cuts it off from states saved earlier.
inline constexpr const char* hpFreq = "hp.freq";
inline constexpr const char* lpFreq = "lp.freq";
inline constexpr const char* bandMode = "band.mode";
inline constexpr const char* bandFreq = "band.freq";
inline constexpr const char* bandQ = "band.q";
inline constexpr const char* bandGain = "band.gain";
inline constexpr const char* trainer = "trainer";
inline constexpr const char* simulate = "simulate";
// createParameterLayout() matches these to display names by index, so order and length must agree
// with its name array.
inline constexpr std::array<const char*, 7> listen { "listen.sub", "listen.kickbass", "listen.lowmid", "listen.mid",
                                                     "listen.presence", "listen.highs", "listen.air" };
// Paired with display names by index, like listen.
inline constexpr std::array<const char*, 5> trouble { "trouble.100", "trouble.250", "trouble.500", "trouble.4k", "trouble.6k" };
// A choice and not a switch: 0 is Boost, 1 is Cut.
inline constexpr const char* troubleCut = "trouble.cut";
inline constexpr const char* xoverLow = "xover.low";
inline constexpr const char* xoverHigh = "xover.high";
inline constexpr const char* xoverSlope = "xover.slope";
// Low, mid, high: the order of the display names, shared with xoverSolo.
inline constexpr std::array<const char*, 3> xoverGain { "xover.gain.low", "xover.gain.mid", "xover.gain.high" };
inline constexpr std::array<const char*, 3> xoverSolo { "xover.solo.low", "xover.solo.mid", "xover.solo.high" };
inline constexpr const char* polarityLeft = "polarity.left";
inline constexpr const char* polarityRight = "polarity.right";
inline constexpr const char* monitor = "monitor";
inline constexpr const char* levelMatch = "levelmatch";
inline constexpr const char* outputGain = "output.gain";

// Every ID in host order (the order the layout adds them).
juce::StringArray all();
} // namespace parameterIds

// A logarithmic range from min to max: v = min * (max / min)^t.
juce::NormalisableRange<float> logRange (float min, float max);

// min must be above zero for the logarithmic range. toText may be empty, which leaves JUCE's own
// value text.
std::unique_ptr<juce::AudioParameterFloat> makeFrequencyParameter (const juce::String& id, const juce::String& name,
                                                                   float min, float max, float defaultValue,
                                                                   std::function<juce::String (float, int)> toText);
// Runs from -limit to limit, so limit must be positive; the default is 0 dB.
std::unique_ptr<juce::AudioParameterFloat> makeGainParameter (const juce::String& id, const juce::String& name, float limit);
// Starts switched off.
std::unique_ptr<juce::AudioParameterBool> makeBoolParameter (const juce::String& id, const juce::String& name);

// Hertz below 1000, kilohertz from there up.
juce::String frequencyToText (float v);
// Reads Off up to 10.5 Hz, otherwise as frequencyToText().
juce::String highPassToText (float v);
// Reads Off from 19990 Hz up.
juce::String lowPassToText (float v);
juce::String decibelsToText (float v);
