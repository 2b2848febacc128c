#include "fftw_complex_fft.h"

#include <stdexcept>

std::mutex& fftw_planner_mutex()
{
    static std::mutex mutex;
    return mutex;
}

namespace
{
fftwf_complex* asFftw (Complex* p) { return reinterpret_cast<fftwf_complex*> (p); }
} // namespace

FftwComplexFft::FftwComplexFft (std::size_t length)
    : n (length)
{
    const std::lock_guard<std::mutex> lock (fftw_planner_mutex());

    // Measuring overwrites the arrays, so the plans are made on arrays of
    // their own; fftwf_malloc gives the alignment FFTW's SIMD kernels want.
    auto* in = fftwf_alloc_complex (n);
    auto* out = fftwf_alloc_complex (n);
    if (in != nullptr && out != nullptr)
    {
        aligned = fftwf_plan_dft_1d ((int) n, in, out, FFTW_FORWARD, TESSIVA_FFTW_FLAGS);
        unaligned = fftwf_plan_dft_1d ((int) n, in, out, FFTW_FORWARD, FFTW_ESTIMATE | FFTW_UNALIGNED);
    }
    fftwf_free (in);
    fftwf_free (out);

    if (aligned == nullptr || unaligned == nullptr)
    {
        if (aligned != nullptr)
            fftwf_destroy_plan (aligned);
        if (unaligned != nullptr)
            fftwf_destroy_plan (unaligned);
        throw std::runtime_error ("FFTW could not plan a complex transform");
    }
}

FftwComplexFft::~FftwComplexFft()
{
    const std::lock_guard<std::mutex> lock (fftw_planner_mutex());
    fftwf_destroy_plan (aligned);
    fftwf_destroy_plan (unaligned);
}

void FftwComplexFft::forward (Complex* in, Complex* out, Complex*) const
{
    // A plan may only run on arrays with the alignment it was made for.
    auto* fin = reinterpret_cast<float*> (in);
    auto* fout = reinterpret_cast<float*> (out);
    const bool sameAlignment = fftwf_alignment_of (fin) == 0 && fftwf_alignment_of (fout) == 0;
    fftwf_execute_dft (sameAlignment ? aligned : unaligned, asFftw (in), asFftw (out));
}
