// Test signals that stage eight mixing situations for the meters: kick and
// bass adding or cancelling, a low-mid clash, out-of-phase stereo, a hot
// master, a far and dull mix, a presence bump and an A minor arpeggio. Each
// mode writes a main signal and a mono reference of its own.
#pragma once

#include "../chain/pink_noise.h"
#include "../core/biquad.h"

#include <cstddef>
#include <cstdint>

class Simulator
{
public:
    enum Mode : int
    {
        kOff = 0, kKickBassAdding = 1, kKickBassCancelling = 2, kLowMidClash = 3, kOutOfPhase = 4,
        kTooHot = 5, kFarAndDull = 6, kPresenceBump = 7, kMinorArpeggio = 8
    };

    static constexpr uint32_t kSeedA = 0x9E3779B9u;
    static constexpr uint32_t kSeedB = 0x7F4A7C15u;
    static constexpr uint32_t kSeedC = 0x94D049BBu;

    // Designs the filters for the rate and restarts; the noises run on.
    void reset (float fs);

    // A different mode restarts time and clears the filters; the noises run on.
    void setMode (int newMode);
    int mode() const { return current; }

    // Generates n frames: main signal into left and right, the reference
    // into ref.
    void generate (float* left, float* right, float* ref, size_t n);

    // Frames generated since the last restart; seek moves the clock, so a
    // test can look at a signal after a long run without generating it.
    uint64_t frame() const { return n; }
    void seek (uint64_t frame) { n = frame; }

private:
    void restart();
    void frameOf (float& left, float& right, float& ref);

    int current = kOff;
    uint64_t n = 0;
    float fs = 48000.0f;
    uint64_t clickPeriod = 24000; // floor(fs / 2)

    PinkNoise noiseA { kSeedA }, noiseB { kSeedB }, noiseC { kSeedC };
    BiquadCascade<2> clashMain, clashRef; // 300 Hz band-pass twice per noise
    Biquad presence;                      // +9 dB at 3 kHz
    Biquad dullLeft, dullRight;           // 900 Hz low-pass
};
