// The MIME type the web view is told for a served file, by its extension.
#pragma once

#include <juce_core/juce_core.h>

// Extension = the text after the last '.' (the whole name without one),
// compared lower-cased; unknown extensions are "application/octet-stream".
juce::String getMimeType (const juce::String& fileName);
