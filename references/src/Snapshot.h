// A stored analysis of a stretch of audio: its spectra, loudness and levels,
// with a name, when it was made and where it came from. A default record holds
// exactly the defaults every reader starts from.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct Snapshot
{
    juce::String name;
    juce::String created;
    double sampleRate = 48000.0;   // of the analysis the arrays come from
    int block = 8192;              // its FFT size: value k lies at k x sampleRate / block Hz
    std::vector<float> spectrum;   // dB per bin
    std::vector<float> spaceL;
    std::vector<float> spaceR;
    float lufsI = -100.0f;
    float lufsS = -100.0f;
    float lra = 0.0f;
    float truePeak = 0.0f;
    float rms = 0.0f;              // of the louder channel, linear
    float peak = 0.0f;
    float correlation = 0.0f;
    juce::String source;
};
