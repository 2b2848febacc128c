/*
 * Computes the transform in log2(n) passes that alternate between the output and scratch buffers,
 * using a twiddle table built once in the constructor. forward() changes no member, so concurrent
 * calls need only separate output and scratch buffers.
 */
#include "radix2_complex_fft.h"

#include <cmath>
#include <stdexcept>
#include <utility>

Radix2ComplexFft::Radix2ComplexFft (std::size_t length)
    : n (length), twiddles (length / 2)
{
    // Length 1 passes this test with an empty twiddle table.
    if (! is_power_of_two (n))
        throw std::invalid_argument ("radix-2 FFT length must be a power of two");

    const double twoPi = 6.283185307179586476925286766559;
    for (std::size_t j = 0; j < twiddles.size(); ++j)
    {
        const double angle = -twoPi * (double) j / (double) n;
        twiddles[j] = Complex ((float) std::cos (angle), (float) std::sin (angle));
    }
}

void Radix2ComplexFft::forward (Complex* in, Complex* out, Complex* scratch) const
{
    // No pass would run for a single point, so nothing would reach out without this copy.
    if (n == 1)
    {
        out[0] = in[0];
        return;
    }

    std::size_t passes = 0;
    for (std::size_t m = n; m > 1; m /= 2)
        ++passes;

    // The passes alternate between out and scratch, chosen so the last lands in out.
    const Complex* src = in;
    // For n = 8 the three passes write out, scratch, out; for n = 4 the two write scratch, out.
    Complex* dst = (passes % 2 == 1) ? out : scratch;
    Complex* other = (passes % 2 == 1) ? scratch : out;

    std::size_t span = n; // length of the sub-transforms at this pass
    std::size_t stride = 1;
    while (span > 1)
    {
        const std::size_t half = span / 2;
        for (std::size_t p = 0; p < half; ++p)
        {
            // The stride equals n / span, so one table serves each pass: with n = 8, span 4 and p
            // = 1 this reads entry 2, which is -i.
            const Complex w = twiddles[p * stride];
            for (std::size_t q = 0; q < stride; ++q)
            {
                const Complex a = src[q + stride * p];
                const Complex b = src[q + stride * (p + half)];
                dst[q + stride * (2 * p)] = a + b;
                const Complex d = a - b;
                // Written out: std::complex's operator* adds slow NaN recovery.
                dst[q + stride * (2 * p + 1)] = Complex (d.real() * w.real() - d.imag() * w.imag(),
                                                         d.real() * w.imag() + d.imag() * w.real());
            }
        }
        span = half;
        stride *= 2;
        // From here on the passes read their own results; the input never enters the swap, so it
        // is not overwritten.
        src = dst;
        std::swap (dst, other);
    }
}
