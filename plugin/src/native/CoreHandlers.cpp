/*
 * Answers the page's core calls by reading options from the arguments, changing shared editor
 * state and completing at once with what is now stored. Settings go into atomics, and an option
 * that is not given keeps its value. Work for the analysers is only flagged here: the clear, peak
 * and overlay flags are picked up by the next spectrum step, and a key capture is armed, not run.
 * The peer handlers instead rebuild the list before they answer.
 */
#include "CoreHandlers.h"

#include "native/NativeOptions.h"
#include "PeerList.h"
#include "TessivaAudioProcessor.h"

#include <engine.h>

namespace native
{
namespace
{
using Object = juce::DynamicObject;

// Hands ownership from the unique_ptr to the var's reference count; until then an early exit would
// still free the object.
juce::var objectVar (std::unique_ptr<Object> object)
{
    return juce::var (object.release());
}

// An array's element texts in order; anything else gives none.
juce::StringArray textsOf (const juce::var& value)
{
    juce::StringArray texts;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            texts.add (element.toString());
    return texts;
}

// An empty optional leaves the field untouched, which is what lets the page send only the settings
// it wants to change. The value is converted to the field's own type, for example a double option
// into a float setting.
template <typename T, typename V>
void storeIf (std::atomic<T>& field, const std::optional<V>& value)
{
    if (value)
        field.store ((T) *value);
}
} // namespace

void handleGetInfo (const juce::Array<juce::var>&, NativeFunctionCompletion complete,
                    juce::AudioProcessor::WrapperType wrapperType)
{
    auto info = std::make_unique<Object>();
    info->setProperty ("name", "Tessiva");
    info->setProperty ("company", "Morvenix");
    info->setProperty ("version", JucePlugin_VersionString);
    info->setProperty ("format", juce::AudioProcessor::getWrapperTypeDescription (wrapperType));
    info->setProperty ("host", juce::PluginHostType().getHostDescription());
    complete (objectVar (std::move (info)));
}

void handleSetScope (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                     ScopeSettings& scope, double sampleRate)
{
    const NativeOptions options (args);
    storeIf (scope.windowMs, options.getInt ("windowMs", 5, 5000));
    storeIf (scope.trigger, options.getBool ("trigger"));
    storeIf (scope.windowBeats, options.getDouble ("windowBeats", 0.0, 64.0));
    storeIf (scope.windowBars, options.getDouble ("windowBars", 0.0, 16.0));
    storeIf (scope.anchorBeat, options.getInt ("anchorBeat", 1, 16));

    // The answer is read back from the fields, so it also reports values this call did not touch.
    auto answer = std::make_unique<Object>();
    answer->setProperty ("windowMs", scope.windowMs.load());
    answer->setProperty ("trigger", scope.trigger.load());
    answer->setProperty ("windowBeats", scope.windowBeats.load());
    answer->setProperty ("windowBars", scope.windowBars.load());
    answer->setProperty ("anchorBeat", scope.anchorBeat.load());
    // The longest window a capture returns, in ms at the current rate.
    const double rate = sampleRate > 1.0 ? sampleRate : 1.0;
    // The fallback rate of 1 avoids a division by zero while no sample rate is set. The result
    // drops its fraction: 100000 frames at 48000 Hz are 2083.3 ms and answer 2083.
    answer->setProperty ("maxWindowMs", (int) ((double) engine_capture_max_frames() * 1000.0 / rate));
    complete (objectVar (std::move (answer)));
}

void handleSetAnalyser (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                        AnalyserSettings& analyser, AnalyserRequests& requests)
{
    const NativeOptions options (args);
    storeIf (analyser.block, options.getInt ("block", 256, 65536));
    storeIf (analyser.channel, options.getInt ("channel", 0, 3));
    storeIf (analyser.refreshMs, options.getInt ("refreshMs", 16, 1000));
    storeIf (analyser.avg, options.getInt ("avg", 1, 64));
    storeIf (analyser.maxMode, options.getInt ("maxMode", 0, 2));
    storeIf (analyser.slope, options.getDouble ("slope", -12.0, 12.0));
    storeIf (analyser.smoothing, options.getDouble ("smoothing", 0.0, 1.0));
    storeIf (analyser.showRef, options.getBool ("showRef"));
    storeIf (analyser.showPeers, options.getBool ("showPeers"));
    storeIf (analyser.crowd, options.getBool ("crowd"));

    // Any options object marks the overlays for a rebuild, even without overlaySnapshots, because
    // block, slope and crowd also change how they are computed.
    if (options.isObject())
        requests.overlayDirty = true;
    // Without this key the former list stays; a value that is not an array empties it.
    if (const auto* overlays = options.find ("overlaySnapshots"))
        requests.overlaySnapshots = textsOf (*overlays);
    if (const auto* filter = options.find ("peerFilter"))
    {
        // An array names the peers to draw (none when empty); anything else draws all.
        requests.peerFilter = textsOf (*filter);
        // textsOf() gives an empty list both for an empty array and for a non-array, so this flag
        // is what tells "draw none" from "draw all".
        requests.peerFilterAll = ! filter->isArray();
    }
    storeIf (analyser.space, options.getBool ("space"));
    // Only true raises the request. A false value does not withdraw one already waiting, and
    // several before the next spectrum step count as one.
    if (options.getBool ("reset").value_or (false))
        requests.clearRequest.store (true);
    if (options.getBool ("resetPeak").value_or (false))
        requests.resetPeakRequest.store (true);

    auto answer = std::make_unique<Object>();
    answer->setProperty ("block", analyser.block.load());
    answer->setProperty ("channel", analyser.channel.load());
    answer->setProperty ("refreshMs", analyser.refreshMs.load());
    answer->setProperty ("avg", analyser.avg.load());
    answer->setProperty ("maxMode", analyser.maxMode.load());
    answer->setProperty ("slope", (double) analyser.slope.load());
    answer->setProperty ("smoothing", (double) analyser.smoothing.load());
    answer->setProperty ("showRef", analyser.showRef.load());
    complete (objectVar (std::move (answer)));
}

void handleGetPeers (const juce::Array<juce::var>&, NativeFunctionCompletion complete,
                     TessivaAudioProcessor& processor, PeerCache& peers)
{
    // Forgetting the generation seen makes refreshPeers() rebuild the list even when the registry
    // has not changed since the last look.
    peers.peerGenerationSeen = 0;
    refreshPeers (processor, peers);
    complete (getPeersVar (processor, peers, true));
}

void handleSetName (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                    TessivaAudioProcessor& processor, PeerCache& peers, const TraceSink& addTrace)
{
    const NativeOptions options (args);
    // Text or a number only: anything else would become "Object 0x..." or "[Array]".
    const auto* name = options.find ("name");
    // find() gives null when the option is absent, so that is tested first. A boolean is refused
    // too, while the number 7 becomes the name "7". A refused name still gets the peer list as its
    // answer.
    if (name != nullptr && (name->isString() || name->isInt() || name->isInt64() || name->isDouble()))
    {
        const auto text = name->toString();
        processor.setInstanceName (text);
        // Calling an empty std::function would throw, so the trace is written only when a sink was
        // given.
        if (addTrace)
            addTrace ("name -> " + text);
    }
    peers.peerGenerationSeen = 0;
    // The refresh follows the renaming so that the answered list already carries the new name.
    refreshPeers (processor, peers);
    complete (getPeersVar (processor, peers, true));
}

void handleResetStats (const juce::Array<juce::var>&, NativeFunctionCompletion complete,
                       DspEngine* engine, AnalyserRequests& requests)
{
    engine_request_meter_reset (engine);
    // The peaks are cleared by the next spectrum step, so the answer goes out before that has
    // happened.
    requests.resetPeakRequest.store (true);
    complete (true);
}

void handleKeyCapture (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                       KeyCaptureState& keyCapture)
{
    const NativeOptions options (args);
    // Seconds become milliseconds before the bounds apply: 10 gives 10000, inside 2000 to 60000.
    // Without a usable number the former length stays.
    if (const auto* seconds = options.find ("seconds"))
        if (const auto number = numberOf (*seconds))
            storeIf (keyCapture.durationMs, clampedInt (*number * 1000.0, 2000, 60000));
    // Arming comes after the length is stored, so the capture this starts sees the new duration.
    keyCapture.armRequest.store (true);
    complete (true);
}
} // namespace native
