// The Assistant's conversation as the page saves it: one opaque text in the
// processor's state tree, so the host keeps it with the set. Message thread.
#pragma once

#include "NativeFunction.h"

#include <juce_data_structures/juce_data_structures.h>

class TessivaAudioProcessor;

// The stored chat; "" before the first store.
juce::String readAssistantChat (const TessivaAudioProcessor& processor);

// Stores text when it differs from the stored chat and tells the host that
// the plug-in's state changed; answers whether it changed.
bool storeAssistantChat (TessivaAudioProcessor& processor, const juce::String& text);

// The chat is full of quotes, which the saved XML writes as entities and the
// framework's reader then appends one at a time, in time that grows with the
// square of the length (a chat at the page's limit took seconds to restore):
// the saved form carries the chat's UTF-8 as binary (base64) instead.
void encodeChatForSaving (juce::ValueTree& savedCopy);
// Back to text after restoring; a chat that is not valid UTF-8 is dropped.
void decodeChatAfterRestoring (juce::ValueTree& restored);

namespace native
{
// morvChat {action: "set", text} stores and answers true; any other request
// answers the stored chat.
void handleChat (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                 TessivaAudioProcessor& processor);
} // namespace native
