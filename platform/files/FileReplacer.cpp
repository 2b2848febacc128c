#include "FileReplacer.h"

#include <sys/stat.h>

namespace
{
bool replaceFile (const juce::File& target, const void* data, size_t numBytes, bool ownerOnly)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // The framework's replace-with-text does not report a failed write.
        juce::FileOutputStream out (temporary.getFile(), 8192);
        if (! out.openedOk())
            return false;
        if (ownerOnly && ::chmod (temporary.getFile().getFullPathName().toRawUTF8(), 0600) != 0)
            return false;
        if (! out.write (data, numBytes))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

bool FileReplacer::replace (const juce::File& target, const void* data, size_t numBytes)
{
    return replaceFile (target, data, numBytes, false);
}

bool FileReplacer::replaceOwnerOnly (const juce::File& target, const void* data, size_t numBytes)
{
    return replaceFile (target, data, numBytes, true);
}
