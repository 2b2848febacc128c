// The instance's state as a debug dump records it: one object whose keys come
// in a fixed order, from the version down to every parameter's text.
#pragma once

#include "EditorSettings.h"
#include "events/TimingAverages.h"

#include <juce_core/juce_core.h>

#include <functional>

class LiveBridge;
class TessivaAudioProcessor;

// What the dump reads; the editor owns all of it.
struct DebugStateSources
{
    TessivaAudioProcessor& processor;
    PeerCache& peers;
    const ScopeSettings& scope;
    const AnalyserSettings& analyser;
    const TimingAverages& timings;
    LiveBridge* bridge = nullptr;
    std::function<juce::var()> snapshotStatus;
    std::function<juce::var()> experimentStatus;
};

// The state object with the page's object unchanged under "page"; the
// engine's meters are read once for it.
juce::var debugStateObject (const DebugStateSources& sources, const juce::var& page);
