// A plain radix-2 complex FFT (Stockham: each pass reads one buffer and writes
// the other in natural order, so no bit reversal is needed). It uses a
// scratch buffer of the full length and never touches its input; tests use it
// to cross-check FFTW and to exercise the scratch-length rules.
#pragma once

#include "complex_fft.h"

#include <vector>

class Radix2ComplexFft final : public ComplexFft
{
public:
    explicit Radix2ComplexFft (std::size_t length);

    std::size_t length() const override { return n; }
    std::size_t scratchLength() const override { return n; }
    void forward (Complex* in, Complex* out, Complex* scratch) const override;

private:
    std::size_t n;
    std::vector<Complex> twiddles; // e^(−2πi·j/n), j < n/2, from double precision
};
