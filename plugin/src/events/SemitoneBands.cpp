/*
 * Folds a dB spectrum into log-spaced bands in two passes: the first walks the bins once and sums
 * their power per band, the second turns each sum back into dB or, where a band caught nothing,
 * interpolates between two neighbouring bins. Bands that neither pass can fill keep the floor.
 */
#include "SemitoneBands.h"

#include <algorithm>
#include <cmath>

std::array<float, kSemitoneBands> toSemitoneBands (const float* bins, size_t count, double sampleRate, double fftSize)
{
    constexpr double lowestHz = 20.0, highestHz = 20000.0;
    constexpr float floorDb = -140.0f;

    std::array<float, kSemitoneBands> bands;
    bands.fill (floorDb);
    if (bins == nullptr || count == 0)
        return bands;

    const double binHz = sampleRate / (fftSize < 2.0 ? 1.0 : fftSize);
    std::array<double, kSemitoneBands> power {};
    if (binHz > 0.0 && std::isfinite (binHz))
    {
        // Bins rise in frequency, so each band takes the run of bins below
        // its upper edge: no logarithm per bin.
        constexpr double powerPerDb = 0.23025850929940458; // ln 10 / 10
        // Bin 0 is skipped. At 48000 Hz and 8192 points a bin is 5.86 Hz wide, so the walk starts
        // at bin 4 (23.4 Hz) and band 0, ending at 21.2 Hz, gets no bin.
        size_t i = 1;
        while (i < count && (double) i * binHz < lowestHz)
            ++i;
        for (size_t k = 0; k < (size_t) kSemitoneBands && i < count; ++k)
        {
            const double upper = lowestHz * std::exp2 ((double) (k + 1) / 12.0);
            for (; i < count; ++i)
            {
                const double f = (double) i * binHz;
                if (f >= upper || f > highestHz)
                    break;
                if (std::isfinite (bins[i]))
                    power[k] += std::exp (bins[i] * powerPerDb);
            }
            // The last band starts at 20480 Hz, above this limit, so it can get a value from
            // interpolation alone.
            if (i < count && (double) i * binHz > highestHz)
                break;
        }
    }

    for (size_t k = 0; k < (size_t) kSemitoneBands; ++k)
    {
        if (power[k] > 0.0)
        {
            // Two bins of -20 dB add 0.01 each, and their sum of 0.02 reads about -17 dB.
            bands[k] = std::max (floorDb, (float) (10.0 * std::log10 (power[k])));
            continue;
        }
        // No bin inside: interpolate the spectrum at the band's centre.
        const double p = lowestHz * std::exp2 (((double) k + 0.5) / 12.0) / binHz;
        const double j = std::floor (p);
        // Written with negations so that a NaN position also leaves the floor.
        if (! (j >= 1.0) || ! (j + 1.0 < (double) count))
            continue;
        // For band 0 in the 48000 Hz example the centre is 20.6 Hz and p is 3.51, about halfway
        // between bins 3 and 4.
        const auto index = (size_t) j;
        bands[k] = std::max (floorDb, (float) (bins[index] + (p - j) * (bins[index + 1] - bins[index])));
    }
    return bands;
}
