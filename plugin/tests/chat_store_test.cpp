// The Assistant's chat in the plug-in state, as the page reaches it through
// morvChat: what is stored, when the host hears of it, and what survives the
// host saving and reopening the set.
#include "native_bench.h"
#include "state/ChatStore.h"

#include <gtest/gtest.h>

namespace
{
// Counts the processor's change notifications. Parameter value changes arrive through the other
// callback, which is left empty, so they never reach the count.
struct HostChanges : juce::AudioProcessorListener
{
    int count = 0;
    bool onlyState = true;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++count;
        // Each result is ANDed into the last, so one notification with a wrong flag leaves this
        // false for the rest of the test.
        onlyState = onlyState && details.nonParameterStateChanged && ! details.latencyChanged
                    && ! details.parameterInfoChanged && ! details.programChanged;
    }
};

struct TreeChanges : juce::ValueTree::Listener
{
    int count = 0;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& key) override
    {
        // Listeners on the state's root hear of properties across the whole tree, so other keys
        // must add nothing.
        count += key == juce::Identifier ("assistantChat") ? 1 : 0;
    }
};

struct Chat : ::testing::Test, NativeBench
{
    HostChanges host;
    TreeChanges tree;

    Chat()
    {
        processor->addListener (&host);
        processor->parameters.state.addListener (&tree);
    }
    ~Chat() override
    {
        // Both listeners are members of this fixture and go before its bases do, so they must be
        // unhooked here or the processor would keep pointers to dead objects.
        processor->parameters.state.removeListener (&tree);
        processor->removeListener (&host);
    }

    juce::var chat (const juce::Array<juce::var>& args)
    {
        // A request must be answered exactly once. EXPECT does not stop the test, so the empty
        // case is handled below, where front() would be undefined.
        const auto answers = answersOf ("morvChat", args);
        EXPECT_EQ (answers.size(), 1u);
        return answers.empty() ? juce::var() : answers.front();
    }

    juce::var set (const juce::var& text)
    {
        // The object is reference counted: the var made from it below takes ownership, so nothing
        // deletes it by hand.
        auto* options = new juce::DynamicObject();
        options->setProperty ("action", "set");
        options->setProperty ("text", text);
        return chat ({ juce::var (options) });
    }

    juce::String get() { return chat ({}).toString(); }
};

// Builds a request that carries a text whatever its action. If an action were wrongly taken for
// "set", the stored chat would turn into this text and the caller would see it.
juce::var request (const char* action)
{
    auto* options = new juce::DynamicObject();
    options->setProperty ("action", action);
    options->setProperty ("text", "never stored");
    return juce::var (options);
}

TEST_F (Chat, AFreshInstanceReadsEmptyAndEveryOtherRequestReads)
{
    // The type is checked first, because a void var would also turn into "" in get().
    EXPECT_TRUE (chat ({}).isString());
    EXPECT_EQ (get(), "");
    EXPECT_FALSE (processor->parameters.state.hasProperty ("assistantChat"));
    set ("stored");
    // No argument, a void one, a bare string and an object with another action all read. "Set" and
    // "set " show that the action is matched exactly, by case and by spaces.
    for (const auto& args : std::initializer_list<juce::Array<juce::var>> {
             {}, { juce::var() }, { "set" }, { request ("get") }, { request ("Set") }, { request ("set ") }, { request ("") } })
        EXPECT_EQ (chat (args).toString(), "stored") << juce::JSON::toString (args.isEmpty() ? juce::var() : args[0]);
    // The one count comes from storing "stored"; the seven reads after it add none.
    EXPECT_EQ (host.count, 1);
    EXPECT_EQ (tree.count, 1);
}

TEST_F (Chat, StoringTheSameTextTwiceChangesTheStateAndTellsTheHostOnce)
{
    const juce::String text = R"({"v":1,"messages":[{"role":"user","text":"Darker \"pad\" – ♭ <here> & there\n"}]})";
    EXPECT_EQ (set (text), juce::var (true));
    // An equal text is still answered with true, yet neither the tree nor the host hears of it.
    EXPECT_EQ (set (text), juce::var (true));
    EXPECT_EQ (get(), text);
    EXPECT_EQ (host.count, 1);
    EXPECT_TRUE (host.onlyState) << "the note says only that non-parameter state changed";
    EXPECT_EQ (tree.count, 1);

    EXPECT_EQ (set (text + " "), juce::var (true));
    EXPECT_EQ (host.count, 2) << "a change of one character counts";
}

