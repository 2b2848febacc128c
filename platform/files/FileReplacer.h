// Replaces a file's content without ever leaving it half written.
#pragma once

#include <juce_core/juce_core.h>

struct FileReplacer
{
    /** Writes the bytes to a hidden temporary file beside target, through an
        8192-byte buffer, checks the write, then moves it onto target. False
        when any step failed; target is then as it was before. */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);

    /** The same for a file only its owner may read (mode 0600): the bytes are
        never readable by anyone else, not even while they are written. */
    static bool replaceOwnerOnly (const juce::File& target, const void* data, size_t numBytes);
};
