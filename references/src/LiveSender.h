// How captures and experiments reach Live: the shared bridge's send in the
// editor, a recorder in tests.
#pragma once

#include "LiveBridge.h"

#include <functional>
#include <memory>

using LiveSender = std::function<void (const juce::String& type, const juce::var& params, LiveBridge::Callback callback,
                                       int timeoutMs)>;

// Sends through the bridge while it exists.
inline LiveSender bridgeSender (std::weak_ptr<LiveBridge> bridge)
{
    return [bridge] (const juce::String& type, const juce::var& params, LiveBridge::Callback callback, int timeoutMs)
    {
        if (auto live = bridge.lock())
            live->send (type, params, std::move (callback), timeoutMs);
    };
}
