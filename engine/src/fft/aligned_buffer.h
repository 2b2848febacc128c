// Buffers for the FFT, aligned for SIMD kernels: FFTW's plans are made on
// aligned arrays and executed on others of the same alignment.
#pragma once

#include <complex>
#include <cstddef>
#include <new>
#include <vector>

using Complex = std::complex<float>;

template <typename T>
struct AlignedAllocator
{
    using value_type = T;
    static constexpr std::size_t alignment = 64;

    AlignedAllocator() = default;
    template <typename U> AlignedAllocator (const AlignedAllocator<U>&) noexcept {}

    T* allocate (std::size_t n)
    {
        return static_cast<T*> (::operator new (n * sizeof (T), std::align_val_t (alignment)));
    }

    void deallocate (T* p, std::size_t) noexcept
    {
        ::operator delete (p, std::align_val_t (alignment));
    }

    template <typename U> bool operator== (const AlignedAllocator<U>&) const noexcept { return true; }
    template <typename U> bool operator!= (const AlignedAllocator<U>&) const noexcept { return false; }
};

using FloatBuffer = std::vector<float, AlignedAllocator<float>>;
using ComplexBuffer = std::vector<Complex, AlignedAllocator<Complex>>;
