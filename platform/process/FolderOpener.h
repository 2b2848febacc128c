// Shows a folder in the desktop's file browser. The framework's own ways
// (revealToUser, openDocument) hand the path to /bin/sh, where a folder named
// "x$(cmd)" would run cmd; here the desktop's opener gets it as one argument.
#pragma once

#include <juce_core/juce_core.h>

// Starts xdg-open (found along PATH) on the folder and returns at once; false
// when it could not be started. A thread of its own waits for the opener to
// end, so no opener is killed early or left unreaped.
bool openFolderInFileBrowser (const juce::File& folder);
