// The complex FFT under the real-input transform: FFTW and the radix-2
// implementation agree with a double-precision DFT and with each other at
// every length, plans are shared, and planning and running from several
// threads at once is safe.
#include "fft/complex_fft.h"
#include "fft_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace
{
ComplexBuffer randomComplex (std::size_t n, unsigned seed)
{
    const auto re = randomSamples (n, seed), im = randomSamples (n, seed + 1000);
    ComplexBuffer v (n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = Complex (re[i], im[i]);
    return v;
}

ComplexBuffer run (const ComplexFft& fft, ComplexBuffer in)
{
    ComplexBuffer out (fft.length()), scratch (fft.scratchLength());
    fft.forward (in.data(), out.data(), scratch.data());
    return out;
}

TEST (ComplexFft, BothBackendsMatchADoublePrecisionDftAndEachOther)
{
    for (std::size_t m = 1; m <= 32768; m *= 2)
    {
        const auto fftw = complex_fft_plan (m, ComplexFftBackend::fftw);
        const auto radix2 = complex_fft_plan (m, ComplexFftBackend::radix2);
        ASSERT_TRUE (fftw && radix2) << m;
        EXPECT_EQ (fftw->length(), m);
        EXPECT_EQ (fftw->scratchLength(), 0u);
        EXPECT_EQ (radix2->scratchLength(), m);

        const auto in = randomComplex (m, (unsigned) m);
        const auto a = run (*fftw, in);
        const auto b = run (*radix2, in);

        if (m <= 4096)
        {
            const auto reference = directDft (std::vector<Complex> (in.begin(), in.end()));
            const auto ea = fftError (a.data(), reference), eb = fftError (b.data(), reference);
            std::printf ("complex M=%-6zu relative error against a direct DFT: fftw max %.2e rms %.2e, "
                         "radix-2 max %.2e rms %.2e\n", m, ea.maxRelative, ea.rmsRelative, eb.maxRelative, eb.rmsRelative);
            EXPECT_LT (ea.maxRelative, 1e-5) << m;
            EXPECT_LT (eb.maxRelative, 1e-5) << m;
        }
        // Longer ones meet a direct DFT inside the real-input tests; here the two must agree.
        const std::vector<ComplexD> fftwResult (a.begin(), a.end());
        const auto e = fftError (b.data(), fftwResult);
        std::printf ("complex M=%-6zu radix-2 against fftw: max %.2e rms %.2e\n", m, e.maxRelative, e.rmsRelative);
        EXPECT_LT (e.maxRelative, 1e-5) << m;
    }
}

TEST (ComplexFft, Radix2LeavesItsInputAlone)
{
    const auto plan = complex_fft_plan (512, ComplexFftBackend::radix2);
    auto in = randomComplex (512, 7);
    const auto copy = in;
    ComplexBuffer out (512), scratch (512);
    plan->forward (in.data(), out.data(), scratch.data());
    EXPECT_EQ (in, copy);
}

// FFTW plans are measured on aligned arrays; arrays of another alignment take
// the plan made for them and give the same transform.
TEST (ComplexFft, FftwRunsOnArraysOfAnyAlignment)
{
    const std::size_t m = 1024;
    const auto plan = complex_fft_plan (m);
    const auto in = randomComplex (m, 3);
    const auto expected = run (*plan, in);

    ComplexBuffer shiftedIn (m + 1), shiftedOut (m + 1);
    std::copy (in.begin(), in.end(), shiftedIn.begin() + 1);
    plan->forward (shiftedIn.data() + 1, shiftedOut.data() + 1, nullptr);
    const auto e = fftError (shiftedOut.data() + 1, std::vector<ComplexD> (expected.begin(), expected.end()));
    EXPECT_LT (e.maxRelative, 1e-6);
}

TEST (ComplexFft, PlansAreSharedPerLengthAndBackend)
{
    EXPECT_EQ (complex_fft_plan (0), nullptr);
    EXPECT_EQ (complex_fft_plan (384), nullptr);
    EXPECT_EQ (complex_fft_plan (100, ComplexFftBackend::radix2), nullptr);

    const auto a = complex_fft_plan (1024);
    const auto b = complex_fft_plan (1024);
    const auto c = complex_fft_plan (1024, ComplexFftBackend::radix2);
    EXPECT_EQ (a.get(), b.get());
    EXPECT_NE (static_cast<const void*> (a.get()), static_cast<const void*> (c.get()));
    EXPECT_EQ (a.use_count(), 2);
}

// FFTW's planner is not thread-safe: plans are made under one lock, and the
// shared plans run on several threads at once.
TEST (ComplexFft, PlanningAndRunningFromSeveralThreads)
{
    const auto in = randomComplex (4096, 11);
    const auto expected = run (*complex_fft_plan (4096), in);

    std::vector<std::thread> threads;
    std::vector<int> failures (6, 0);
    for (int t = 0; t < 6; ++t)
        threads.emplace_back ([&, t] {
            for (int round = 0; round < 20; ++round)
            {
                const auto other = complex_fft_plan ((std::size_t) 64 << ((t + round) % 6));
                const auto plan = complex_fft_plan (4096);
                if (other == nullptr || run (*plan, in) != expected)
                    ++failures[(size_t) t];
            }
        });
    for (auto& t : threads)
        t.join();
    for (int f : failures)
        EXPECT_EQ (f, 0);
}
} // namespace
