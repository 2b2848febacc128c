// The exchange folders of the maker's sibling analyser (Plexarium): the only
// files it and the page share, plain JSON names in three fixed folders. The
// sibling rewrites them at any time, so a write lands whole in one rename and
// a read takes only a regular file of bounded size, never a link.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace plexarium
{
// Above this a file is refused on read: the largest snapshot is a few hundred kB.
constexpr juce::int64 kMaxReadBytes = 8 * 1024 * 1024;

// The application-data folder / Morvenix / Plexarium / folder, for exactly
// "live", "snapshots" or "requests"; nothing otherwise.
std::optional<juce::File> exchangeFolder (const juce::String& folder);

// A plain name ending ".json": no "/", "\" or ":", no "..", at most 200 characters.
bool isExchangeFileName (const juce::String& file);

// The regular files directly inside folder whose names end ".json" in any
// case, in the listing's order; links are left out, a missing folder is empty.
juce::StringArray listFiles (const juce::File& folder);

enum class ReadOutcome { text, missing, failed };

struct ReadResult
{
    ReadOutcome outcome = ReadOutcome::missing;
    juce::String text;
};

// The whole file as UTF-8 text: missing when there is no regular file of that
// name (a link counts as none), failed when it cannot be read or is too large.
ReadResult readFile (const juce::File& file, juce::int64 maxBytes = kMaxReadBytes);

// Writes text (line ends as CR LF) through a checked writer to "<file>.tmp"
// beside it, then renames that onto file in one step: a reader sees the old
// file or the new one, never neither. Creates the folder. On a failed rename
// the temporary file stays.
bool writeFile (const juce::File& file, const juce::String& text);

// Deletes file (a link itself, never what it points at); the outcome is not reported.
void removeFile (const juce::File& file);
} // namespace plexarium
