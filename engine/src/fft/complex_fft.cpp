#include "complex_fft.h"

#include "fftw_complex_fft.h"
#include "radix2_complex_fft.h"

#include <map>
#include <mutex>
#include <utility>

bool is_power_of_two (std::size_t n)
{
    return n != 0 && (n & (n - 1)) == 0;
}

ComplexFftPlan complex_fft_plan (std::size_t length, ComplexFftBackend backend)
{
    if (! is_power_of_two (length))
        return nullptr;

    // Planning (FFTW measures candidate kernels) is costly: every analyser of
    // one size shares the plan while any of them lives.
    static std::mutex mutex;
    static std::map<std::pair<ComplexFftBackend, std::size_t>, std::weak_ptr<const ComplexFft>> plans;

    const std::lock_guard<std::mutex> lock (mutex);
    auto& slot = plans[{ backend, length }];
    if (auto existing = slot.lock())
        return existing;

    ComplexFftPlan made;
    if (backend == ComplexFftBackend::fftw)
        made = std::make_shared<FftwComplexFft> (length);
    else
        made = std::make_shared<Radix2ComplexFft> (length);
    slot = made;
    return made;
}
