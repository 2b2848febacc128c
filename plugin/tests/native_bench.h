// One instance with the editor state the plug-in core's native functions use
// and the table bound to it, as an editor holds them, for tests and the fuzz
// target.
#pragma once

#include "ClaudeCode.h"
#include "TessivaAudioProcessor.h"
#include "native/NativeFunctionTable.h"
#include "temporary_home.h"

#include <memory>
#include <string>
#include <vector>

// tessivaLive saves the bridge's settings and installs the Remote Script under
// HOME: the bench gets a HOME of its own before the processor makes the bridge.
struct NativeBench
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    std::unique_ptr<TessivaAudioProcessor> processor = std::make_unique<TessivaAudioProcessor>();
    ScopeSettings scope;
    AnalyserSettings analyser;
    AnalyserRequests requests;
    PeerCache peers;
    KeyCaptureRequest keyCapture;
    juce::StringArray trace; // the latest lines only
    juce::Component editor;  // stands for the editor
    TrackMatch trackMatch { processor->liveBridge, EventClock::system() };
    std::unique_ptr<ClaudeCode> claudeCode;
    NativeCoreContext context { *processor, scope, analyser, requests, peers, keyCapture,
                                [this] (const juce::String& line)
                                {
                                    trace.add (line);
                                    if (trace.size() > 100)
                                        trace.removeRange (0, trace.size() - 100);
                                },
                                editor, trackMatch, &claudeCode, [] (const juce::var&) {} };
    std::vector<NativeFunctionEntry> table = native::makeNativeFunctionTable (context);

    // Every answer one call gave.
    std::vector<juce::var> answersOf (const juce::String& name, const juce::Array<juce::var>& args)
    {
        std::vector<juce::var> answers;
        for (const auto& entry : table)
            if (entry.name == name)
                entry.function (args, [&answers] (const juce::var& v) { answers.push_back (v); });
        return answers;
    }
};
