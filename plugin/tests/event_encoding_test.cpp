// The two encodings the events share: float arrays as Base64 and spectra as
// 121 bands of 1/12 octave.
#include "events/FloatsBase64.h"
#include "events/SemitoneBands.h"
#include "events_bench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
TEST (FloatsBase64, StandardBase64OfTheLittleEndianBytes)
{
    const struct { std::vector<float> values; const char* text; } cases[] = {
        { {}, "" },
        { { 1.0f }, "AACAPw==" },                     // 00 00 80 3f
        { { 1.0f, -2.0f }, "AACAPwAAAMA=" },          // then 00 00 00 c0
        { { 0.0f, 0.5f, -140.0f }, "AAAAAAAAAD8AAAzD" }, // three floats: no padding
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (floatsToBase64 (c.values.data(), c.values.size()), c.text);
        EXPECT_EQ (decodeFloats (juce::String (c.text)), c.values) << c.text;
    }
    EXPECT_EQ (floatsToBase64 (nullptr, 4), "");
}

TEST (FloatsBase64, AgreesWithTheFrameworkEncoderOnEveryLength)
{
    std::vector<float> values;
    for (int n = 0; n < 40; ++n)
    {
        juce::MemoryOutputStream bytes;
        for (const float v : values)
            bytes.writeFloat (v); // little-endian
        EXPECT_EQ (floatsToBase64 (values.data(), values.size()), juce::Base64::toBase64 (bytes.getData(), bytes.getDataSize()))
            << n;
        values.push_back (std::ldexp ((float) (n * 37 % 11) - 5.0f, n % 9 - 4));
    }
}

// Flat spectra make the expected bands plain: a band that holds c bins of
// -60 dB reads -60 + 10 log10 c, and one without bins reads the flat value
// off its centre.
TEST (SemitoneBands, BandsOfAFlatSpectrum)
{
    const struct { double rate; int size; int band; float db; } cases[] = {
        { 48000, 8192, 0, -60.0f },           // 20 to 21.2 Hz holds no bin: between bins 3 and 4
        { 48000, 8192, 1, -60.0f },           // none either
        { 48000, 8192, 2, -60.0f },           // bin 4 (23.4 Hz) alone
        { 48000, 8192, 12, -60.0f },          // bin 7 (41.0 Hz) alone
        { 48000, 8192, 60, -52.2184875f },    // bins 110..115
        { 48000, 8192, 100, -41.8045606f },   // 66 bins
        { 48000, 8192, 119, -39.4309515f },   // 114 bins, up to 20 kHz and no further
        { 48000, 8192, 120, -60.0f },         // starts at 20480 Hz: always read off the spectrum
        { 48000, 1024, 13, -140.0f },         // centre below bin 1: nothing to read
        { 48000, 1024, 14, -60.0f },          // bin 1 (46.9 Hz)
        { 48000, 1024, 15, -60.0f },          // between bins 1 and 2
    };
    for (const auto& c : cases)
    {
        const std::vector<float> flat ((size_t) c.size / 2 + 1, -60.0f);
        const auto bands = toSemitoneBands (flat.data(), flat.size(), c.rate, c.size);
        EXPECT_NEAR (bands[(size_t) c.band], c.db, 1e-4) << c.size << " band " << c.band;
    }
}

TEST (SemitoneBands, EmptyBandsAreInterpolatedAtTheirCentre)
{
    std::vector<float> ramp (4097);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -100.0f + 0.5f * (float) i;
    const auto bands = toSemitoneBands (ramp.data(), ramp.size(), 48000, 8192);
    EXPECT_NEAR (bands[0], -98.2433242f, 1e-3);  // at bin 3.5134
    EXPECT_NEAR (bands[120], 1698.836037f, 1e-2); // at bin 3597.67
}

// Each bin i of 20 Hz..20 kHz belongs to band floor(12 log2(f / 20)): the
// plain reading of the layout, on grids of every kind.
TEST (SemitoneBands, BinsLandInTheBandOfTheirFrequency)
{
    const struct { double rate; int size; } grids[] = { { 48000, 8192 }, { 44100, 8192 }, { 48000, 1024 }, { 96000, 65536 }, { 22050, 256 } };
    for (const auto& grid : grids)
    {
        const size_t count = (size_t) grid.size / 2 + 1;
        const double binHz = grid.rate / grid.size;
        std::vector<float> bins (count);
        std::vector<double> power (kSemitoneBands, 0.0);
        for (size_t i = 0; i < count; ++i)
        {
            bins[i] = -90.0f + (float) ((i * 7919) % 61);
            const double f = (double) i * binHz;
            if (i > 0 && f >= 20.0 && f <= 20000.0)
                power[(size_t) std::floor (12.0 * std::log2 (f / 20.0))] += std::pow (10.0, bins[i] / 10.0);
        }
        const auto bands = toSemitoneBands (bins.data(), count, grid.rate, grid.size);
        for (size_t k = 0; k < (size_t) kSemitoneBands; ++k)
        {
            if (power[k] <= 0.0)
                continue; // read off the spectrum instead
            EXPECT_NEAR (bands[k], 10.0 * std::log10 (power[k]), 1e-3) << grid.rate << "/" << grid.size << " band " << k;
        }
    }
}

TEST (SemitoneBands, PowerOutsideTheBandsCountsNowhere)
{
    // 0 dB at bin 1 (5.9 Hz) and above 20 kHz, the floor elsewhere: the same
    // bands as the floor alone, but for band 120, read off the spectrum at 21.1 kHz.
    const std::vector<float> floor (4097, -140.0f);
    auto bins = floor;
    bins[1] = 0.0f;
    for (size_t i = 3414; i < bins.size(); ++i)
        bins[i] = 0.0f;
    const auto quiet = toSemitoneBands (floor.data(), floor.size(), 48000, 8192);
    const auto bands = toSemitoneBands (bins.data(), bins.size(), 48000, 8192);
    for (int k = 0; k < 120; ++k)
        EXPECT_EQ (bands[(size_t) k], quiet[(size_t) k]) << k;
    EXPECT_EQ (bands[120], 0.0f);

    const auto none = toSemitoneBands (nullptr, 0, 48000, 8192);
    for (const float band : none)
        EXPECT_EQ (band, -140.0f);
}
} // namespace
