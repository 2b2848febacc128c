// A second-order section in transposed direct form II (a0 normalised to 1),
// single precision, and the audio-EQ cookbook designs every filter of the
// engine is built from. Designs are computed in double precision and stored
// in single precision: at low corner frequencies 1 - cos w is tiny and loses
// most of its digits in float.
#pragma once

#include <cmath>
#include <cstddef>
#include <initializer_list>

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
template <size_t MaxSections>
struct BiquadCascade
{
    Biquad sections[MaxSections];
    int count = (int) MaxSections;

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

// Poles in single precision for a pole pair of frequency freq and quality q.
// Rounding a1 and a2 to the nearest floats is not enough at low frequencies:
// the poles sit so close to z = 1 that the rounding moves their Q by a few
// tenths of a percent (a 50 Hz split at 48 kHz), and a Linkwitz-Riley pair
// then no longer sums to an all-pass. So nearby float pairs are tried and the
// one whose Q is closest is kept, among those within 0.2 % of the frequency.
// With K = tan(w/2): 1 + a1 + a2 = 4K^2/N, 1 - a1 + a2 = 4/N,
// 1 - a2 = 2K/(qN), hence Q = sqrt((1 + a1 + a2)(1 - a1 + a2)) / (2(1 - a2)).
inline void roundedPoles (double freq, double q, double fs, float& a1, float& a2)
{
    const auto t = terms (freq, q, fs);
    const double exactA1 = -2.0 * t.c / (1.0 + t.alpha);
    const double exactA2 = (1.0 - t.alpha) / (1.0 + t.alpha);
    const double k = std::tan (M_PI * freq / fs);

    auto qError = [q] (double p1, double p2) {
        return std::fabs (std::sqrt ((1.0 + p1 + p2) * (1.0 - p1 + p2)) / (2.0 * (1.0 - p2)) / q - 1.0);
    };
    a1 = (float) exactA1;
    a2 = (float) exactA2;
    double best = qError (a1, a2);

    float candidate1 = (float) exactA1;
    for (int i = 0; i < 2; ++i)
        candidate1 = std::nextafter (candidate1, -4.0f);
    for (int i = 0; i < 5; ++i, candidate1 = std::nextafter (candidate1, 4.0f))
    {
        // The a2 that gives exactly q with this a1: (1 + a2)^2 - a1^2 = 4q^2 (1 - a2)^2.
        double p2 = exactA2;
        for (int n = 0; n < 4; ++n)
        {
            const double f = (1.0 + p2) * (1.0 + p2) - (double) candidate1 * candidate1 - 4.0 * q * q * (1.0 - p2) * (1.0 - p2);
            p2 -= f / (2.0 * (1.0 + p2) + 8.0 * q * q * (1.0 - p2));
        }
        const float rounded = (float) p2;
        for (float candidate2 : { rounded, std::nextafter (rounded, 2.0f), std::nextafter (rounded, -2.0f) })
        {
            const double sumA = 1.0 + candidate1 + candidate2, diffA = 1.0 - candidate1 + candidate2;
            if (! (sumA > 0.0) || std::fabs (std::sqrt (sumA / diffA) / k - 1.0) > 0.002)
                continue;
            const double e = qError (candidate1, candidate2);
            if (e < best)
            {
                best = e;
                a1 = candidate1;
                a2 = candidate2;
            }
        }
    }
}

// Low-pass b = (1 - c)/2, 1 - c, (1 - c)/2 over a0 = 1 + alpha, written as
// (1 + a1 + a2)/4 times 1, 2, 1 from the rounded poles: the two forms are
// equal, but only this one keeps the gain at DC exactly 1.
inline BiquadCoeffs lowPass (double freq, double q, double fs)
{
    BiquadCoeffs c;
    roundedPoles (freq, q, fs, c.a1, c.a2);
    const double k = (1.0 + (double) c.a1 + (double) c.a2) / 4.0;
    c.b0 = c.b2 = (float) k;
    c.b1 = (float) (2.0 * k);
    return c;
}

// High-pass b = (1 + c)/2, -(1 + c), (1 + c)/2 over a0, likewise as
// (1 - a1 + a2)/4 times 1, -2, 1: gain exactly 1 at the Nyquist frequency.
inline BiquadCoeffs highPass (double freq, double q, double fs)
{
    BiquadCoeffs c;
    roundedPoles (freq, q, fs, c.a1, c.a2);
    const double k = (1.0 - (double) c.a1 + (double) c.a2) / 4.0;
    c.b0 = c.b2 = (float) k;
    c.b1 = (float) (-2.0 * k);
    return c;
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
