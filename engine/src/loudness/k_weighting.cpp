#include "k_weighting.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

// The analogue prototypes behind the BS.1770-4 table (at 48 kHz: pre-filter
// b = 1.53512485958697, -2.69169618940638, 1.19839281085285,
// a = -1.69065929318241, 0.73248077421585; high-pass b = 1, -2, 1,
// a = -1.99004745483398, 0.99007225036621).
namespace
{
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kShelfVh = 1.5848647011308556; // 10^(3.999843853973347 / 20)
constexpr double kShelfVb = 1.2587209302325617; // Vh^0.4996667741545416
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

// The bilinear design's tan(pi f / fs) turns negative past Nyquist and the
// section goes unstable: at the low rates the engine accepts (above 1000 Hz)
// the shelf's 1682 Hz would lie there. Kept inside, as the chain keeps its filters.
double prewarped (double hz, double fs)
{
    return std::tan (M_PI * std::min (hz, 0.49 * fs) / fs);
}
} // namespace

KWeightingCoeffs k_weighting_pre_filter (double fs)
{
    const double k = prewarped (kShelfHz, fs);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    return { (kShelfVh + kShelfVb * k / kShelfQ + k * k) / a0,
             2.0 * (k * k - kShelfVh) / a0,
             (kShelfVh - kShelfVb * k / kShelfQ + k * k) / a0,
             2.0 * (k * k - 1.0) / a0,
             (1.0 - k / kShelfQ + k * k) / a0 };
}

KWeightingCoeffs k_weighting_high_pass (double fs)
{
    const double k = prewarped (kHighPassHz, fs);
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    return { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0 };
}

void KWeightingFilter::design (double fs)
{
    first.c = k_weighting_pre_filter (fs);
    second.c = k_weighting_high_pass (fs);
}

void KWeightingFilter::clear()
{
    for (auto* s : { &first, &second })
        s->x1 = s->x2 = s->y1 = s->y2 = 0.0;
}

bool KWeightingFilter::finite() const
{
    for (const auto* s : { &first, &second })
        if (! std::isfinite (s->y1) || ! std::isfinite (s->y2) || ! std::isfinite (s->x1) || ! std::isfinite (s->x2))
            return false;
    return true;
}
