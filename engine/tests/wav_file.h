// Reads the 16- and 24-bit PCM WAV files of the EBU loudness test set, and
// finds that set through TESSIVA_SHARED_DIR (or ../shared from the project).
#pragma once

#include "engine_test_support.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace engine_test
{
// Both channels have the same length, with samples scaled to -1 up to just below 1. The rate is in
// Hz, as the file states it.
struct WavFile
{
    double rate = 0.0;
    Stereo frames;
};

// Walks from the last byte to the first, so bytes 34 12 (hex) give 0x1234. At most four bytes fit,
// and shorter values leave the upper bits zero.
inline uint32_t littleEndian (const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Stereo 16- or 24-bit PCM only; nothing otherwise.
inline std::optional<WavFile> readWav (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    // A file that cannot be opened yields no bytes and fails the size check below.
    const std::vector<unsigned char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string (bytes.begin(), bytes.begin() + 4) != "RIFF"
        || std::string (bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return std::nullopt;

    WavFile wav;
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id (bytes.begin() + (long) at, bytes.begin() + (long) at + 4);
        const size_t size = littleEndian (&bytes[at + 4], 4);
        const unsigned char* body = &bytes[at + 8];
        // A chunk that claims more bytes than remain ends the walk, so a truncated file gives
        // nothing.
        if (at + 8 + size > bytes.size())
            break;
        // The format has to come before the data: until it is read, channels is 0 and a data chunk
        // is skipped.
        if (id == "fmt " && size >= 16)
        {
            channels = (int) littleEndian (body + 2, 2);
            wav.rate = littleEndian (body + 4, 4);
            bits = (int) littleEndian (body + 14, 2);
        }
        else if (id == "data" && channels == 2 && (bits == 16 || bits == 24))
        {
            const int width = bits / 8;
            // Division drops an incomplete last frame; a 24-bit stereo frame takes 6 bytes.
            const size_t count = size / (size_t) (2 * width);
            const double scale = bits == 16 ? 32768.0 : 8388608.0;
            wav.frames.left.resize (count);
            wav.frames.right.resize (count);
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < 2; ++c)
                {
                    uint32_t raw = littleEndian (body + (i * 2 + (size_t) c) * (size_t) width, width);
                    // A 24-bit 0xFFFFFF becomes 0xFFFFFFFF, which is -1. The shift by bits is
                    // defined because bits is 16 or 24 here, never 32.
                    if (raw & (1u << (bits - 1)))
                        raw |= ~((1u << bits) - 1u); // sign-extend
                    (c == 0 ? wav.frames.left : wav.frames.right)[i] = (float) ((double) (int32_t) raw / scale);
                }
            return wav;
        }
        // Chunks are padded to an even length that their size does not count: size 5 advances by
        // 14.
        at += 8 + size + (size & 1u);
    }
    return std::nullopt;
}

// The folder of the EBU test set, or empty when it is not there.
inline std::string ebuTestSetFolder()
{
    const char* shared = std::getenv ("TESSIVA_SHARED_DIR");
    // The environment's folder is tried first; when it is unset the base is empty and is skipped.
    for (const std::string base : { std::string (shared ? shared : ""), std::string ("../shared"), std::string ("../../shared") })
    {
        if (base.empty())
            continue;
        const std::string folder = base + "/testdata/ebu-loudness-v05";
        if (std::ifstream (folder + "/README.md").good())
            return folder;
    }
    return {};
}
} // namespace engine_test
