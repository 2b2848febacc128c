// Live writes a "Loading document" line for every set it opens into its log;
// read from the end, the logs name the sets loaded most recently.
#include "LiveSetLocator.h"

#include <algorithm>

namespace
{
// A log grows over months of sessions; only its end names recent sets, so
// anything before its last 64 MB is left unread.
constexpr juce::int64 maxLogBytes = 64 * 1024 * 1024;

juce::String readLogText (const juce::File& log)
{
    juce::FileInputStream in (log);
    if (! in.openedOk())
        return {};
    const auto size = in.getTotalLength();
    if (size > maxLogBytes)
        in.setPosition (size - maxLogBytes);
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxLogBytes);
    return juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
}

juce::Array<juce::File> liveLogFiles()
{
    juce::Array<juce::File> logs;
    const auto ableton = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Ableton");
    for (const auto& entry : juce::RangedDirectoryIterator (ableton, false, "*", juce::File::findDirectories))
    {
        const auto folder = entry.getFile();
        if (! folder.getFileName().matchesWildcard ("Live *", false))
            continue;
        for (const auto* name : { "Preferences/Log.txt", "Log.txt" })
            if (const auto log = folder.getChildFile (name); log.existsAsFile())
                logs.add (log);
    }
    return logs;
}

bool isSkippedSetPath (const juce::String& path)
{
    return ! path.endsWithIgnoreCase (".als") || path.containsIgnoreCase ("Templates")
           || path.containsIgnoreCase ("Preferences") || path.containsIgnoreCase ("Defaults");
}
} // namespace

bool newerFileFirst (const juce::File& a, const juce::File& b)
{
    return a.getLastModificationTime().toMilliseconds() > b.getLastModificationTime().toMilliseconds();
}

juce::Array<juce::File> scanLiveLogs()
{
    auto logs = liveLogFiles();
    std::stable_sort (logs.begin(), logs.end(), newerFileFirst);

    static const juce::String marker ("Loading document \"");
    juce::Array<juce::File> sets;
    juce::StringArray seen; // compared ignoring letter case
    for (const auto& log : logs)
    {
        juce::StringArray lines;
        lines.addLines (readLogText (log));
        for (int i = lines.size(); --i >= 0;)
        {
            const auto& line = lines.getReference (i);
            const int at = line.indexOf (marker);
            if (at < 0)
                continue;
            const auto path = line.substring (at + marker.length()).upToFirstOccurrenceOf ("\"", false, false);
            if (isSkippedSetPath (path))
                continue;
            const auto file = absoluteFileOf (path);
            if (! file.existsAsFile() || seen.contains (file.getFullPathName(), true))
                continue;
            seen.add (file.getFullPathName());
            sets.add (file);
        }
    }
    return sets;
}
