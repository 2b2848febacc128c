// RealInputFft: the N/2 + 1 bins of a real transform against a double-precision
// DFT at every supported length on both complex backends (relative errors
// printed), the special inputs, and every result code.
#include "fft/real_input_fft.h"
#include "fft_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

namespace
{
// Real transforms are checked three ways: against a slow double-precision reference, against
// inputs whose bins are known by hand, and against buffers of chosen sizes. transformOf serves the
// first two, running a transform with buffers the object itself makes and handing back the bins.
// The length and result-code tests call the object directly, because there the sizes, the codes
// and the untouched output are what counts. Each test builds its own transforms, so no state
// passes between them.
constexpr ComplexFftBackend backends[] = { ComplexFftBackend::fftw, ComplexFftBackend::radix2 };
// Anything that is not fftw reads as radix-2, so a third backend would need its own branch here or
// its figures would be printed and recorded under the wrong name.
const char* name (ComplexFftBackend b) { return b == ComplexFftBackend::fftw ? "fftw" : "radix-2"; }

// Works on a copy of the samples, so the caller's vector stays as it was. A failed transform is
// recorded without stopping the test, and the output buffer is still returned.
ComplexBuffer transformOf (const RealInputFft& fft, const std::vector<float>& samples)
{
    FloatBuffer in (samples.begin(), samples.end());
    auto out = fft.makeOutputBuffer();
    auto scratch = fft.makeScratchBuffer();
    EXPECT_TRUE (fft.transformWithScratch (in, out, scratch).succeeded());
    return out;
}

struct RealInputFftSizes : ::testing::TestWithParam<std::size_t> {};

TEST_P (RealInputFftSizes, MatchesADoublePrecisionDft)
{
    const std::size_t n = GetParam();
    // The length doubles as the seed, so each size gets its own data and both backends are
    // measured on the same samples and reference.
    const auto samples = randomSamples (n, (unsigned) n);
    const auto reference = directRealDft (samples);

    for (auto backend : backends)
    {
        const RealInputFft fft (n, backend);
        ASSERT_EQ (fft.length(), n);
        // Fatal on purpose: the checks below index out[n / 2], which exists only if there are n /
        // 2 + 1 bins.
        ASSERT_EQ (fft.outputLength(), n / 2 + 1);
        const auto out = transformOf (fft, samples);
        const auto err = fftError (out.data(), reference);
        std::printf ("real N=%-6zu %-7s relative error: max %.2e rms %.2e\n", n, name (backend),
                     err.maxRelative, err.rmsRelative);
        RecordProperty (std::string (name (backend)) + "_max_relative_error", std::to_string (err.maxRelative));
        EXPECT_LT (err.maxRelative, 1e-5) << name (backend);
        // Bin 0 sums the samples and bin N/2 sums them with alternating signs, so for real input
        // both are purely real. The zero must be exact, not just small. At N = 2 these are the
        // only two bins.
        EXPECT_EQ (out[0].imag(), 0.0f);
        EXPECT_EQ (out[n / 2].imag(), 0.0f);
    }
}

// The lengths are the powers of two from 2^1 to 2^16. The lambda names each instance after its
// length, such as N1024, since test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (EveryLength, RealInputFftSizes,
                          ::testing::Values (2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                             16384, 32768, 65536),
                          [] (const auto& info) { return "N" + std::to_string (info.param); });

TEST (RealInputFft, SpecialInputs)
{
    for (std::size_t n : { 4u, 16u, 256u, 65536u })
        for (auto backend : backends)
        {
            const RealInputFft fft (n, backend);
            // A bin that sums n ones grows with n and so does its rounding error, so the bound
            // scales too: 4e-6 at N = 4, about 0.066 at N = 65536.
            const float tol = 1e-6f * (float) n;

            // A constant has all its energy in bin 0, which becomes n, while every other bin
            // cancels to zero.
            const auto ones = transformOf (fft, std::vector<float> (n, 1.0f));
            EXPECT_NEAR (ones[0].real(), (float) n, tol);
            for (std::size_t k = 1; k <= n / 2; ++k)
                ASSERT_NEAR (std::abs (ones[k]), 0.0f, tol) << n << " " << name (backend) << " bin " << k;

            // The signs +1, -1, +1 are a cosine at half the sample rate, so only the last bin, n /
            // 2, is filled.
            std::vector<float> alternating (n);
            for (std::size_t j = 0; j < n; ++j)
                alternating[j] = j % 2 == 0 ? 1.0f : -1.0f;
            const auto alt = transformOf (fft, alternating);
            EXPECT_NEAR (alt[n / 2].real(), (float) n, tol);
            for (std::size_t k = 0; k < n / 2; ++k)
                ASSERT_NEAR (std::abs (alt[k]), 0.0f, tol) << n << " " << name (backend) << " bin " << k;

            // A single 1 at index 0 gives 1 + 0i in every bin. Nothing accumulates with n, so the
            // tolerance stays fixed.
            std::vector<float> impulse (n, 0.0f);
            impulse[0] = 1.0f;
            for (const auto& bin : transformOf (fft, impulse))
            {
                ASSERT_NEAR (bin.real(), 1.0f, 1e-6f);
                ASSERT_NEAR (bin.imag(), 0.0f, 1e-6f);
            }
        }
}

