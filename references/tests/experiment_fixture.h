// One instance playing the simulator's kick and bass against its reference,
// its A/B experiments on a clock the test moves, and the editor tick's steps:
// 33 ms of audio through the processor, then the experiment's step.
#pragma once

#include "Experiment.h"
#include "Parameters.h"
#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"
#include "manual_clock.h"
#include "native/NativeOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

struct ExperimentBench
{
    // The answers one call received.
    struct Call
    {
        std::shared_ptr<std::vector<juce::var>> answers = std::make_shared<std::vector<juce::var>>();
        size_t count() const { return answers->size(); }
        juce::var first() const { return answers->empty() ? juce::var() : answers->front(); }
    };

    std::unique_ptr<TessivaAudioProcessor>& processor;
    ManualClock clock;
    std::unique_ptr<juce::Component> owner = std::make_unique<juce::Component>();
    juce::StringArray trace;
    std::unique_ptr<Experiments> experiments;
    int channels = 4; // the main bus and the side-chain bus

    ExperimentBench (std::unique_ptr<TessivaAudioProcessor>& p, LiveSender send) : processor (p)
    {
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        experiments = std::make_unique<Experiments> (ExperimentContext {
            *processor, clock, std::move (send), *owner, [this] (const juce::String& line) { trace.add (line); } });
    }

    void setPlain (const char* id, float plain)
    {
        auto* parameter = processor->parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // The simulator's scenario: 0 off (no reference), 2 kick and bass cancelling.
    void simulate (int scenario)
    {
        setPlain (parameterIds::simulate, (float) scenario);
        playMs (600);
    }

    void playMs (int ms)
    {
        juce::AudioBuffer<float> block (channels, 512);
        juce::MidiBuffer midi;
        for (int done = 0; done < ms * 48; done += 512)
        {
            block.clear();
            processor->processBlock (block, midi);
        }
    }

    Call act (const char* action, std::initializer_list<std::pair<const char*, juce::var>> members = {})
    {
        auto* options = new juce::DynamicObject();
        juce::var object (options);
        options->setProperty ("action", action);
        for (const auto& [key, value] : members)
            options->setProperty (key, value);
        Call call;
        experiments->handleAction (action, NativeOptions (juce::Array<juce::var> { object }),
                                   [answers = call.answers] (const juce::var& v) { answers->push_back (v); });
        return call;
    }

    // One editor tick: 33 ms pass and play.
    void tick (juce::uint32 ms = 33)
    {
        clock.counter += ms;
        playMs ((int) ms);
        experiments->experimentTick (readMeters (processor->engine));
    }

    // Ticks until the phase leaves the given one or the time is up; the time that passed.
    juce::uint32 tickWhile (const char* phase, juce::uint32 limitMs = 20000)
    {
        const auto start = clock.counter;
        while (phaseNow() == phase && clock.counter - start < limitMs)
            tick();
        return clock.counter - start;
    }

    juce::String phaseNow() const { return experiments->getExperimentStatus()["phase"].toString(); }

    float polarity (const char* id) const { return processor->parameters.getParameter (id)->getValue(); }

    void nameInstance (const juce::String& name)
    {
        PeerRegistry::getInstance().setInstanceName (processor->registrySlot, name);
    }
};
