/*
 * Walks the folders of PATH in order and takes the first hit; existsAsFile comes before access
 * because a folder can carry execute permission too.
 */
#include "ProgramPath.h"

#include <unistd.h>

bool isRunnableFile (const juce::File& file)
{
    return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
}

juce::File findProgramOnPath (const juce::String& name)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    for (const auto& piece : juce::StringArray::fromTokens (path, ":", {}))
        if (piece.startsWithChar ('/'))
            if (const auto candidate = juce::File (piece).getChildFile (name); isRunnableFile (candidate))
                return candidate;
    return {};
}
