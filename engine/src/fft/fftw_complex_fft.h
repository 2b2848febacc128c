// The complex FFT on FFTW 3 (single precision). FFTW's planner is not
// thread-safe, so every plan is made and destroyed under one lock; execution
// uses the new-array interface, which is.
#pragma once

#include "complex_fft.h"

#include <fftw3.h>

#include <mutex>

// The flags every FFTW plan of the engine is made with (the benchmark plans
// FFTW's own real-input transform with the same). Callers refill the input
// before every transform, so FFTW may use it as working space.
constexpr unsigned TESSIVA_FFTW_FLAGS = FFTW_MEASURE | FFTW_DESTROY_INPUT;

class FftwComplexFft final : public ComplexFft
{
public:
    explicit FftwComplexFft (std::size_t length);
    ~FftwComplexFft() override;

    FftwComplexFft (const FftwComplexFft&) = delete;
    FftwComplexFft& operator= (const FftwComplexFft&) = delete;

    std::size_t length() const override { return n; }
    std::size_t scratchLength() const override { return 0; }
    void forward (Complex* in, Complex* out, Complex* scratch) const override;

private:
    std::size_t n;
    fftwf_plan aligned = nullptr;   // measured on SIMD-aligned arrays
    fftwf_plan unaligned = nullptr; // for arrays of any other alignment
};

// Held while planning with FFTW anywhere in the process.
std::mutex& fftw_planner_mutex();
