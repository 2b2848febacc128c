// The editor's own spectrum analysers and the spectra it keeps from them: the
// main and reference analysers at the block setting, and four 8192-point ones
// for the left/right (space) view. They are made on the first spectrum event
// and made again only when the block setting or the sample rate changes.
#pragma once

#include "AnalyserHandle.h"

#include <array>
#include <vector>

class EditorAnalysers
{
public:
    static constexpr int kSpaceBlock = 8192;
    enum SpaceIndex { spaceL = 0, spaceR, spaceRefL, spaceRefR };

    // rate: the processor's sample rate (below 1000 Hz counts as 1000).
    void ensureAnalysers (int blockSetting, double processorRate);
    // Destroys every analyser: main, reference, then the four space ones.
    void release();

    AnalyserHandle mainAnalyser, referenceAnalyser;
    int analyserBlock = 0;      // the block setting the two were made for
    double analyserRate = 0.0;
    std::vector<float> avgSpectrum, peakSpectrum, refSpectrum;

    std::array<AnalyserHandle, 4> spaceAnalysers;
    double spaceRate = 0.0;
    std::array<std::vector<float>, 4> spaceSpectra;
};
