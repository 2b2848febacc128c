// Flushes denormal floats to zero while a block is processed: a filter
// decaying into silence would otherwise slow to a crawl on x86. The caller's
// own floating-point mode comes back at the end of the block.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>

class FlushDenormals
{
public:
    FlushDenormals() : saved (_mm_getcsr()) { _mm_setcsr (saved | kFlushToZero | kDenormalsAreZero); }
    ~FlushDenormals() { _mm_setcsr (saved); }
    FlushDenormals (const FlushDenormals&) = delete;
    FlushDenormals& operator= (const FlushDenormals&) = delete;

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved;
};
#else
class FlushDenormals
{
};
#endif
