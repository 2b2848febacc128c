// Folders that only the user may enter: the per-user cache and runtime
// folders, and a folder made private to the user. For what must not sit in
// a folder that other users share (the temporary folder) or be read by them;
// files in them are written with FileReplacer::replaceOwnerOnly.
#pragma once

#include <juce_core/juce_core.h>

namespace privateFiles
{
// $XDG_CACHE_HOME when it is an absolute path, else ~/.cache.
juce::File userCacheFolder();

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user's
// that nobody else may enter, else the cache folder.
juce::File userRuntimeFolder();

// Makes the folder (and its missing parents) with mode 0700 and sets 0700 on
// the folder itself. False when it is a link, not a folder, belongs to
// someone else or cannot be made.
bool makePrivateFolder (const juce::File& folder);
} // namespace privateFiles
