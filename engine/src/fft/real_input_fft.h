// Forward DFT of N real samples (N even) as its N/2 + 1 non-negative
// frequency bins: a complex FFT of N/2 points over the samples taken in pairs,
// then one post-pass that untangles the even and odd halves.
#pragma once

#include "aligned_buffer.h"
#include "complex_fft.h"

#include <cstddef>
#include <vector>

enum class FftResultCode : int
{
    wrongInputLength = 0,
    wrongOutputLength = 1,
    scratchTooShort = 2,
    success = 4
};

struct FftResult
{
    FftResultCode code = FftResultCode::success;
    std::size_t expected = 0; // for the failures: the length needed ...
    std::size_t actual = 0;   // ... and the length given

    bool succeeded() const { return code == FftResultCode::success; }
};

class RealInputFft
{
public:
    // n must be even with n/2 a power of two; throws std::invalid_argument
    // otherwise. The inner complex plan is shared with every other user of
    // its length and backend.
    explicit RealInputFft (std::size_t n, ComplexFftBackend backend = ComplexFftBackend::fftw);
    virtual ~RealInputFft() = default;

    // Allocates a scratch buffer and calls transformWithScratch.
    virtual FftResult transform (FloatBuffer& input, ComplexBuffer& output) const;

    // input: N samples, left undefined afterwards (working space). output:
    // N/2 + 1 bins, written only on success. No allocation.
    virtual FftResult transformWithScratch (FloatBuffer& input, ComplexBuffer& output, ComplexBuffer& scratch) const;

    virtual std::size_t scratchLength() const;
    virtual std::size_t length() const;
    virtual std::size_t outputLength() const;

    virtual FloatBuffer makeInputBuffer() const;
    virtual ComplexBuffer makeOutputBuffer() const;
    virtual ComplexBuffer makeScratchBuffer() const;

private:
    std::size_t n;
    std::size_t m; // n/2, the complex length
    ComplexFftPlan inner;
    std::size_t scratchSize;
    std::vector<Complex> twiddles; // 0.5·e^(−2πi·k/N), k = 1 .. (m + 1)/2 − 1
};
