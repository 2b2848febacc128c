// Finding a program the way a shell would, without a shell.
#pragma once

#include <juce_core/juce_core.h>

// A file this user may run.
bool isRunnableFile (const juce::File& file);

// The first runnable file called name in the absolute folders of PATH, in
// order (an empty or relative piece would mean the current folder and is
// skipped); an empty file when there is none.
juce::File findProgramOnPath (const juce::String& name);
