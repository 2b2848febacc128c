// key_estimate: the Pearson correlation of a pitch-class profile with each of
// the 24 key templates; the best key, the runner-up and the margin between.
#include "../lib/engine.h"
#include "chroma.h"
#include "key_profiles.h"

#include <cmath>

namespace
{
constexpr int KEY_COUNT = 24;            // 0-11 major on C..B, 12-23 minor on C..B
constexpr float flatSumOfSquares = 1e-12f;

float mean (const float* v)
{
    float s = 0.0f;
    for (int i = 0; i < PITCH_CLASSES; ++i)
        s += v[i];
    return s / PITCH_CLASSES;
}

// The key's template: its mode's profile rotated so the tonic sits on its class.
void keyTemplate (int key, float* out)
{
    const float* profile = key < 12 ? KEY_PROFILE_MAJOR : KEY_PROFILE_MINOR;
    const int tonic = key % 12;
    for (int i = 0; i < PITCH_CLASSES; ++i)
        out[(tonic + i) % PITCH_CLASSES] = profile[i];
}

float correlation (const float* x, const float* y)
{
    const float mx = mean (x), my = mean (y);
    float sxy = 0.0f, sxx = 0.0f, syy = 0.0f;
    for (int i = 0; i < PITCH_CLASSES; ++i)
    {
        const float dx = x[i] - mx, dy = y[i] - my;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    if (sxx <= flatSumOfSquares || syy <= flatSumOfSquares)
        return 0.0f;
    return sxy / std::sqrt (sxx * syy);
}
} // namespace

int32_t key_estimate (const float* profile, float* bestCorrelation, float* margin, int32_t* runnerUp)
{
    if (profile == nullptr)
        return 0;

    // A value that is not finite counts as 0, like every non-finite input of the engine.
    float x[PITCH_CLASSES];
    for (int i = 0; i < PITCH_CLASSES; ++i)
        x[i] = std::isfinite (profile[i]) ? profile[i] : 0.0f;

    float r[KEY_COUNT];
    for (int k = 0; k < KEY_COUNT; ++k)
    {
        float y[PITCH_CLASSES];
        keyTemplate (k, y);
        r[k] = correlation (x, y);
    }

    // Strict comparisons: among equal correlations the lower index wins.
    int best = r[1] > r[0] ? 1 : 0;
    int second = 1 - best;
    for (int k = 2; k < KEY_COUNT; ++k)
    {
        if (r[k] > r[best])
        {
            second = best;
            best = k;
        }
        else if (r[k] > r[second])
        {
            second = k;
        }
    }

    if (bestCorrelation != nullptr)
        *bestCorrelation = r[best];
    if (margin != nullptr)
        *margin = r[best] - r[second];
    if (runnerUp != nullptr)
        *runnerUp = second;
    return best;
}
