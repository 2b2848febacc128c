// A snapshot as the JSON object of its file, and the file's text: the
// fifteen members in their order, the arrays as Base64 of little-endian
// floats, written multi-line with CR LF and at most 15 decimal places.
#pragma once

#include "Snapshot.h"

#include <juce_core/juce_core.h>

// Counts only with a name, at least 3 spectrum values, a block and a sample
// rate above 0.
bool isValidSnapshot (const Snapshot& snapshot);

// The fifteen members in file order.
juce::var snapshotToJson (const Snapshot& snapshot);

// Fills the record from a JSON object, missing members giving the record's
// defaults; answers isValidSnapshot. Not an object: false, the record as it was.
// Stored files are outside input: a figure that is not a finite number reads
// as its default, and every figure is clamped before it is narrowed.
bool snapshotFromJson (const juce::var& value, Snapshot& into);

// The text of the snapshot's file (UTF-8, no byte-order mark).
std::string snapshotFileText (const Snapshot& snapshot);

// The time now as the store writes it, the framework's ISO 8601 text with dividers.
juce::String snapshotCreatedNow();

// A value given where text is expected: strings and numbers as their text,
// anything else (null, objects, arrays, booleans) as empty text.
juce::String textOfValue (const juce::var& value);
