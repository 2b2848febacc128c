#include "FloatsBase64.h"

#include <cstdint>
#include <cstring>
#include <string>

juce::String floatsToBase64 (const float* values, size_t count)
{
    if (values == nullptr || count == 0)
        return {};

    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    // The bytes in little-endian order whatever the machine's own order is.
    std::string bytes (count * 4, '\0');
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t bits = 0;
        std::memcpy (&bits, values + i, sizeof bits);
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + (size_t) b] = (char) ((bits >> (8 * b)) & 0xffu);
    }

    std::string text;
    text.reserve ((bytes.size() + 2) / 3 * 4);
    const auto* data = reinterpret_cast<const unsigned char*> (bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const uint32_t group = (uint32_t) data[i] << 16 | (uint32_t) data[i + 1] << 8 | data[i + 2];
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += alphabet[(group >> 6) & 63];
        text += alphabet[group & 63];
    }
    if (const size_t left = bytes.size() - i; left > 0)
    {
        const uint32_t group = (uint32_t) data[i] << 16 | (left > 1 ? (uint32_t) data[i + 1] << 8 : 0u);
        text += alphabet[(group >> 18) & 63];
        text += alphabet[(group >> 12) & 63];
        text += left > 1 ? alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return juce::String (text.data(), text.size());
}
