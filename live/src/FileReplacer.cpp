/*
 * Writes to a temporary file and moves it over the target only once the stream has been flushed,
 * checked and closed.
 */
#include "FileReplacer.h"

bool FileReplacer::replace (const juce::File& target, const void* data, size_t numBytes)
{
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        // The framework's replace-with-text does not report a failed write.
        juce::FileOutputStream out (temporary.getFile(), 8192);
        if (! out.openedOk() || ! out.write (data, numBytes))
            return false;
        // Buffered bytes may reach the disk only here, so the status is read afterwards.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
