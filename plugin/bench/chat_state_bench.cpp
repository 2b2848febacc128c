// What the host waits for when it saves or reopens a set whose Assistant
// chat is long: the state with the chat in its saved binary form, against the
// same chat written as XML text (the baseline), whose quotes the framework's
// reader appends one entity at a time.
#include "TessivaAudioProcessor.h"
#include "state/ChatStore.h"

#include <benchmark/benchmark.h>

namespace
{
// A chat's JSON of about `characters` characters, quotes and all.
juce::String chatOf (int64_t characters)
{
    juce::MemoryOutputStream out;
    while ((int64_t) out.getDataSize() < characters)
        out << R"({"role":"assistant","text":"Phrygian \"push\" on Pads, B\u266dII \u2014 \"Kick\" & \"Bass\""},)";
    return out.toUTF8();
}

struct Instance
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<TessivaAudioProcessor> processor = std::make_unique<TessivaAudioProcessor>();
};

juce::MemoryBlock savedState (TessivaAudioProcessor& p, bool asText)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    if (! asText)
        return block;
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    xml->removeAttribute ("base64:assistantChat");
    xml->setAttribute ("assistantChat", readAssistantChat (p));
    juce::MemoryBlock text;
    juce::AudioProcessor::copyXmlToBinary (*xml, text);
    return text;
}

void restore (benchmark::State& state, bool asText)
{
    Instance instance;
    storeAssistantChat (*instance.processor, chatOf (state.range (0)));
    const auto block = savedState (*instance.processor, asText);
    auto reopened = std::make_unique<TessivaAudioProcessor>();
    for (auto _ : state)
        reopened->setStateInformation (block.getData(), (int) block.getSize());
    state.counters["chars"] = (double) readAssistantChat (*reopened).length();
}

void BM_RestoreChatAsBinary (benchmark::State& state) { restore (state, false); }
void BM_RestoreChatAsTextBaseline (benchmark::State& state) { restore (state, true); }

void BM_SaveChat (benchmark::State& state)
{
    Instance instance;
    storeAssistantChat (*instance.processor, chatOf (state.range (0)));
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        instance.processor->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
} // namespace

BENCHMARK (BM_RestoreChatAsBinary)->Arg (150'000)->Arg (1'500'000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RestoreChatAsTextBaseline)->Arg (150'000)->Arg (300'000)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (BM_SaveChat)->Arg (1'500'000)->Unit (benchmark::kMillisecond);
BENCHMARK_MAIN();
