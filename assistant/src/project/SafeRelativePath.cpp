/*
 * Keeps page-given names within a notes folder in two stages. The name is first judged as text
 * alone, without touching the disk; then the folders it passes through are tested for links, and
 * real paths are compared. NotesFolder supplies the expected real root for that comparison.
 */
#include "SafeRelativePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

juce::String realPathOf (const juce::File& file)
{
    char resolved[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : juce::String();
}

namespace
{

bool isLink (const juce::File& file)
{
    struct stat info {};
    // lstat describes the link itself, where stat would follow it and report its target.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
}

// One folder level, made when missing; an existing link or file is refused.
bool makeOneFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (::mkdir (path.toRawUTF8(), 0777) == 0)
        return true;
    struct stat info {};
    // errno is read before lstat can change it. A link to a folder counts as a link here, not a
    // folder, and so is refused.
    return errno == EEXIST && ::lstat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode);
}
} // namespace

juce::File resolveSafeRelativePath (const juce::File& folder, const juce::String& file)
{
    if (file.isEmpty() || file.length() > 200)
        return {};
    // Every "/" separates two parts, so a doubled, leading or trailing one
    // makes an empty part.
    juce::StringArray parts;
    // Stops at the third part, which is enough to refuse the name: "a/b/c/d" yields a, b and c.
    // "a/" yields "a" and an empty part.
    for (auto rest = file;;)
    {
        const int slash = rest.indexOfChar ('/');
        parts.add (slash < 0 ? rest : rest.substring (0, slash));
        if (slash < 0 || parts.size() > 2)
            break;
        rest = rest.substring (slash + 1);
    }
    if (parts.size() > 2)
        return {};
    // A leading "~" would name a home folder ("~/x", "~root/x").
    for (const auto& part : parts)
        if (part.isEmpty() || part.startsWithChar ('.') || part.startsWithChar ('~') || part.containsAnyOf ("\\:*?\"<>|"))
            return {};
    return folder.getChildFile (file);
}

juce::File NotesFolder::folder() const
{
    auto result = base;
    for (const auto& part : parts)
        result = result.getChildFile (part);
    return result;
}

juce::String NotesFolder::linkedPart() const
{
    return linkedPartBelow (base, parts);
}

juce::String NotesFolder::realPath() const
{
    auto path = realPathOf (base);
    if (path.isEmpty())
        return {};
    for (const auto& part : parts)
        path = path.trimCharactersAtEnd ("/") + "/" + part;
    return path;
}

// base itself is not made: each mkdir adds one level, so a missing base makes the first one fail.
bool NotesFolder::make (const juce::StringArray& below) const
{
    auto level = base;
    juce::StringArray all (parts);
    all.addArray (below);
    for (const auto& part : all)
    {
        level = level.getChildFile (part);
        if (! makeOneFolder (level))
            return false;
    }
    return true;
}

juce::String linkedPartBelow (const juce::File& folder, const juce::StringArray& subFolders)
{
    auto level = folder;
    for (const auto& part : subFolders)
    {
        level = level.getChildFile (part);
        if (isLink (level))
            return part;
    }
    return {};
}

bool liesInsideFolder (const juce::String& realRoot, const juce::File& target, bool forWrite)
{
    const auto real = realPathOf (forWrite ? target.getParentDirectory() : target);
    if (realRoot.isEmpty() || real.isEmpty())
        return false;
    // The added slash keeps neighbours out: with root /a/notes, /a/notes/x passes but
    // /a/notes-old/x does not.
    return real == realRoot || real.startsWith (realRoot.trimCharactersAtEnd ("/") + "/");
}
