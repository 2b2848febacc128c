// The plug-in core's own native functions, as plain functions over the page's
// argument list: each reads at most its first argument and answers exactly
// once, at once, through the completion. The editor's handlers delegate here
// with the state each one needs. Message thread.
#pragma once

#include "EditorSettings.h"
#include "NativeFunction.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

struct DspEngine;
class TessivaAudioProcessor;

namespace native
{
using TraceSink = std::function<void (const juce::String&)>;

// tessivaGetInfo: {name, company, version, format, host}.
void handleGetInfo (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                    juce::AudioProcessor::WrapperType wrapperType);

// tessivaSetScope {windowMs, trigger, windowBeats, windowBars, anchorBeat}:
// answers the stored values and maxWindowMs at the given sample rate.
void handleSetScope (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                     ScopeSettings& scope, double sampleRate);

// tessivaSetAnalyser: settings, overlay and peer filters, clear and peak-reset requests.
void handleSetAnalyser (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                        AnalyserSettings& analyser, AnalyserRequests& requests);

// tessivaGetPeers: the peer list rebuilt, with self.
void handleGetPeers (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                     TessivaAudioProcessor& processor, PeerCache& peers);

// tessivaSetName {name}: renames the instance; answers the peer list with self.
void handleSetName (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                    TessivaAudioProcessor& processor, PeerCache& peers, const TraceSink& addTrace);

// tessivaResetStats: restarts the engine's statistics and the analysers' peaks.
void handleResetStats (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                       DspEngine* engine, AnalyserRequests& requests);

// tessivaKeyCapture {seconds}: arms a key capture, optionally with a new length.
void handleKeyCapture (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                       KeyCaptureState& keyCapture);
} // namespace native