TEST (RealInputFft, ResultCodesAndTheirLengths)
{
    // The numbers themselves are pinned, so reordering or renumbering the enumerators fails here
    // even if every name still compiles.
    EXPECT_EQ ((int) FftResultCode::success, 4);
    EXPECT_EQ ((int) FftResultCode::wrongInputLength, 0);
    EXPECT_EQ ((int) FftResultCode::wrongOutputLength, 1);
    EXPECT_EQ ((int) FftResultCode::scratchTooShort, 2);

    const RealInputFft fft (16, ComplexFftBackend::radix2);
    ASSERT_EQ (fft.scratchLength(), 8u);
    const Complex sentinel (-5.0f, 5.0f);

    // The second row is wrong in all three buffers and must report the input, which is therefore
    // checked first. Input and output must match exactly, so 16 bins are refused as firmly as 8,
    // whereas scratch is a minimum and 20 passes. expected and actual describe the buffer that was
    // refused, and are both 0 on success.
    const struct { const char* what; std::size_t in, out, scratch; FftResultCode code; std::size_t expected, actual; } cases[] = {
        { "short input", 15, 9, 8, FftResultCode::wrongInputLength, 16, 15 },
        { "long input, wrong output too", 17, 8, 0, FftResultCode::wrongInputLength, 16, 17 },
        { "N/2 bins", 16, 8, 8, FftResultCode::wrongOutputLength, 9, 8 },
        { "N bins", 16, 16, 8, FftResultCode::wrongOutputLength, 9, 16 },
        { "scratch one short", 16, 9, 7, FftResultCode::scratchTooShort, 8, 7 },
        { "no scratch", 16, 9, 0, FftResultCode::scratchTooShort, 8, 0 },
        { "longer scratch is fine", 16, 9, 20, FftResultCode::success, 0, 0 },
    };
    for (const auto& c : cases)
    {
        FloatBuffer in (c.in, 1.0f);
        // Every output element starts as the sentinel, so a single write before the lengths are
        // checked would show.
        ComplexBuffer out (c.out, sentinel), scratch (c.scratch);
        const auto result = fft.transformWithScratch (in, out, scratch);
        EXPECT_EQ (result.code, c.code) << c.what;
        EXPECT_EQ (result.expected, c.expected) << c.what;
        EXPECT_EQ (result.actual, c.actual) << c.what;
        if (c.code != FftResultCode::success)
            for (const auto& v : out)
                ASSERT_EQ (v, sentinel) << c.what << ": nothing is written on failure";
    }

    // FFTW needs no scratch; transform() makes its own for either backend.
    const RealInputFft fftw (16);
    EXPECT_EQ (fftw.scratchLength(), 0u);
    FloatBuffer in (16, 1.0f);
    ComplexBuffer out (9), none;
    EXPECT_TRUE (fftw.transformWithScratch (in, out, none).succeeded());
    // Refilled so that the second transform does not depend on what the first left in its input.
    in.assign (16, 1.0f);
    EXPECT_TRUE (fft.transform (in, out).succeeded());
    EXPECT_NEAR (out[0].real(), 16.0f, 1e-5f);
}

// Every buffer must come back at the exact length the transform asks for, and zeroed: N = 1024
// gives 513 bins and, for radix-2, 512 scratch elements.
TEST (RealInputFft, BuffersAndLengths)
{
    const RealInputFft fft (1024, ComplexFftBackend::radix2);
    const auto in = fft.makeInputBuffer();
    const auto out = fft.makeOutputBuffer();
    const auto scratch = fft.makeScratchBuffer();
    EXPECT_EQ (in.size(), 1024u);
    EXPECT_EQ (out.size(), 513u);
    EXPECT_EQ (scratch.size(), 512u);
    for (float v : in)
        ASSERT_EQ (v, 0.0f);
    for (const auto& v : out)
        ASSERT_EQ (v, Complex());
    for (const auto& v : scratch)
        ASSERT_EQ (v, Complex());

    // 1 is a power of two yet is refused, as 2 is the shortest length; 12 and 100 are even but not
    // powers of two. The braces matter: with parentheses the statement would declare a variable
    // called bad instead of constructing from it.
    for (std::size_t bad : { 0u, 1u, 3u, 12u, 100u })
        EXPECT_THROW (RealInputFft { bad }, std::invalid_argument) << bad;
}
} // namespace
