/*
 * Transforms n real samples by viewing them as m = n/2 complex values, running the shared complex
 * plan into the output buffer, and then separating the even-sample and odd-sample spectra in
 * place. The separation works on mirrored bins k and m - k together, since each pair of results
 * needs both inputs. Bins 0, m and m/2 are handled apart from the pairs. With SSE2 two pairs go
 * through at a time and the scalar loop finishes the remainder.
 */
#include "real_input_fft.h"

#include <cmath>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace
{
// The post-pass for bins k, k + 1 and their mirrors m − k, m − k − 1 at
// once, with the same operations as the scalar loop (so the same results).
// z and tw are interleaved (re, im). Returns the first k left for the scalar loop.
std::size_t untangleTwoAtATime (float* z, std::size_t m, std::size_t end, const float* tw)
{
    const __m128 half = _mm_set1_ps (0.5f);
    // Sign bits in the two imaginary lanes only, so an XOR with this negates the imaginary parts.
    const __m128 conjugate = _mm_castsi128_ps (_mm_set_epi32 ((int) 0x80000000, 0, (int) 0x80000000, 0));
    std::size_t k = 1;
    // Both k and k + 1 must lie below end, or a bin would be processed twice. For m = 16, end is
    // 8: k = 1, 3 and 5 run here and 7 is left over.
    for (; k + 1 < end; k += 2)
    {
        const std::size_t j = m - k - 1; // the lower of the two mirrors
        const __m128 A = _mm_loadu_ps (z + 2 * k);                 // A_k, A_k+1
        const __m128 Bswapped = _mm_loadu_ps (z + 2 * j);          // B_k+1, B_k
        const __m128 B = _mm_shuffle_ps (Bswapped, Bswapped, _MM_SHUFFLE (1, 0, 3, 2));
        const __m128 t = _mm_loadu_ps (tw + 2 * (k - 1));

        const __m128 sum = _mm_add_ps (A, B);  // 2a, s per bin
        const __m128 diff = _mm_sub_ps (A, B); // d, 2b per bin
        const __m128 s = _mm_shuffle_ps (sum, sum, _MM_SHUFFLE (3, 3, 1, 1));
        const __m128 d = _mm_shuffle_ps (diff, diff, _MM_SHUFFLE (2, 2, 0, 0));
        const __m128 dt = _mm_mul_ps (d, t);                        // d·tr, d·ti
        const __m128 dtSwapped = _mm_shuffle_ps (dt, dt, _MM_SHUFFLE (2, 3, 0, 1));
        // The swap and sign flip turn the products into d·ti and -d·tr, the second terms of p and
        // q in the scalar loop.
        const __m128 pq = _mm_add_ps (_mm_mul_ps (s, t), _mm_xor_ps (dtSwapped, conjugate)); // p, q

        const __m128 evenOdd = _mm_shuffle_ps (sum, diff, _MM_SHUFFLE (3, 1, 2, 0)); // 2a_k, 2a_k+1, 2b_k, 2b_k+1
        const __m128 ab = _mm_mul_ps (_mm_shuffle_ps (evenOdd, evenOdd, _MM_SHUFFLE (3, 1, 2, 0)), half);

        _mm_storeu_ps (z + 2 * k, _mm_add_ps (ab, pq));
        const __m128 mirrored = _mm_xor_ps (_mm_sub_ps (ab, pq), conjugate);
        // Mirrors lie in descending order in memory, so the two bins are exchanged again before
        // storing.
        _mm_storeu_ps (z + 2 * j, _mm_shuffle_ps (mirrored, mirrored, _MM_SHUFFLE (1, 0, 3, 2)));
    }
    return k;
}
} // namespace
#endif

