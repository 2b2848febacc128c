/*
 * Decodes stored float arrays and fits them to another bin grid. base64ToFloats looks characters
 * up in a table built at compile time, gathers the bytes and then assembles the floats;
 * resampleSpectrum interpolates between bins. The two share no state and report unusable input
 * through the result itself: an empty vector or a destination left at its floor.
 */
#include "SnapshotArrays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Both markers are negative, so one sign test refuses either in a group's first two places, while
// the last two can still tell padding from an invalid character.
constexpr int8_t invalid = -1;
constexpr int8_t padding = -2;

constexpr std::array<int8_t, 256> makeTable()
{
    std::array<int8_t, 256> table {};
    for (auto& entry : table)
        entry = invalid;
    for (int i = 0; i < 26; ++i)
    {
        table[(size_t) ('A' + i)] = (int8_t) i;
        table[(size_t) ('a' + i)] = (int8_t) (26 + i);
    }
    for (int i = 0; i < 10; ++i)
        table[(size_t) ('0' + i)] = (int8_t) (52 + i);
    table[(size_t) '+'] = 62;
    table[(size_t) '/'] = 63;
    table[(size_t) '='] = padding;
    return table;
}

constexpr auto sextets = makeTable();
} // namespace

std::vector<float> base64ToFloats (const juce::String& text)
{
    // Every character of valid text is ASCII, so its UTF-8 bytes are the characters.
    const char* chars = text.toRawUTF8();
    const size_t length = std::strlen (chars);
    // Whole groups of four keep chars[i + 3] inside the text. Empty text passes and gives an empty
    // result.
    if (length % 4 != 0)
        return {};

    std::vector<uint8_t> bytes;
    bytes.reserve (length / 4 * 3);
    for (size_t i = 0; i < length; i += 4)
    {
        const int8_t a = sextets[(uint8_t) chars[i]], b = sextets[(uint8_t) chars[i + 1]];
        const int8_t c = sextets[(uint8_t) chars[i + 2]], d = sextets[(uint8_t) chars[i + 3]];
        if (a < 0 || b < 0 || c == invalid || d == invalid || (c == padding && d != padding))
            return {};
        // Four 6-bit values make 24 bits, with padding counted as 0. "AACAPw==" gives the bytes 00
        // 00 80 3F, which are the float 1.0.
        const uint32_t group = (uint32_t) a << 18 | (uint32_t) b << 12 | (uint32_t) std::max<int8_t> (c, 0) << 6
                               | (uint32_t) std::max<int8_t> (d, 0);
        bytes.push_back ((uint8_t) (group >> 16));
        if (c != padding)
            bytes.push_back ((uint8_t) (group >> 8));
        if (d != padding)
            bytes.push_back ((uint8_t) group);
    }

    std::vector<float> values (bytes.size() / 4);
    for (size_t k = 0; k < values.size(); ++k)
    {
        const uint8_t* p = bytes.data() + 4 * k;
        // Shifts fix the byte order whatever the machine's own is; memcpy then copies the bit
        // pattern without converting the number.
        const uint32_t bits = (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24;
        std::memcpy (&values[k], &bits, sizeof bits);
    }
    return values;
}

void resampleSpectrum (const std::vector<float>& source, double sourceRate, int sourceBlock, float* destination,
                       size_t count, double targetRate, int targetBlock, float tilt)
{
    // Filling first means that the early return below still leaves defined values.
    std::fill (destination, destination + count, -140.0f);
    if (source.size() < 2 || sourceRate <= 0.0 || targetRate <= 0.0 || sourceBlock < 1 || targetBlock < 1)
        return;

    const double sourceWidth = sourceRate / sourceBlock;
    const double targetWidth = targetRate / targetBlock;
    const auto last = (double) (source.size() - 1);
    for (size_t i = 0; i < count; ++i)
    {
        const double f = (double) i * targetWidth;
        // From a 44100 Hz source to a 48000 Hz target with equal blocks, bin 1 reads position
        // 1.088: 8.8% of the way from source bin 1 to bin 2.
        const double p = juce::jlimit (0.0, last, f / sourceWidth);
        const auto j = (size_t) p;
        const float a = source[j];
        const float b = source[std::min (j + 1, source.size() - 1)];
        float value = a + (b - a) * (float) (p - (double) j);
        // Bin 0 has no logarithm, hence the test. With a tilt of 3, 2000 Hz gains 3 dB and 500 Hz
        // loses 3 dB.
        if (f > 1.0)
            value += (float) (std::log2 (f / 1000.0) * tilt);
        destination[i] = value;
    }
}