TEST_F (Chat, StoringEmptyClearsAndAnAbsentTextIsEmpty)
{
    set ("a chat");
    EXPECT_EQ (set (""), juce::var (true));
    EXPECT_EQ (get(), "");
    // Clearing keeps the property with an empty value, unlike a fresh instance, which has no
    // property at all.
    EXPECT_TRUE (processor->parameters.state.hasProperty ("assistantChat"));
    EXPECT_EQ (host.count, 2);

    set ("again");
    auto* options = new juce::DynamicObject();
    options->setProperty ("action", "set");
    EXPECT_EQ (chat ({ juce::var (options) }), juce::var (true));
    EXPECT_EQ (get(), "");
    // Four changes in all: store, clear, store again, and the clear made by leaving out the text.
    EXPECT_EQ (host.count, 4);
}

TEST_F (Chat, ATextThatIsNoTextChangesNothing)
{
    set ("kept");
    juce::Array<juce::var> list { 1, 2 };
    // An object or an array is answered with true but leaves "kept" in place, while the number 42
    // further down is stored as its text.
    EXPECT_EQ (set (juce::var (new juce::DynamicObject())), juce::var (true));
    EXPECT_EQ (set (list), juce::var (true));
    EXPECT_EQ (get(), "kept");
    EXPECT_EQ (host.count, 1);
    EXPECT_EQ (set (42), juce::var (true));
    EXPECT_EQ (get(), "42");
}

TEST_F (Chat, TheHostSavingAndReopeningTheSetKeepsTheLastChat)
{
    // As long as the page lets a chat grow, with every kind of character.
    juce::MemoryOutputStream out;
    // Each piece has 84 characters, since the raw literal keeps its backslashes, so 20,000 of them
    // make 1,680,000.
    for (int i = 0; i < 20'000; ++i)
        out << R"({"role":"assistant","text":"Phrygian \"push\" <b>&amp;</b> on Pads — ♭II\r\n\ttab"},)";
    const auto text = out.toUTF8();
    ASSERT_GT (text.length(), 1'500'000);
    set ("an earlier chat");
    set (text);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    // A second instance has only the block to go by, so what it reads must have been saved there.
    auto reopened = std::make_unique<TessivaAudioProcessor>();
    reopened->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (readAssistantChat (*reopened), text);

    juce::var answer;
    // The handler is called directly to reach the reopened instance. The answer is read on the
    // next line, so it has to arrive before the call returns.
    native::handleChat ({}, [&answer] (const juce::var& v) { answer = v; }, *reopened);
    EXPECT_EQ (answer.toString(), text);

    // Saved as binary: as text, its quotes took the framework's reader
    // seconds to restore, one entity at a time.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasAttribute ("base64:assistantChat"));
    EXPECT_FALSE (xml->hasAttribute ("assistantChat"));
    EXPECT_TRUE (processor->parameters.state.getProperty ("assistantChat").isString()) << "saving leaves the live tree alone";
}

TEST_F (Chat, ASavedChatAsTextStillReadsAndOneThatIsNotUtf8IsDropped)
{
    set ("saved");
    juce::MemoryBlock block;
    processor->getStateInformation (block);
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    // Start from a real saved state without its chat, so that each case below carries the chat in
    // one form only.
    xml->removeAttribute ("base64:assistantChat");
    // A marker next to the chat: it must come back even where the chat itself is dropped.
    xml->setAttribute ("instanceName", "Keys");

    // The lengths leave out the terminating zero. The byte 0xff never occurs in UTF-8, so the
    // second case cannot be read as text.
    const struct { const char* attribute; juce::MemoryBlock bytes; const char* chat; } cases[] = {
        { "assistantChat", juce::MemoryBlock ("{\"v\":1}", 7), "{\"v\":1}" },
        { "base64:assistantChat", juce::MemoryBlock ("\xff\xfe{", 3), "" },
    };
    for (const auto& c : cases)
    {
        // Every case edits its own copy; otherwise the first case's attribute would still be there
        // in the second.
        auto saved = std::make_unique<juce::XmlElement> (*xml);
        // The framework marks a binary property with this prefix on the attribute name and writes
        // it in MemoryBlock's own encoding, which is not standard Base64.
        if (juce::String (c.attribute).startsWith ("base64:"))
            saved->setAttribute (c.attribute, c.bytes.toBase64Encoding());
        else
            saved->setAttribute (c.attribute, c.bytes.toString());
        juce::MemoryBlock savedBlock;
        juce::AudioProcessor::copyXmlToBinary (*saved, savedBlock);
        auto reopened = std::make_unique<TessivaAudioProcessor>();
        reopened->setStateInformation (savedBlock.getData(), (int) savedBlock.getSize());
        EXPECT_EQ (readAssistantChat (*reopened), c.chat) << c.attribute;
        EXPECT_EQ (reopened->parameters.state.getProperty ("instanceName").toString(), "Keys") << "the rest restores";
    }
}
} // namespace
