// Folders and files that only the user may read: the per-user cache and
// runtime folders, a folder made private to the user, and a file written
// whole with mode 0600. For what must not sit in a folder that other users
// share (the temporary folder) or be read by them.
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

// Writes the bytes to a hidden temporary file of mode 0600 beside target,
// checks the write and moves it onto target. False when any step failed;
// target is then as it was.
bool writePrivateFile (const juce::File& target, const void* data, size_t numBytes);
} // namespace privateFiles
