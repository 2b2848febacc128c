// The listening chain that engine_process runs on every block, in place:
// trainer, high-pass, low-pass, listen solos, band filter, trouble
// frequencies, crossover, polarity, output gain with level match, monitor
// mode. Non-finite samples come in and go out as silence.
#pragma once

#include "../core/biquad.h"
#include "../core/engine_params.h"
#include "../crossover/crossover.h"
#include "level_match.h"
#include "listen_splits.h"
#include "smoothed_params.h"
#include "trainer.h"
#include "trouble_eq.h"

#include <cstddef>

class SignalChain
{
public:
    // Above this the high-pass runs, below the next the low-pass: the two
    // controls' "Off" ends.
    static constexpr float kHighPassOffHz = 10.5f;
    static constexpr float kLowPassOffHz = 19990.0f;

    // Clears every state, snaps the smoothed values to their targets and
    // designs every filter at fs.
    void reset (const EngineParams& targets, float fs);

    // Once per block, before any sample: smoothing, designs, level-match and
    // trainer targets. referencePower is the reference meters' smoothed mid
    // power from earlier blocks.
    void beginBlock (const EngineParams& targets, float fs, bool hasReference, float referencePower);

    // Runs the chain over at most kChunkFrames frames: reads the input frame
    // by frame and writes the output to out (which may not alias the input).
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, size_t n);

    // After the block of n frames: clears overflowed filter states and
    // smooths the powers level match and trainer read.
    void endBlock (size_t n, float fs);

    float matchGain() const { return levelMatch.gain(); }
    const SmoothedParams& smoothed() const { return smooth; }
    const Crossover& crossoverState() const { return crossover; }
    const Trainer& trainerState() const { return trainer; }

private:
    void designPerBlockFilters (float fs);
    struct Splits { float low, high; };
    Splits crossoverSplits (float fs) const;
    void finishFrames (float* left, float* right, size_t n);

    SmoothedParams smooth;
    Biquad highPass[2], lowPass[2], band[2];
    bool highPassOn = false, lowPassOn = false;
    int bandMode = 0;
    uint32_t listenMask = 0, troubleMask = 0;
    bool polarityLeft = false, polarityRight = false;
    int monitor = 0;
    bool crossoverOn = false;
    float blockGain = 1.0f;

    ListenSplits listen;
    TroubleEq trouble;
    Crossover crossover;
    LevelMatch levelMatch;
    Trainer trainer;

    double inputPowerSum = 0.0;
    double mainPowerSum = 0.0;
};
