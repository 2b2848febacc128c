/*
 * Finds the open set by testing ever costlier sources against the window title: the remembered
 * path, the logs, then a folder search. The first source with a match ends the work, and how
 * records which one it was. A title without a name gives nothing to test against, so the
 * remembered file or the newest logged set is then taken as it is.
 */
#include "LiveSetLocator.h"

std::function<bool (const juce::File&)> matchesSetFile (const juce::String& fileName, const ProjectInfo& info)
{
    // Name and project are copied, so the test does not depend on info afterwards. For "Song
    // [Album]", /x/Album/Song.als passes and /x/Old/Song.als does not.
    return [fileName, project = info.project] (const juce::File& path)
    {
        return path != juce::File() && path.existsAsFile() && path.getFileName().equalsIgnoreCase (fileName)
               && (project.isEmpty() || path.getParentDirectory().getFileName().equalsIgnoreCase (project));
    };
}

ProjectInfo locateLiveSet (const juce::String& remembered)
{
    return locateLiveSet (remembered, findLiveWindowTitle());
}

ProjectInfo locateLiveSet (const juce::String& remembered, const juce::String& liveWindowTitle)
{
    ProjectInfo info;
    const auto title = parseLiveWindowTitle (liveWindowTitle);
    info.name = title.name;
    info.project = title.project;
    info.unsaved = title.unsaved;
    const auto rememberedFile = absoluteFileOf (remembered);

    // The parser marks an empty name as unsaved, so this case must come before the unsaved one;
    // unsaved stays true even when a file is found.
    if (info.name.isEmpty())
    {
        info.how = "unknown";
        if (rememberedFile.existsAsFile())
        {
            info.als = rememberedFile;
            info.how = "remembered";
        }
        else if (const auto logged = scanLiveLogs(); ! logged.isEmpty())
        {
            info.als = logged.getFirst();
            info.how = "log";
        }
        if (info.als != juce::File())
            info.name = info.als.getFileNameWithoutExtension();
        return info;
    }

    if (info.unsaved)
    {
        info.how = "unsaved";
        return info;
    }

    const auto matches = matchesSetFile (info.name + ".als", info);
    if (matches (rememberedFile))
    {
        info.als = rememberedFile;
        info.how = "remembered";
        return info;
    }
    for (const auto& logged : scanLiveLogs())
        if (matches (logged))
        {
            info.als = logged;
            info.how = "log";
            return info;
        }

    juce::Array<juce::File> hits;
    int foldersLeft = setSearchFolders;
    for (const auto& root : getSearchRoots())
        searchForSet (root, info.name + ".als", 4, hits, foldersLeft);
    juce::File best;
    juce::int64 bestTime = 0;
    for (const auto& hit : hits)
    {
        if (! matches (hit))
            continue;
        const auto time = hit.getLastModificationTime().toMilliseconds();
        // The first match is taken even if its time reads 0; on equal times the earlier hit stays.
        if (best == juce::File() || time > bestTime)
        {
            best = hit;
            bestTime = time;
        }
    }
    info.als = best.existsAsFile() ? best : juce::File();
    info.how = info.als != juce::File() ? "search" : "unknown";
    return info;
}
