// Which Live set is open and where it is saved. Live does not tell a plug-in,
// so the locator reads the traces Live leaves: its main window's title, its
// own logs, the path remembered in the plug-in state and, last, a bounded
// search of the usual set folders. It only reads. Message thread only.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

struct ProjectInfo
{
    juce::String name;    // from the window title, or the found file's name
    juce::String project; // from the window title; empty when it has none
    juce::File als;       // the set's .als file; empty when not found
    juce::String how;     // "remembered", "log", "search", "unknown", "unsaved" or "chosen"
    bool unsaved = false; // Live shows an unsaved set, or no Live title was found
};

// {name, project, als, folder, how, unsaved}; folder is the one holding als
// when als is an existing file, else "".
juce::var projectInfoToVar (const ProjectInfo& info);

// The title of this process's first visible top-level window that contains
// "Ableton Live" (at most 1022 characters), "" when there is none.
juce::String findLiveWindowTitle();

struct ParsedLiveTitle
{
    juce::String name, project;
    bool unsaved = true;
};
ParsedLiveTitle parseLiveWindowTitle (const juce::String& title);

// The .als files Live loaded, most recent first, without duplicates, from the
// logs under the application-data folder's "Ableton/Live *" folders.
juce::Array<juce::File> scanLiveLogs();

// Later last-modified time first (an unreadable time counts as 0).
bool newerFileFirst (const juce::File& a, const juce::File& b);

// The roots of sets.json that are absolute paths, then Documents/Ableton,
// Music/Ableton and Music where they exist.
juce::Array<juce::File> getSearchRoots();

// Adds folder/fileName and the same under up to depth levels of sub-folders
// (hidden ones, "Backup" and "Samples" skipped) to hits; stops entering
// folders once hits holds more than 20 paths or foldersLeft folders have
// been entered (each counts one off it), so that a music folder of tens of
// thousands of folders never holds up the message thread.
void searchForSet (const juce::File& folder, const juce::String& fileName, int depth, juce::Array<juce::File>& hits,
                   int& foldersLeft);

// The folders one locate may enter in all its roots.
constexpr int setSearchFolders = 2000;

// The candidate test: an existing file named fileName (any letter case),
// inside a folder named project when project is not empty.
std::function<bool (const juce::File&)> matchesSetFile (const juce::String& fileName, const ProjectInfo& info);

// Works out the open set; remembered is the path kept in the plug-in state.
ProjectInfo locateLiveSet (const juce::String& remembered);
// The same from a window title already read.
ProjectInfo locateLiveSet (const juce::String& remembered, const juce::String& liveWindowTitle);

// A path the user or the state gave, as a file only when it is absolute.
juce::File absoluteFileOf (const juce::String& path);
