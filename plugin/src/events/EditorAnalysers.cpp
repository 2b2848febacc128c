/*
 * Makes analysers lazily and rebuilds them only when their inputs change, with the main pair and
 * the space group checked separately.
 */
#include "EditorAnalysers.h"

#include <algorithm>

namespace
{
constexpr float floorDb = -140.0f;
}

void EditorAnalysers::ensureAnalysers (int blockSetting, double processorRate)
{
    // A rate of 0, as before playback is prepared, becomes 1000; the clamped value is what gets
    // compared and stored.
    const double rate = processorRate > 1000.0 ? processorRate : 1000.0;
    if (mainAnalyser != nullptr && analyserBlock == blockSetting && analyserRate == rate)
        return;

    mainAnalyser.reset();
    referenceAnalyser.reset();
    mainAnalyser = makeAnalyser (blockSetting, rate);
    referenceAnalyser = makeAnalyser (blockSetting, rate);
    analyserBlock = blockSetting;
    analyserRate = rate;
    const auto bins = (size_t) analyser_bin_count (mainAnalyser.get());
    avgSpectrum.assign (bins, floorDb);
    peakSpectrum.assign (bins, floorDb);
    refSpectrum.assign (bins, floorDb);

    // Space analysers depend on the rate alone, so a new block setting keeps them.
    if (spaceAnalysers[0] != nullptr && spaceRate == rate)
        return;
    for (auto& analyser : spaceAnalysers)
        analyser.reset();
    for (size_t i = 0; i < spaceAnalysers.size(); ++i)
    {
        spaceAnalysers[i] = makeAnalyser (kSpaceBlock, rate);
        spaceSpectra[i].assign ((size_t) analyser_bin_count (spaceAnalysers[i].get()), floorDb);
    }
    spaceRate = rate;
}

// The stored block and rates stay; the null handles alone force a rebuild.
void EditorAnalysers::release()
{
    mainAnalyser.reset();
    referenceAnalyser.reset();
    for (auto& analyser : spaceAnalysers)
        analyser.reset();
}
