// The stored snapshots: one JSON file per legal name in one folder, listed,
// found, loaded, saved, deleted and renamed. Plain functions over the folder,
// which tests give as a temporary one; the folder is the only state. A folder
// of none (no application-data folder) is a store that holds nothing and
// takes nothing. Message thread.
#pragma once

#include "Snapshot.h"

#include <juce_core/juce_core.h>

#include <vector>

// The user's application-data folder, then Morvenix, Tessiva, snapshots; none
// when there is no application-data folder. It need not exist: only saving makes it.
juce::File getSnapshotsFolder();

// The name trimmed, made a legal file name by the framework, cut to 64 characters.
juce::String legalSnapshotName (const juce::String& name);

// folder / legal name ".json"; it need not exist.
juce::File getSnapshotFile (const juce::File& folder, const juce::String& name);

// The name's own file when it is there, else the first JSON file in the
// folder's listing whose stored name is exactly the name, else the name's own file.
juce::File findSnapshotFile (const juce::File& folder, const juce::String& name);

// Every valid snapshot of the folder, ascending by their created text.
std::vector<Snapshot> listSnapshots (const juce::File& folder);

// Reads the snapshot the name finds into the record; true when it is valid.
// The record is overwritten by any object read, and left alone otherwise.
bool loadSnapshot (const juce::File& folder, const juce::String& name, Snapshot& into);

// Writes the snapshot's file whole (made beside it, checked, then moved in),
// making the folder first; false, with any older file kept, when that failed
// or the name has no legal file name.
bool saveSnapshot (const juce::File& folder, const Snapshot& snapshot);

// Deletes the file the name finds; true when a file was deleted.
bool deleteSnapshot (const juce::File& folder, const juce::String& name);

// Writes the snapshot under the new (trimmed) name and deletes its old file.
// False, changing nothing, when the new name has no legal file name, the old
// snapshot does not load, the new file cannot be written, or another stored
// file already holds the new name or its file.
bool renameSnapshot (const juce::File& folder, const juce::String& oldName, const juce::String& newName);

// The JSON files of the folder in the order its listing gives them: regular
// files only, never a link (which could lead out of the folder).
juce::Array<juce::File> snapshotFiles (const juce::File& folder);
