// Reference transforms in double precision and error measures for the FFT tests.
#pragma once

#include <complex>
#include <cstddef>
#include <random>
#include <vector>

using ComplexD = std::complex<double>;

// e^(−2πi·m/n) for m < n, in double precision.
inline std::vector<ComplexD> unitRoots (std::size_t n)
{
    std::vector<ComplexD> w (n);
    for (std::size_t m = 0; m < n; ++m)
        w[m] = std::polar (1.0, -6.283185307179586476925286766559 * (double) m / (double) n);
    return w;
}

// Direct DFT of complex values, bins 0 .. n − 1, in double precision.
template <typename C>
std::vector<ComplexD> directDft (const std::vector<C>& in)
{
    const std::size_t n = in.size();
    const auto w = unitRoots (n);
    std::vector<ComplexD> out (n);
    for (std::size_t k = 0; k < n; ++k)
    {
        ComplexD sum;
        std::size_t index = 0; // j·k modulo n
        for (std::size_t j = 0; j < n; ++j)
        {
            sum += ComplexD (in[j].real(), in[j].imag()) * w[index];
            index += k;
            if (index >= n)
                index -= n;
        }
        out[k] = sum;
    }
    return out;
}

// Direct DFT of real samples (n even), bins 0 .. n/2, in double precision.
// Samples j and n − j share their cosine and negate their sine, which halves
// the work for the longest transforms.
inline std::vector<ComplexD> directRealDft (const std::vector<float>& x)
{
    const std::size_t n = x.size(), half = n / 2;
    const auto w = unitRoots (n);
    std::vector<double> sum (half), diff (half);
    for (std::size_t j = 1; j < half; ++j)
    {
        sum[j] = (double) x[j] + (double) x[n - j];
        diff[j] = (double) x[j] - (double) x[n - j];
    }
    std::vector<ComplexD> out (half + 1);
    for (std::size_t k = 0; k <= half; ++k)
    {
        double re = (double) x[0] + (k % 2 == 0 ? 1.0 : -1.0) * (double) x[half], im = 0.0;
        std::size_t index = k; // j·k modulo n
        for (std::size_t j = 1; j < half; ++j)
        {
            re += sum[j] * w[index].real();
            im += diff[j] * w[index].imag();
            index += k;
            if (index >= n)
                index -= n;
        }
        out[k] = ComplexD (re, im);
    }
    return out;
}

struct FftError
{
    double maxRelative; // largest bin error over the RMS of the reference
    double rmsRelative; // RMS error over the RMS of the reference
};

template <typename C>
FftError fftError (const C* got, const std::vector<ComplexD>& want)
{
    double errSum = 0.0, refSum = 0.0, errMax = 0.0;
    for (std::size_t k = 0; k < want.size(); ++k)
    {
        const double e = std::abs (ComplexD (got[k].real(), got[k].imag()) - want[k]);
        errSum += e * e;
        errMax = std::max (errMax, e);
        refSum += std::norm (want[k]);
    }
    const double refRms = std::sqrt (refSum / (double) want.size());
    return { errMax / refRms, std::sqrt (errSum / (double) want.size()) / refRms };
}

inline std::vector<float> randomSamples (std::size_t n, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v (n);
    for (auto& x : v)
        x = dist (rng);
    return v;
}
