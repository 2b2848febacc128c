// The only file names the page may use inside a notes folder: one or two
// plain parts ("notes.md", "chats/name.json"), so that nothing outside the
// folder can be named.
#pragma once

#include <juce_core/juce_core.h>

// folder/file, or an empty file when the name is refused.
juce::File resolveSafeRelativePath (const juce::File& folder, const juce::String& file);

// A name that passed can still lead elsewhere through a link (a downloaded
// set whose notes link to a private key). True when the real path of target
// (of the folder holding it, for a write, whose file is replaced and never
// followed) lies inside the real path of folder.
bool liesInsideFolder (const juce::File& folder, const juce::File& target, bool forWrite);
