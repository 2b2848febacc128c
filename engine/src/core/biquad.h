// A second-order section in transposed direct form II (a0 normalised to 1),
// single precision, and the audio-EQ cookbook designs every filter of the
// engine is built from. Designs are computed in double precision and stored
// in single precision: at low corner frequencies 1 - cos w is tiny and loses
// most of its digits in float.
#pragma once

#include <cmath>

struct BiquadCoeffs
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

struct Biquad
{
    BiquadCoeffs c;
    float s1 = 0.0f, s2 = 0.0f;

    float process (float x)
    {
        const float y = c.b0 * x + s1;
        s1 = c.b1 * x - c.a1 * y + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }

    void clear() { s1 = s2 = 0.0f; }

    // A state that overflowed would keep the section silent or noisy for good.
    void clearIfNotFinite()
    {
        if (! std::isfinite (s1) || ! std::isfinite (s2))
            clear();
    }
};

// Sections run one after another, each with its own state: a section applied
// twice in a row is a cascade of two with the same coefficients.
template <int MaxSections>
struct BiquadCascade
{
    Biquad sections[MaxSections];
    int count = MaxSections;

    void setAll (const BiquadCoeffs& c)
    {
        for (auto& s : sections)
            s.c = c;
    }

    float process (float x)
    {
        for (int i = 0; i < count; ++i)
            x = sections[i].process (x);
        return x;
    }

    void clear()
    {
        for (auto& s : sections)
            s.clear();
    }
};

namespace cookbook
{
// The Q of a Butterworth section: 1/sqrt(2).
constexpr double kButterworthQ = 0.70710677;

struct Terms
{
    double c, alpha;
};

inline Terms terms (double freq, double q, double fs)
{
    const double w = 2.0 * M_PI * freq / fs;
    return { std::cos (w), std::sin (w) / (2.0 * q) };
}

inline BiquadCoeffs normalised (double b0, double b1, double b2, double a0, double a1, double a2)
{
    return { (float) (b0 / a0), (float) (b1 / a0), (float) (b2 / a0), (float) (a1 / a0), (float) (a2 / a0) };
}

inline BiquadCoeffs lowPass (double freq, double q, double fs)
{
    const auto t = terms (freq, q, fs);
    return normalised ((1.0 - t.c) / 2.0, 1.0 - t.c, (1.0 - t.c) / 2.0, 1.0 + t.alpha, -2.0 * t.c, 1.0 - t.alpha);
}

inline BiquadCoeffs highPass (double freq, double q, double fs)
{
    const auto t = terms (freq, q, fs);
    return normalised ((1.0 + t.c) / 2.0, -(1.0 + t.c), (1.0 + t.c) / 2.0, 1.0 + t.alpha, -2.0 * t.c, 1.0 - t.alpha);
}

// Band-pass with 0 dB at the centre.
inline BiquadCoeffs bandPass (double freq, double q, double fs)
{
    const auto t = terms (freq, q, fs);
    return normalised (t.alpha, 0.0, -t.alpha, 1.0 + t.alpha, -2.0 * t.c, 1.0 - t.alpha);
}

// Peaking section with A = 10^(gain/40): gainDb at the centre.
inline BiquadCoeffs peaking (double freq, double q, double gainDb, double fs)
{
    const auto t = terms (freq, q, fs);
    const double a = std::pow (10.0, gainDb / 40.0);
    return normalised (1.0 + t.alpha * a, -2.0 * t.c, 1.0 - t.alpha * a, 1.0 + t.alpha / a, -2.0 * t.c, 1.0 - t.alpha / a);
}

inline BiquadCoeffs notch (double freq, double q, double fs)
{
    const auto t = terms (freq, q, fs);
    return normalised (1.0, -2.0 * t.c, 1.0, 1.0 + t.alpha, -2.0 * t.c, 1.0 - t.alpha);
}
} // namespace cookbook
