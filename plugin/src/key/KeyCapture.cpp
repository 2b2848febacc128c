/*
 * Steps a key capture with the current time: arming clears the sums, also in the middle of a run,
 * each step adds the live chroma, and the step at which the duration has passed normalises the
 * sums and estimates the key.
 */
#include "key/KeyCapture.h"

#include "EditorSettings.h"
#include "engine.h"

void keyCaptureTick (KeyCaptureState& capture, juce::uint32 now)
{
    if (capture.armRequest.exchange (false))
    {
        // The last result stays visible while the new capture runs.
        capture.capturing = true;
        capture.startMs = now;
        capture.sums.fill (0.0f);
    }
    if (! capture.capturing)
        return;

    // The step that arms falls through to here, so its chroma counts too.
    for (size_t i = 0; i < 12; ++i)
        capture.sums[i] += capture.liveChroma[i];

    // Unsigned difference: right across the counter's wrap.
    if (now - capture.startMs < (juce::uint32) juce::jmax (0, capture.durationMs.load()))
        return;

    capture.capturing = false;
    float total = 0.0f;
    for (const float sum : capture.sums)
        total += sum;
    std::array<float, 12> profile {};
    // Scaled to a sum of 1: a sum of 50 out of 200 becomes 0.25. With next to nothing heard the
    // profile stays zero and valid comes out false.
    if (total > 1e-9f)
        for (size_t i = 0; i < 12; ++i)
            profile[i] = capture.sums[i] / total;

    float correlation = 0.0f, margin = 0.0f;
    int32_t runnerUp = 0;
    capture.index = (int) key_estimate (profile.data(), &correlation, &margin, &runnerUp);
    capture.correlation = correlation;
    capture.margin = margin;
    capture.runnerUp = (int) runnerUp;
    capture.valid = total > 1e-6f;
    capture.chroma = profile;
}
