/*
 * Calls the one native function tessivaLive as the page would, with a real processor and bridge
 * but a plain component in place of the editor. The constructor sets everything up in a fixed
 * order: port setting, processor, search, context, and then the function picked from the table. A
 * call only starts in begin(); its answers collect in a list shared with the completion while the
 * message loop runs, which call() does until the first one arrives.
 */
#include "live_page.h"

#include "BridgeSettings.h"
#include "message_pump.h"

juce::String keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& property : o->getProperties())
            keys.add (property.name.toString());
    return keys.joinIntoString (",");
}

LivePage::LivePage (int port)
{
    // The bridge reads its settings once, when the first instance makes it.
    BridgeSettings::write (BridgeSettings::getSettingsFile(), port, juce::File());
    processor = std::make_unique<TessivaAudioProcessor>();
    trackMatch = std::make_unique<TrackMatch> (processor->liveBridge, clock);
    context.reset (new NativeCoreContext { *processor, scope, analyser, requests, peers, keyCapture,
                                           [] (const juce::String&) {}, *owner, *trackMatch });

    for (auto& entry : native::makeNativeFunctionTable (*context))
        if (entry.name == "tessivaLive")
            tessivaLive = std::move (entry.function);
}

LivePage::~LivePage()
{
    // Taken down from the user to the used: the function was made from the context, and the
    // context refers to the owner, the search and the processor. The last dispatch clears messages
    // still queued after they are gone.
    tessivaLive = nullptr;
    context.reset();
    owner.reset();
    trackMatch.reset();
    processor.reset();
    dispatchPending();
}

juce::var LivePage::options (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* object = new juce::DynamicObject();
    for (const auto& [key, value] : members)
        object->setProperty (key, value);
    return juce::var (object);
}

LiveCall LivePage::begin (const juce::Array<juce::var>& args)
{
    LiveCall call;
    // The completion holds its own share of the list, so an answer that comes after the LiveCall
    // has gone still has somewhere to go.
    tessivaLive (args, [answers = call.answers] (const juce::var& answer) { answers->push_back (answer); });
    return call;
}

juce::var LivePage::call (const juce::var& options, int timeoutMs, size_t* numAnswers)
{
    const auto made = begin (options);
    pumpUntil ([&] { return made.count() > 0; }, timeoutMs);
    dispatchPending();
    if (numAnswers != nullptr)
        *numAnswers = made.count();
    return made.first();
}

void LivePage::tick (float level, juce::uint32 ms)
{
    clock.counter += ms;
    MeterValues meters {};
    meters[kMeterPeakR] = level; // the larger channel counts
    meters[kMeterPeakL] = level * 0.5f;
    trackMatch->tick (meters);
}

bool LivePage::pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    return pumpMessagesUntil (done, timeoutMs);
}

void LivePage::dispatchPending()
{
    dispatchPendingMessages();
}
