// The calling convention between the page and the native side: a native
// function takes the page's argument list and a completion that sends one
// value back as the call's result.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

using NativeFunctionCompletion = std::function<void (const juce::var&)>;
using NativeFunction = std::function<void (const juce::Array<juce::var>&, NativeFunctionCompletion)>;
