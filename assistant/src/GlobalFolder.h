// The maker's folder shared by its products: assistant.json and the global
// notes live here, so they outlive every plug-in window and Live set.
#pragma once

#include <juce_core/juce_core.h>

// The user's application-data folder / "Morvenix" / "global", created when
// asked for (a failed creation is left to the first write to report).
juce::File getGlobalFolder();
