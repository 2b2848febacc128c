// Runs the tests on a thread of their own while the real message loop turns
// on the main thread, as it does in the application; tests reach components
// through onMessageThread and wait with waitUntil.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <future>

template <typename Function>
auto onMessageThread (Function&& function) -> decltype (function())
{
    using Result = decltype (function());
    std::promise<Result> promise;
    juce::MessageManager::callAsync ([&] {
        if constexpr (std::is_void_v<Result>)
        {
            function();
            promise.set_value();
        }
        else
        {
            promise.set_value (function());
        }
    });
    return promise.get_future().get();
}

// Polls the condition on the message thread until it holds or time runs out.
bool waitUntil (std::function<bool()> condition, int timeoutMs);

// True when the tests can show windows (an X display is there).
bool haveDisplay();
