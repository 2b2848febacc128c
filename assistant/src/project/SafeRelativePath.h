// The only file names the page may use inside a notes folder: one or two
// plain parts ("notes.md", "chats/name.json"), so that nothing outside the
// folder can be named; and the checks that keep what a name reaches inside
// the folder's real place when links stand in the way.
#pragma once

#include <juce_core/juce_core.h>

// folder/file, or an empty file when the name is refused.
juce::File resolveSafeRelativePath (const juce::File& folder, const juce::String& file);

// A notes folder: base is a folder the user chose or owns (the set's folder,
// the application-data folder), parts are the folders of ours below it.
struct NotesFolder
{
    juce::File base;
    juce::StringArray parts;

    juce::File folder() const;

    // The first of parts that is a link, "" when none is: through it every
    // file below would be another folder's (a downloaded set whose .morvenix
    // leads to the user's home).
    juce::String linkedPart() const;

    // Where the folder must really be: the real path of base joined with
    // parts, "" when base does not exist. Never the real path of the folder
    // itself, which a link would move.
    juce::String realPath() const;

    // Makes the missing folders of parts and then of below (sub-folders of
    // the folder), one at a time and never through a link; false when one of
    // them is a link, not a folder, or cannot be made.
    bool make (const juce::StringArray& below = {}) const;
};

// The first of subFolders below folder that is a link, "" when none is.
juce::String linkedPartBelow (const juce::File& folder, const juce::StringArray& subFolders);

// The path with every link resolved, "" when some part of it does not exist.
juce::String realPathOf (const juce::File& file);

// True when the real path of target (of the folder holding it, for a write,
// whose file is replaced and never followed) lies inside realRoot.
bool liesInsideFolder (const juce::String& realRoot, const juce::File& target, bool forWrite);
