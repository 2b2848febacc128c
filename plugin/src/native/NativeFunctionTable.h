// The 20 native functions the page may call, in registration order, and the
// one initialisation-data value. The plug-in core's functions are bound to the
// editor state they use; the functions of the other areas answer a clear
// "not available" until their handlers are wired in.
#pragma once

#include "CoreHandlers.h"
#include "EditorSettings.h"
#include "NativeFunction.h"
#include "TrackMatch.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ClaudeCode;
class Experiments;
class ReferenceSnapshots;
class TessivaAudioProcessor;

// The editor state the plug-in core's handlers read and change; the editor
// owns all of it and outlives the table.
struct NativeCoreContext
{
    TessivaAudioProcessor& processor;
    ScopeSettings& scopeSettings;
    AnalyserSettings& analyserSettings;
    AnalyserRequests& analyserRequests;
    PeerCache& peers;
    KeyCaptureState& keyCapture;
    native::TraceSink addTrace;
    // The editor: answers that come after it has gone are dropped.
    juce::Component& owner;
    // The editor's find-my-track search, which its timer steps.
    TrackMatch& trackMatch;
    // The editor's Claude Code runner, made on first use, and where its
    // events go; without them morvClaudeCode stays unavailable.
    std::unique_ptr<ClaudeCode>* claudeCode = nullptr;
    std::function<void (const juce::var&)> claudeCodeEvents {};
    // The editor's stored snapshots; without them the snapshot functions stay unavailable.
    ReferenceSnapshots* snapshots = nullptr;
    // The editor's tessivaDebug; without it the function stays unavailable.
    NativeFunction debug {};
    // The editor's snapshot capture; without it tessivaSnapshotCapture stays unavailable.
    NativeFunction snapshotCapture {};
    // The editor's A/B experiments, reached through tessivaLive.
    Experiments* experiments = nullptr;
};

struct NativeFunctionEntry
{
    juce::String name;
    NativeFunction function;
};

namespace native
{
constexpr int kNativeFunctionCount = 20;

// The names in registration order.
const std::array<const char*, kNativeFunctionCount>& nativeFunctionNames();

// The initialisation data: "tessivaVersion" and the product version.
const char* versionInitialisationKey();
juce::String productVersion();

// Answers {ok: false, error} at once: the function is registered, its area is not built yet.
NativeFunction placeholderFunction (const juce::String& name);

// All 20 entries in registration order.
std::vector<NativeFunctionEntry> makeNativeFunctionTable (NativeCoreContext& context);
} // namespace native
