// The one writer that replaces a file's content: it never leaves the file
// half written, and a failure leaves it as it was.
#pragma once

#include <juce_core/juce_core.h>

struct FileReplacer
{
    /** Writes the bytes to a new hidden temporary file beside target, checks
        every write, then renames it onto target (a link there is replaced,
        never followed). False when any step failed; target is then as it
        was before and no temporary file is left. */
    static bool replace (const juce::File& target, const void* data, size_t numBytes);

    /** The same for a file only its owner may read (mode 0600): the bytes are
        never readable by anyone else, not even while they are written. */
    static bool replaceOwnerOnly (const juce::File& target, const void* data, size_t numBytes);
};
