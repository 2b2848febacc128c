// What a capture or experiment sent to Live, kept with its callback so the
// test gives the replies, and the JSON the tests write options and replies in.
#pragma once

#include "LiveSender.h"

#include <gtest/gtest.h>

#include <vector>

inline juce::var json (const char* text)
{
    juce::var value;
    EXPECT_TRUE (juce::JSON::parse (text, value).wasOk()) << text;
    return value;
}

struct SentCommand
{
    juce::String type;
    juce::var params;
    LiveBridge::Callback callback;
    int timeoutMs = 0;
};

struct LiveRecorder
{
    std::vector<SentCommand> sent;

    LiveSender sender()
    {
        return [this] (const juce::String& type, const juce::var& params, LiveBridge::Callback callback, int timeoutMs)
        { sent.push_back ({ type, params, std::move (callback), timeoutMs }); };
    }

    // The commands from the n-th on, one a line, with their parameters as JSON.
    juce::String commands (size_t from = 0) const
    {
        juce::StringArray texts;
        for (size_t i = from; i < sent.size(); ++i)
            texts.add (sent[i].type + (sent[i].params.isVoid() ? juce::String() : " " + juce::JSON::toString (sent[i].params, true)));
        return texts.joinIntoString ("\n");
    }
};
