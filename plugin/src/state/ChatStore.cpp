#include "ChatStore.h"

#include "TessivaAudioProcessor.h"
#include "native/NativeOptions.h"

namespace
{
const juce::Identifier assistantChatKey ("assistantChat");
}

juce::String readAssistantChat (const TessivaAudioProcessor& processor)
{
    return processor.parameters.state.getProperty (assistantChatKey).toString();
}

bool storeAssistantChat (TessivaAudioProcessor& processor, const juce::String& text)
{
    // The page saves after every change: an unchanged chat, which can be
    // long, neither touches the tree nor marks the set modified.
    if (text == readAssistantChat (processor))
        return false;
    processor.parameters.state.setProperty (assistantChatKey, text, nullptr);
    processor.updateHostDisplay (juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged (true));
    return true;
}

void encodeChatForSaving (juce::ValueTree& savedCopy)
{
    if (! savedCopy.hasProperty (assistantChatKey))
        return;
    const auto utf8 = savedCopy.getProperty (assistantChatKey).toString().toUTF8();
    savedCopy.setProperty (assistantChatKey, juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1), nullptr);
}

void decodeChatAfterRestoring (juce::ValueTree& restored)
{
    const auto* bytes = restored.getProperty (assistantChatKey).getBinaryData();
    if (bytes == nullptr)
        return;
    const auto* text = static_cast<const char*> (bytes->getData());
    if (juce::CharPointer_UTF8::isValidString (text, (int) bytes->getSize()))
        restored.setProperty (assistantChatKey, juce::String::fromUTF8 (text, (int) bytes->getSize()), nullptr);
    else
        restored.removeProperty (assistantChatKey, nullptr);
}

namespace native
{
void handleChat (const juce::Array<juce::var>& args, NativeFunctionCompletion complete,
                 TessivaAudioProcessor& processor)
{
    const NativeOptions options (args);
    const auto* action = options.find ("action");
    if (action == nullptr || ! action->isString() || action->toString() != "set")
    {
        complete (readAssistantChat (processor));
        return;
    }
    // Text or a number only: an object or a list would be stored as
    // "Object 0x..." in place of the chat, so it changes nothing.
    const auto* text = options.find ("text");
    if (text == nullptr)
        storeAssistantChat (processor, {});
    else if (text->isString() || text->isInt() || text->isInt64() || text->isDouble() || text->isBool())
        storeAssistantChat (processor, text->toString());
    complete (true);
}
} // namespace native
