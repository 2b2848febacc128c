#include "SafeRelativePath.h"

#include <climits>
#include <cstdlib>

namespace
{
// The path with every link resolved, "" when some part of it does not exist.
juce::String realPathOf (const juce::File& file)
{
    char resolved[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), resolved) != nullptr ? juce::String::fromUTF8 (resolved) : juce::String();
}
} // namespace

juce::File resolveSafeRelativePath (const juce::File& folder, const juce::String& file)
{
    if (file.isEmpty() || file.length() > 200)
        return {};
    // Every "/" separates two parts, so a doubled, leading or trailing one
    // makes an empty part.
    juce::StringArray parts;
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
    for (const auto& part : parts)
        if (part.isEmpty() || part.startsWithChar ('.') || part.containsAnyOf ("\\:*?\"<>|"))
            return {};
    return folder.getChildFile (file);
}

bool liesInsideFolder (const juce::File& folder, const juce::File& target, bool forWrite)
{
    const auto root = realPathOf (folder);
    const auto real = realPathOf (forWrite ? target.getParentDirectory() : target);
    if (root.isEmpty() || real.isEmpty())
        return false;
    return real == root || real.startsWith (root.trimCharactersAtEnd ("/") + "/");
}
