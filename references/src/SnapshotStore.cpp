#include "SnapshotStore.h"

#include "FileReplacer.h"
#include "JsonInput.h"
#include "SnapshotJson.h"

#include <algorithm>

namespace
{
// A snapshot this program makes is about 66 KB; far larger files are not snapshots.
constexpr juce::int64 maxSnapshotFileBytes = 4 * 1024 * 1024;

bool isUnavailable (const juce::File& folder)
{
    return folder == juce::File();
}

// A regular file of the folder: a link is never followed.
bool isStoredFile (const juce::File& file)
{
    return file != juce::File() && file.existsAsFile() && ! file.isSymbolicLink();
}

// The file's JSON, bounded in size and nesting; void when it is not a stored file or does not parse.
juce::var readJson (const juce::File& file)
{
    if (! isStoredFile (file) || file.getSize() > maxSnapshotFileBytes)
        return {};
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() > (size_t) maxSnapshotFileBytes)
        return {};
    juce::var parsed;
    if (jsonInput::parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), parsed).failed())
        return {};
    return parsed;
}
} // namespace

juce::File getSnapshotsFolder()
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    if (appData == juce::File() || ! juce::File::isAbsolutePath (appData.getFullPathName()))
        return {};
    return appData.getChildFile ("Morvenix").getChildFile ("Tessiva").getChildFile ("snapshots");
}

juce::String legalSnapshotName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim()).substring (0, 64);
}

juce::File getSnapshotFile (const juce::File& folder, const juce::String& name)
{
    if (isUnavailable (folder))
        return {};
    return folder.getChildFile (legalSnapshotName (name) + ".json");
}

juce::Array<juce::File> snapshotFiles (const juce::File& folder)
{
    juce::Array<juce::File> files;
    if (isUnavailable (folder) || ! folder.isDirectory())
        return files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.json", juce::File::findFiles))
        if (isStoredFile (entry.getFile()))
            files.add (entry.getFile());
    return files;
}

juce::File findSnapshotFile (const juce::File& folder, const juce::String& name)
{
    const auto own = getSnapshotFile (folder, name);
    if (isStoredFile (own))
        return own;
    for (const auto& file : snapshotFiles (folder))
    {
        // A file without a name never matches: deleting "" must not take it.
        const auto json = readJson (file);
        const auto stored = json.isObject() ? textOfValue (json["name"]) : juce::String();
        if (stored.isNotEmpty() && stored == name)
            return file;
    }
    return own;
}

std::vector<Snapshot> listSnapshots (const juce::File& folder)
{
    std::vector<Snapshot> snapshots;
    for (const auto& file : snapshotFiles (folder))
    {
        Snapshot snapshot;
        if (snapshotFromJson (readJson (file), snapshot))
            snapshots.push_back (std::move (snapshot));
    }
    // Byte order of UTF-8 is code-point order, which the framework compares.
    std::stable_sort (snapshots.begin(), snapshots.end(),
                      [] (const Snapshot& a, const Snapshot& b) { return a.created.compare (b.created) < 0; });
    return snapshots;
}

bool loadSnapshot (const juce::File& folder, const juce::String& name, Snapshot& into)
{
    const auto file = findSnapshotFile (folder, name);
    if (! isStoredFile (file))
        return false;
    return snapshotFromJson (readJson (file), into);
}

bool saveSnapshot (const juce::File& folder, const Snapshot& snapshot)
{
    if (isUnavailable (folder) || legalSnapshotName (snapshot.name).isEmpty())
        return false;
    folder.createDirectory(); // a failure shows as a failed write
    const auto text = snapshotFileText (snapshot);
    return FileReplacer::replace (getSnapshotFile (folder, snapshot.name), text.data(), text.size());
}

bool deleteSnapshot (const juce::File& folder, const juce::String& name)
{
    const auto file = findSnapshotFile (folder, name);
    return isStoredFile (file) && file.deleteFile();
}

bool renameSnapshot (const juce::File& folder, const juce::String& oldName, const juce::String& newName)
{
    const auto trimmed = newName.trim();
    if (isUnavailable (folder) || legalSnapshotName (trimmed).isEmpty())
        return false;
    Snapshot snapshot;
    if (! loadSnapshot (folder, oldName, snapshot))
        return false;

    // Another stored file under the new name or its file would be replaced or
    // doubled: refused, unless it is the snapshot's own file.
    const auto oldFile = findSnapshotFile (folder, oldName);
    const auto holder = findSnapshotFile (folder, trimmed);
    if (isStoredFile (holder) && holder != oldFile)
        return false;

    snapshot.name = trimmed;
    if (! saveSnapshot (folder, snapshot))
        return false;
    // The file the old name was loaded from, not a search after the write,
    // which could meet another file of the same stored name.
    if (oldFile != getSnapshotFile (folder, trimmed))
        oldFile.deleteFile();
    return true;
}
