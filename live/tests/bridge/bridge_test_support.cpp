/*
 * Turns the message loop on the calling thread until a bridge callback has filled in a shared
 * outcome record, so a test can wait for one answer or send several requests and look at each
 * record later.
 */
#include "bridge_test_support.h"

#include "message_pump.h"

bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Sleeps only when no message was waiting, so a backlog is worked off without delay.
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

std::shared_ptr<Outcome> sendKeeping (LiveBridge& bridge, const juce::String& type, const juce::var& params, int timeoutMs)
{
    // The callback holds its own reference to the record, so a result that comes after the caller
    // has stopped waiting still has somewhere to go.
    auto outcome = std::make_shared<Outcome>();
    bridge.send (type, params, [outcome] (const LiveBridge::Result& r) {
        outcome->onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        outcome->result = r;
        outcome->arrived = true;
    }, timeoutMs);
    return outcome;
}

LiveBridge::Result request (LiveBridge& bridge, const juce::String& type, const juce::var& params, int timeoutMs)
{
    auto outcome = sendKeeping (bridge, type, params, timeoutMs);
    EXPECT_TRUE (pumpUntil ([&] { return outcome->arrived; })) << "no result for " << type;
    EXPECT_TRUE (outcome->onMessageThread);
    return outcome->result;
}

std::string plainRequest (const std::string& type)
{
    return "{\"type\": \"" + type + "\", \"params\": {}}";
}

std::string toJson (const juce::var& value)
{
    return juce::JSON::toString (value, true).toStdString();
}
