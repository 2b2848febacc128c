// The last resort: a walk of the folders sets usually live in, bounded in
// depth, in hits and in folders entered because it runs inside one native
// call on the message thread.
#include "LiveSetLocator.h"

#include "JsonInput.h"

namespace
{
// A missing, oversized or malformed file gives a void value, and the search then uses only the
// usual folders. The size is tested before loading, so an oversized file is not read into memory.
juce::var readSetsJson()
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Morvenix/Tessiva/sets.json");
    juce::MemoryBlock bytes;
    juce::var parsed;
    if (file.getSize() > (juce::int64) jsonInput::maxBytes || ! file.loadFileAsData (bytes)
        || jsonInput::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), parsed).failed())
        return {};
    return parsed;
}
} // namespace

// The order counts, because locateLiveSet spends one folder allowance across the roots in turn:
// listed ones first, and Music/Ableton ahead of the wider Music. A set under both can be hit
// twice, and the caller keeps one.
juce::Array<juce::File> getSearchRoots()
{
    juce::Array<juce::File> roots;
    const auto sets = readSetsJson();
    if (const auto* listed = sets.isObject() ? sets.getProperty ("roots", {}).getArray() : nullptr)
        for (const auto& root : *listed)
            if (const auto folder = absoluteFileOf (root.toString()); folder != juce::File())
                roots.add (folder);

    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    for (const auto& folder : { juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Ableton"),
                                music.getChildFile ("Ableton"), music })
        if (folder.isDirectory())
            roots.add (folder);
    return roots;
}

// With depth 4 the root and four levels below it are looked in; the call at -1 returns before it
// costs a folder.
void searchForSet (const juce::File& folder, const juce::String& fileName, int depth, juce::Array<juce::File>& hits,
                   int& foldersLeft)
{
    if (depth < 0 || hits.size() > 20 || foldersLeft <= 0)
        return;
    --foldersLeft;
    if (const auto candidate = folder.getChildFile (fileName); candidate.existsAsFile())
        hits.add (candidate);
    // Once a limit is reached this loop still runs on, but each nested call returns at once.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();
        if (name.startsWithChar ('.') || name == "Backup" || name == "Samples")
            continue;
        searchForSet (entry.getFile(), fileName, depth - 1, hits, foldersLeft);
    }
}
