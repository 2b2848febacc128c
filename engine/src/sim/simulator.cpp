#include "simulator.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 2.0 * M_PI;

// Time within a period, from the frame count in double precision: a float
// time of n / fs stops resolving single frames after about six minutes at
// 48 kHz, and the bursts and notes would drift and smear.
double timeWithin (uint64_t n, double fs, double period)
{
    const double t = (double) n / fs;
    return t - std::floor (t / period) * period;
}

// One note of the arpeggio: a fundamental and two partials. The phase is
// reduced in double precision; the sines of the reduced phase need no more
// than single precision.
float note (double freq, uint64_t n, double fs)
{
    const double cycles = (double) n * freq / fs;
    const float phi = (float) (kTwoPi * (cycles - std::floor (cycles)));
    const float s = std::sin (phi);
    const float c = std::cos (phi);
    return s + 0.4f * (2.0f * s * c) + 0.2f * (s * (3.0f - 4.0f * s * s)); // sin, sin 2phi, sin 3phi
}
} // namespace

void Simulator::reset (float rate)
{
    fs = rate;
    clickPeriod = (uint64_t) std::floor (fs / 2.0f);
    clashMain.setAll (cookbook::bandPass (300.0, 1.2, fs));
    clashRef.setAll (cookbook::bandPass (300.0, 1.2, fs));
    presence.c = cookbook::peaking (3000.0, 1.0, 9.0, fs);
    dullLeft.c = dullRight.c = cookbook::lowPass (900.0, 0.7, fs);
    restart();
}

void Simulator::restart()
{
    n = 0;
    clashMain.clear();
    clashRef.clear();
    presence.clear();
    dullLeft.clear();
    dullRight.clear();
}

void Simulator::setMode (int newMode)
{
    if (newMode != current)
    {
        current = newMode;
        restart();
    }
}

void Simulator::generate (float* left, float* right, float* ref, size_t count)
{
    for (size_t k = 0; k < count; ++k)
    {
        frameOf (left[k], right[k], ref[k]);
        ++n;
    }
}

void Simulator::frameOf (float& left, float& right, float& ref)
{
    switch (current)
    {
        case kKickBassAdding:
        case kKickBassCancelling:
        {
            const float tau = (float) timeWithin (n, fs, 0.5);
            const float s = std::sin ((float) kTwoPi * 60.0f * tau);
            const float main = 0.35f * s * std::exp (-tau / 0.35f);
            left = right = current == kKickBassCancelling ? -main : main;
            ref = 0.5f * s * std::exp (-tau / 0.12f);
            break;
        }
        case kLowMidClash:
        {
            const float a = noiseA.next();
            const float b = noiseB.next();
            left = right = 3.0f * clashMain.process (b);
            ref = 3.0f * clashRef.process (a);
            break;
        }
        case kOutOfPhase:
        {
            const float p = noiseB.next();
            left = p;
            right = -p;
            ref = 0.0f;
            break;
        }
        case kTooHot:
        {
            // A sine at fs/4 through the phases pi/4, 3pi/4, ...: samples of
            // +-0.813 whose true peak is 1.15. The phase comes from n mod 4, so
            // it stays exact however long the run.
            const float phase = (float) (n & 3u) * (float) (M_PI / 2.0) + (float) (M_PI / 4.0);
            left = right = (n % clickPeriod) < 12 ? 1.0f : 1.15f * std::sin (phase);
            ref = 0.0f;
            break;
        }
        case kFarAndDull:
        {
            const float a = noiseA.next();
            const float b = noiseB.next();
            const float c = noiseC.next();
            left = 1.4f * dullLeft.process (b);
            right = 1.4f * dullRight.process (a);
            ref = timeWithin (n, fs, 0.25) < 0.004 ? c * 4.0f : c * 0.02f;
            break;
        }
        case kPresenceBump:
        {
            const float a = noiseA.next();
            const float b = noiseB.next();
            left = right = presence.process (b);
            ref = a;
            break;
        }
        case kMinorArpeggio:
        {
            const float chord = note (110.0, n, fs) + 0.8f * (note (130.81, n, fs) + note (164.81, n, fs) + note (220.0, n, fs));
            const float tau = (float) timeWithin (n, fs, 0.5);
            left = right = 0.06f * chord * (1.0f - tau);
            ref = 0.0f;
            break;
        }
        default:
            left = right = ref = 0.0f;
            break;
    }
}
