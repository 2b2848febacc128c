// The two built-in references: flat pink spectra, straight lines over log
// frequency through -62 and -58 dB at 1 kHz (level below 20 Hz), with fixed
// figures. Written again on every request; never chosen by themselves.
#pragma once

#include "Snapshot.h"

enum class SimReference
{
    a, // "Sim reference A"
    b  // "Sim reference B"
};

// The record of that reference at the sample rate (48000 Hz when it is not
// above 0), created at the given time text.
Snapshot makeSimReference (SimReference which, double sampleRate, const juce::String& created);
