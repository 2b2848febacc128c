// Replaces a file's content without ever leaving it half written.
#pragma once

#include <juce_core/juce_core.h>

struct FileReplacer
{
    /** Writes the bytes to a hidden temporary file beside target, through an
        8192-byte buffer, checks the write, then moves it onto target. False
        when any step failed; target is then as it was before. */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);
};