RealInputFft::RealInputFft (std::size_t length, ComplexFftBackend backend)
    : n (length), m (length / 2)
{
    // A length of 0 is refused too, because 0 is not a power of two; m is therefore at least 1 and
    // the twiddle count below cannot wrap.
    if (n % 2 != 0 || ! is_power_of_two (m))
        throw std::invalid_argument ("real-input FFT length must be twice a power of two");

    inner = complex_fft_plan (m, backend);
    scratchSize = inner->scratchLength();

    const double twoPi = 6.283185307179586476925286766559;
    const std::size_t count = (m + 1) / 2 - 1;
    twiddles.resize (count);
    for (std::size_t k = 1; k <= count; ++k)
    {
        const double angle = -twoPi * (double) k / (double) n;
        // The factor 0.5 from separating the odd half is folded in here, which is why the
        // post-pass halves a and b but not p and q.
        twiddles[k - 1] = Complex ((float) (0.5 * std::cos (angle)), (float) (0.5 * std::sin (angle)));
    }
}

FftResult RealInputFft::transform (FloatBuffer& input, ComplexBuffer& output) const
{
    auto scratch = makeScratchBuffer();
    return transformWithScratch (input, output, scratch);
}

FftResult RealInputFft::transformWithScratch (FloatBuffer& input, ComplexBuffer& output, ComplexBuffer& scratch) const
{
    // Input and output must match exactly, while scratch may be longer than needed. The checks
    // come before the transform, so a failure leaves the buffers untouched.
    if (input.size() != n)
        return { FftResultCode::wrongInputLength, n, input.size() };
    if (output.size() != m + 1)
        return { FftResultCode::wrongOutputLength, m + 1, output.size() };
    if (scratch.size() < scratchSize)
        return { FftResultCode::scratchTooShort, scratchSize, scratch.size() };

    // z_j = x_2j + i·x_2j+1 is the input itself read as complex values.
    Complex* z = output.data();
    inner->forward (reinterpret_cast<Complex*> (input.data()), z, scratch.data());

    // The real part holds the sum of the even samples and the imaginary part that of the odd ones.
    // Samples 1, 2, 3, 4 give 4 + 6i, hence 10 in bin 0 and -2 in bin m. The copy is needed
    // because z[0] is overwritten first.
    const Complex z0 = z[0];
    z[0] = Complex (z0.real() + z0.imag(), 0.0f);
    z[m] = Complex (z0.real() - z0.imag(), 0.0f);

    const std::size_t end = (m + 1) / 2;
    std::size_t k = 1;
#if defined(__SSE2__)
    k = untangleTwoAtATime (reinterpret_cast<float*> (z), m, end, reinterpret_cast<const float*> (twiddles.data()));
#endif
    for (; k < end; ++k)
    {
        const std::size_t j = m - k;
        const Complex A = z[k];
        const Complex B = z[j];
        const Complex t = twiddles[k - 1];
        // (a, b) is the even-sample spectrum at k, and (p, q) the odd-sample one times its
        // twiddle. Their sum is bin k; the conjugate of their difference is bin m - k.
        const float a = (A.real() + B.real()) * 0.5f;
        const float b = (A.imag() - B.imag()) * 0.5f;
        const float s = A.imag() + B.imag();
        const float d = A.real() - B.real();
        const float p = s * t.real() + t.imag() * d;
        const float q = s * t.imag() - t.real() * d;
        z[k] = Complex (a + p, q + b);
        z[j] = Complex (a - p, q - b);
    }

    // The middle bin is its own mirror and its twiddle is -i, so the separation reduces to a
    // conjugate. For samples 1, 2, 3, 4 it turns -2 - 2i into -2 + 2i.
    if (m % 2 == 0 && m >= 2)
        z[m / 2] = std::conj (z[m / 2]);

    return { FftResultCode::success, 0, 0 };
}

std::size_t RealInputFft::scratchLength() const { return scratchSize; }
std::size_t RealInputFft::length() const { return n; }
std::size_t RealInputFft::outputLength() const { return m + 1; }

FloatBuffer RealInputFft::makeInputBuffer() const { return FloatBuffer (n, 0.0f); }
ComplexBuffer RealInputFft::makeOutputBuffer() const { return ComplexBuffer (m + 1); }
// Empty with the FFTW backend, whose scratch length is 0; the length check accepts that.
ComplexBuffer RealInputFft::makeScratchBuffer() const { return ComplexBuffer (scratchSize); }
