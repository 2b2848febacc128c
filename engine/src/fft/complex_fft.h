// The single-precision complex FFT under the real-input transform: forward,
// unnormalised, out of place, for power-of-two lengths, with a scratch buffer
// the caller supplies. Plans are shared: one per length and backend while
// anyone holds it.
#pragma once

#include "aligned_buffer.h"

#include <cstddef>
#include <memory>

class ComplexFft
{
public:
    virtual ~ComplexFft() = default;

    virtual std::size_t length() const = 0;

    // Complex values forward() needs in its scratch argument.
    virtual std::size_t scratchLength() const = 0;

    // out[k] = sum over j of in[j]·e^(−2πi·jk/length). in and out must not
    // overlap; in may be used as working space. Safe to call from several
    // threads at once on different buffers.
    virtual void forward (Complex* in, Complex* out, Complex* scratch) const = 0;
};

enum class ComplexFftBackend
{
    fftw,   // FFTW 3, the one the product runs
    radix2  // plain radix-2, to cross-check FFTW
};

using ComplexFftPlan = std::shared_ptr<const ComplexFft>;

bool is_power_of_two (std::size_t n);

// The shared plan for this length, made on first use; null when the length is
// not a power of two. Thread-safe.
ComplexFftPlan complex_fft_plan (std::size_t length, ComplexFftBackend backend = ComplexFftBackend::fftw);
