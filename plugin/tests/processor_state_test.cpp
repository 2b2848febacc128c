// What survives the host's project: saved state, the instance name, the
// reference choice and its resolution against the live instances.
#include "PeerRegistry.h"
#include "SharedLiveBridge.h"
#include "TessivaAudioProcessor.h"
#include "allocation_counter.h"
#include "message_pump.h"
#include "state/InstanceName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <thread>

namespace
{
using Processor = std::unique_ptr<TessivaAudioProcessor>;

// Instances are held by unique_ptr so that a test can end one early with reset(), which frees its
// registry slot and name for the next instance.
Processor makeProcessor() { return std::make_unique<TessivaAudioProcessor>(); }

// The name lives in two places: the property in the saved tree, read here, and the registry entry,
// read by registryNameOf. Tests check both because a rename or restore must leave them equal.
juce::String nameOf (const TessivaAudioProcessor& p)
{
    return p.parameters.state.getProperty ("instanceName").toString();
}

juce::String registryNameOf (const TessivaAudioProcessor& p)
{
    return PeerRegistry::getInstance().getInstanceName (p.registrySlot);
}

// Saves through the same call a host makes, so the tests see the binary form a project would hold.
juce::MemoryBlock stateOf (TessivaAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (TessivaAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

// Keyed by parameter ID, so values of two instances can be matched without relying on parameter
// order. Parameters that are not ranged are skipped, since they have no plain value to convert to.
std::map<juce::String, float> parameterValues (TessivaAudioProcessor& p)
{
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->convertFrom0to1 (ranged->getValue()); // plain, snapped to its steps
    return values;
}

// Moves every parameter away from its default.
void changeEveryParameter (TessivaAudioProcessor& p, float low = 0.23f, float high = 0.77f)
{
    // The target lies on the other side of the middle from the default: a default of 0.2 goes to
    // 0.77, one of 0.5 goes to 0.23. A two-step switch therefore flips too. This holds while low
    // stays below 0.5 and high is not below it.
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue() < 0.5f ? high : low);
}

// Everything a restore may change, to see that a bad one changed nothing.
struct Observed
{
    // The tree is kept as XML text, so one string comparison covers the parameter values and the
    // stored properties. The slot is copied out of its atomic, which makes this a plain snapshot
    // that later changes to the instance do not touch.
    juce::String tree, registryName, refPeer, refSnapshot;
    int refPeerSlot;

    explicit Observed (TessivaAudioProcessor& p)
        : tree (p.parameters.copyState().toXmlString()), registryName (registryNameOf (p)),
          refPeer (p.refPeer), refSnapshot (p.refSnapshot), refPeerSlot (p.refPeerSlot.load())
    {
    }

    bool operator== (const Observed& o) const
    {
        return tree == o.tree && registryName == o.registryName && refPeer == o.refPeer
               && refSnapshot == o.refSnapshot && refPeerSlot == o.refPeerSlot;
    }
};

// Lets a test edit a saved state as XML and still feed it in through the host's entry point.
juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// The framework's binary XML form of any text, as a host would store it.
juce::MemoryBlock binaryOfText (const std::string& text)
{
    // The layout is four magic bytes, the text length as a little-endian 32-bit number, then the
    // text and a terminating zero that the length leaves out. "<a/>" gives 4 + 4 + 5 = 13 bytes
    // with a length of 4. Building it by hand allows text that no XmlElement was made from.
    juce::MemoryBlock block ("VC2!", 4);
    const auto count = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
    block.append (&count, 4);
    block.append (text.data(), text.size() + 1);
    return block;
}

// The initialiser sets up the message manager that deferred work is posted to. As a fixture member
// it outlives the processors local to a test body, which must be gone before it shuts down.
struct State : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST (InstanceName, DefaultNames)
{
    // Outer white space is ignored and a blank name counts as default. Otherwise the text must be
    // the exact word, alone or followed by one space and digits alone: a second space, a missing
    // space, a letter after the digit or another case makes it a name of the user's own.
    const struct { const char* name; bool isDefault; } cases[] = {
        { "", true }, { "   ", true }, { "Tessiva", true }, { "  Tessiva\t", true }, { "Tessiva ", true },
        { "Tessiva 3", true }, { "Tessiva 123", true }, { " Tessiva 7 ", true },
        { "Tessiva x", false }, { "Tessiva 3 2", false }, { "Tessiva3", false }, { "tessiva 3", false },
        { "Tessiva  3", false }, { "Tessiva 3a", false }, { "Bass", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isDefaultInstanceName (c.name), c.isDefault) << "'" << c.name << "'";
}

TEST_F (State, RoundTripRestoresEveryParameterTheNameAndTheReference)
{
    auto source = makeProcessor();
    changeEveryParameter (*source);
    source->setInstanceName ("Bass line");
    source->setRefPeer ("Drums");
    const auto saved = parameterValues (*source);
    const auto block = stateOf (*source);
    source.reset(); // its name is free again

    auto restored = makeProcessor();
    const auto defaults = parameterValues (*restored);
    // Pins the size of the parameter set, so a parameter added or removed has to be noticed here.
    ASSERT_EQ (defaults.size(), 35u);
    restore (*restored, block);

    const auto values = parameterValues (*restored);
    for (const auto& [id, value] : saved)
    {
        // Guards against an empty proof: a value equal to its default would pass the next check
        // even if the restore did nothing.
        EXPECT_NE (value, defaults.at (id)) << id << " was never moved off its default";
        // The tolerance grows with the value, because the trip through the normalised range and
        // text loses relative precision: 1000 may be off by about 0.01, while a value of 0 still
        // gets 0.00001.
        EXPECT_NEAR (values.at (id), value, std::abs (value) * 1e-5f + 1e-5f) << id;
    }
    EXPECT_EQ (registryNameOf (*restored), "Bass line");
    EXPECT_EQ (nameOf (*restored), "Bass line");
    EXPECT_EQ (restored->refPeer, "Drums");
    EXPECT_EQ (restored->parameters.state.getProperty ("refPeer").toString(), "Drums");
    EXPECT_EQ (restored->refSnapshot, "");

    // Choosing a snapshot drops the peer, so the second round trip carries the other kind of
    // reference. The name is not checked this time, as the instance saved from is still alive and
    // holds it.
    restored->setRefSnapshot ("Mix v2");
    auto again = makeProcessor();
    restore (*again, stateOf (*restored));
    EXPECT_EQ (again->refSnapshot, "Mix v2");
    EXPECT_EQ (again->refPeer, "");
    EXPECT_EQ (again->parameters.state.getProperty ("refSnapshot").toString(), "Mix v2");
}

TEST_F (State, RestoredNameNeverTakesALiveInstancesName)
{
    auto first = makeProcessor();
    first->setInstanceName ("Bass line");
    auto second = makeProcessor();
    // Unlike in the round trip above, the instance that saved the state is still alive, as when a
    // user duplicates a track. The restored name gets a number, and the tree must hold the
    // numbered form so that the next save stores the name in use.
    restore (*second, stateOf (*first));
    EXPECT_EQ (registryNameOf (*second), "Bass line 2");
    EXPECT_EQ (nameOf (*second), "Bass line 2");
    EXPECT_EQ (registryNameOf (*first), "Bass line");
}

TEST_F (State, EmptySavedNameKeepsTheDefaultAndWritesIt)
{
    auto source = makeProcessor();
    auto xml = source->parameters.copyState().createXml();
    // Editing the XML is needed to get an empty name, since setInstanceName ignores blank ones.
    xml->setAttribute ("instanceName", "");
    source.reset();

    auto target = makeProcessor();
    const auto defaultName = registryNameOf (*target);
    ASSERT_TRUE (isDefaultInstanceName (defaultName));
    // Plants a wrong name in the tree alone. Without it the last check could pass because the
    // property was never touched, rather than because the restore wrote the default back.
    target->parameters.state.setProperty ("instanceName", "stale", nullptr);
    restore (*target, binaryOf (*xml));
    EXPECT_EQ (registryNameOf (*target), defaultName);
    EXPECT_EQ (nameOf (*target), defaultName);
}

TEST_F (State, NonFiniteStoredValuesRestoreTheDefault)
{
    auto source = makeProcessor();
    // Moves the finite values off their defaults too, so that below a restored value can be told
    // from one that was reset.
    changeEveryParameter (*source);
    auto xml = source->parameters.copyState().createXml();
    source.reset();
    const char* stored[] = { "nan", "inf", "-inf", "NaN" };
    int index = 0;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (index < 4)
            param->setAttribute ("value", stored[index++]);
    // Makes sure that all four texts were really placed.
    ASSERT_EQ (index, 4);

    auto target = makeProcessor();
    const auto defaults = parameterValues (*target);
    restore (*target, binaryOf (*xml));
    const auto values = parameterValues (*target);
    // The second pass walks the same XML in the same order, so the first four elements are again
    // those with the bad texts. The index is raised inside the condition, hence stored[index - 1]:
    // the first element sees index 1 and reports "nan".
    index = 0;
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
    {
        const auto id = param->getStringAttribute ("id");
        if (index++ >= 4)
            EXPECT_NE (values.at (id), defaults.at (id)) << id << ": a finite value is restored as it was";
        else
        {
            EXPECT_EQ (values.at (id), defaults.at (id)) << id << " stored as " << stored[index - 1];
            EXPECT_TRUE (std::isfinite (target->parameters.getRawParameterValue (id)->load())) << id;
        }
    }
    // And what is saved again holds finite values only.
    auto saved = target->parameters.copyState().createXml();
    for (auto* param : saved->getChildWithTagNameIterator ("PARAM"))
        EXPECT_TRUE (std::isfinite (param->getDoubleAttribute ("value"))) << param->getStringAttribute ("id");
}

TEST_F (State, AStateNestedTooDeepChangesNothing)
{
    // The framework's XML reader recurses once per element: 100,000 nested
    // elements would overflow the stack before it could fail.
    auto target = makeProcessor();
    target->setInstanceName ("Keep me");
    const Observed before (*target);
    const int depth = 100000;
    // The text is well formed and its root carries a usable name, so depth is the sole reason to
    // turn it down. Had it been applied, the name Deep would show up in the comparison.
    std::string utf8 = "<TessivaState instanceName=\"Deep\">";
    for (int i = 0; i < depth; ++i)
        utf8 += "<a>";
    for (int i = 0; i < depth; ++i)
        utf8 += "</a>";
    utf8 += "</TessivaState>";
    restore (*target, binaryOfText (utf8));
    EXPECT_TRUE (Observed (*target) == before);

    // Markup that only looks deep (in attributes, comments, character data) is no nesting.
    const std::string shallow = R"(<?xml version="1.0"?><TessivaState instanceName="Shallow" note="a &gt; b > c '<x>'">)"
                              "<!-- " + std::string (1000, '<') + " --><![CDATA[" + std::string (1000, '<')
                              + R"(]]><PARAM id="x" value="1"/></TessivaState>)";
    // Counting each '<' as a level would give more than 2,000 here, and the quoted attribute holds
    // a bare '>' and a tag-like '<x>'. The real depth is two, so the state must be applied, which
    // the new name proves.
    restore (*target, binaryOfText (shallow));
    EXPECT_EQ (registryNameOf (*target), "Shallow");
}

TEST_F (State, ARestoreOffTheMessageThreadHandsTheNameAndReferenceOver)
{
    auto source = makeProcessor();
    source->setInstanceName ("Restored");
    source->setRefSnapshot ("Mix v3");
    const auto block = stateOf (*source);
    // Frees the name Restored, so the target can take it without a number.
    source.reset();

    auto target = makeProcessor();
    const auto defaultName = registryNameOf (*target);
    std::thread host ([&] { restore (*target, block); });
    // Joining first means the restore has finished before the checks, and since the test itself
    // occupies the message thread, whatever was posted to it is still waiting.
    host.join();
    // The editor's tick reads these on the message thread: nothing changed under it.
    EXPECT_EQ (registryNameOf (*target), defaultName);
    EXPECT_EQ (target->refSnapshot, "");
    // Runs the posted work, which is the point where name and reference take effect.
    dispatchPendingMessages();
    EXPECT_EQ (registryNameOf (*target), "Restored");
    EXPECT_EQ (nameOf (*target), "Restored");
    EXPECT_EQ (target->refSnapshot, "Mix v3");

    // A processor gone before the message thread runs is left alone.
    auto gone = makeProcessor();
    std::thread other ([&] { restore (*gone, block); });
    other.join();
    gone.reset();
    dispatchPendingMessages();
    // The target still holds Restored, so a late restore for the destroyed instance would have
    // registered as Restored 2. A slot of -1 means that no such peer exists.
    EXPECT_EQ (PeerRegistry::getInstance().findPeer ("Restored 2").slot, -1);
}

TEST_F (State, RootTagIsComparedIgnoringCase)
{
    auto source = makeProcessor();
    source->setInstanceName ("Lower case");
    auto xml = source->parameters.copyState().createXml();
    source.reset();
    // Changes the root tag alone, so the name can arrive only if the tag is matched without regard
    // to case.
    xml->setTagName ("tessivastate");

    auto target = makeProcessor();
    restore (*target, binaryOf (*xml));
    EXPECT_EQ (registryNameOf (*target), "Lower case");
}

TEST_F (State, BadStatesChangeNothing)
{
    auto target = makeProcessor();
    changeEveryParameter (*target);
    target->setInstanceName ("Keep me");
    target->setRefPeer ("Keep ref");

    auto other = makeProcessor();
    // These values differ from the target's 0.23 and 0.77, so a state applied in part would show
    // in the comparison as well as a complete one.
    changeEveryParameter (*other, 0.4f, 0.6f);
    other->setInstanceName ("Other");
    other->setRefSnapshot ("Other snapshot");
    const auto good = stateOf (*other);

    // A well-formed state with real content under a foreign root: the tag is the one thing wrong
    // with it.
    auto wrongRoot = other->parameters.copyState().createXml();
    wrongRoot->setTagName ("OtherState");

    std::vector<juce::MemoryBlock> bad { binaryOf (*wrongRoot) };
    // Every cut of a good state: the last byte alone is its terminating zero.
    for (size_t size = 0; size + 1 < good.getSize(); ++size)
        bad.emplace_back (good.getData(), size);
    // The fixed seed gives the same noise on each run, so the index in a failure message leads
    // back to the same block.
    std::mt19937 random (1234);
    for (int i = 0; i < 300; ++i)
    {
        juce::MemoryBlock noise ((size_t) (random() % 2048));
        for (size_t b = 0; b < noise.getSize(); ++b)
            noise[b] = (char) random();
        // Half of them behind a valid header, some announcing more than they hold.
        if (i % 2 == 0 && noise.getSize() > 8)
        {
            std::memcpy (noise.getData(), good.getData(), 4);
            // With 108 bytes of noise, every second headed block announces the true 100 bytes of
            // text and the others 216, twice the whole block. The length is then written low byte
            // first, as the header stores it.
            const auto announced = (juce::uint32) (i % 4 == 0 ? noise.getSize() - 8 : noise.getSize() * 2);
            for (int b = 0; b < 4; ++b)
                noise[(size_t) (4 + b)] = (char) ((announced >> (8 * b)) & 0xff);
        }
        bad.push_back (noise);
    }

    const Observed before (*target);
    size_t index = 0;
    for (const auto& block : bad)
    {
        restore (*target, block);
        // Stops at the first failure, because a changed instance would make the remaining
        // comparisons fail too and hide which state did it.
        ASSERT_TRUE (Observed (*target) == before) << "bad state " << index << " of " << bad.size()
                                                  << " (" << block.getSize() << " bytes) changed the instance";
        ++index;
    }
    // A null pointer with a positive size and a valid pointer with a negative size are both
    // refused before the data is looked at as a state.
    target->setStateInformation (nullptr, 100);
    target->setStateInformation (good.getData(), -1);
    EXPECT_TRUE (Observed (*target) == before);

    // The control for all of the above: the uncut state is accepted, so the rejections come from
    // the damage. The name is numbered because the instance it was saved from is still alive.
    restore (*target, good);
    EXPECT_EQ (registryNameOf (*target), "Other 2") << "the good state itself applies";
}

TEST_F (State, ReferenceChoicesExcludeEachOther)
{
    auto p = makeProcessor();
    // No instance called Drums exists. The choice is kept as a trimmed name all the same, for a
    // peer that may appear later.
    p->setRefPeer ("  Drums ");
    EXPECT_EQ (p->refPeer, "Drums");
    EXPECT_EQ (p->parameters.state.getProperty ("refPeer").toString(), "Drums");

    p->setRefSnapshot ("");
    EXPECT_EQ (p->refPeer, "Drums") << "an empty snapshot choice leaves the peer";

    // A real snapshot choice clears the peer in the member, the resolved slot and the saved
    // property. A property left behind would bring the peer back on the next load.
    p->setRefSnapshot (" Mix v2 ");
    EXPECT_EQ (p->refSnapshot, "Mix v2");
    EXPECT_EQ (p->refPeer, "");
    EXPECT_EQ (p->refPeerSlot.load(), -1);
    EXPECT_EQ (p->parameters.state.getProperty ("refPeer").toString(), "");

    p->setRefPeer ("Drums");
    EXPECT_EQ (p->refSnapshot, "");
    EXPECT_EQ (p->parameters.state.getProperty ("refSnapshot").toString(), "");
}

TEST_F (State, ReferencePeerResolvesAtOnceAndFollowsDepartures)
{
    auto self = makeProcessor();
    auto peer = makeProcessor();
    peer->setInstanceName ("Drum bus");

    self->setRefPeer ("Drum bus");
    // Setting the name resolves it at once to a slot and an ID. The ID is needed beside the slot
    // because slots are reused, so a number alone does not tell which instance is meant.
    EXPECT_EQ (self->refPeerSlot.load(), peer->registrySlot);
    EXPECT_EQ (self->refPeerId.load(), PeerRegistry::getInstance().getPeerInfo (peer->registrySlot).id);

    // The name does match a live instance here, but the search has to leave out the one asking.
    self->setRefPeer (registryNameOf (*self));
    EXPECT_EQ (self->refPeerSlot.load(), -1) << "an instance is never its own reference";

    self->setRefPeer ("Drum bus");
    peer.reset();
    // Called by hand in place of the periodic refresh. Nothing updates the slot when the peer is
    // destroyed, so until this call it still holds the old number.
    self->resolveRefPeer();
    EXPECT_EQ (self->refPeerSlot.load(), -1) << "the departed peer is dropped at the next refresh";
    EXPECT_EQ (self->refPeer, "Drum bus") << "the choice stays";

    auto back = makeProcessor();
    back->setInstanceName ("Drum bus");
    self->resolveRefPeer();
    EXPECT_EQ (self->refPeerSlot.load(), back->registrySlot) << "a peer that comes back is found again";
}

TEST_F (State, PeerSlotTakenByANewInstanceGivesNoReferenceAudio)
{
    auto self = makeProcessor();
    auto peer = makeProcessor();
    for (auto* p : { self.get(), peer.get() })
    {
        // With the side-chain bus off, the peer is the one possible source of reference audio, and
        // the two-channel buffer below matches the bus layout.
        p->disableNonMainBuses();
        p->setRateAndBufferSizeDetails (48000.0, 512);
        p->prepareToPlay (48000.0, 512);
    }
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    // The buffer is shared and processed in place, so it is filled again before each call with a
    // ramp from 0 to 0.49 that repeats every 50 samples.
    auto process = [&] (TessivaAudioProcessor& p)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                block.setSample (ch, i, 0.01f * (float) (i % 50));
        p.processBlock (block, midi);
    };

    self->setRefPeer (registryNameOf (*peer));
    // The peer runs first: its 512 frames must be there before the other instance looks for a full
    // block of them.
    process (*peer);
    process (*self);
    EXPECT_EQ (self->referenceSource.load(), kReferencePeer);

    const int heldSlot = peer->registrySlot;
    peer.reset();
    auto newcomer = makeProcessor();
    // The case under test exists only if the newcomer lands in the freed slot, hence an assertion
    // that ends the test otherwise.
    ASSERT_EQ (newcomer->registrySlot, heldSlot);
    newcomer->setRateAndBufferSizeDetails (48000.0, 512);
    newcomer->prepareToPlay (48000.0, 512);
    // Two blocks make sure that the slot has enough audio, so that a lack of frames cannot be why
    // the reference is refused.
    process (*newcomer);
    process (*newcomer);

    // The stale slot is still held and now leads to live audio. Refusing it must therefore rest on
    // who owns the slot, not on whether the slot is in use.
    ASSERT_EQ (self->refPeerSlot.load(), heldSlot) << "not resolved again yet";
    process (*self);
    EXPECT_EQ (self->referenceSource.load(), kReferenceNone) << "the newcomer's audio is not the chosen reference";
}

TEST_F (State, PeerReferenceTakesPrecedenceOverTheSideChain)
{
    auto self = makeProcessor();
    auto peer = makeProcessor();
    for (auto* p : { self.get(), peer.get() })
    {
        p->setRateAndBufferSizeDetails (48000.0, 512);
        p->prepareToPlay (48000.0, 512);
    }
    juce::MidiBuffer midi;
    // Channels 0 and 1 are the main pair, 2 and 3 the side-chain. The peer's block is half as
    // long, so it takes two of them to cover one block of the other instance.
    juce::AudioBuffer<float> peerBlock (4, 256), selfBlock (4, 512);
    peerBlock.clear();
    selfBlock.clear();
    for (int i = 0; i < 256; ++i)
        peerBlock.setSample (0, i, 0.5f);
    selfBlock.setSample (2, 10, 0.25f); // the side-chain

    self->setRefPeer (registryNameOf (*peer));
    peer->processBlock (peerBlock, midi);
    self->processBlock (selfBlock, midi);
    EXPECT_EQ (self->referenceSource.load(), kReferenceSideChain) << "the peer has fewer frames than the block";

    // Brings the peer to 512 frames, exactly one block, and the source switches from the
    // side-chain to the peer.
    peer->processBlock (peerBlock, midi);
    size_t allocations = 0;
    {
        AllocationCounter counter;
        self->processBlock (selfBlock, midi);
        // The count is taken before the scope ends and checked outside it, so that allocations
        // made by the test framework are not counted.
        allocations = counter.count();
    }
    EXPECT_EQ (self->referenceSource.load(), kReferencePeer);
    EXPECT_EQ (allocations, 0u) << "the peer read allocates nothing";
}

TEST_F (State, TrackNameReplacesOnlyADefaultName)
{
    auto p = makeProcessor();
    ASSERT_TRUE (isDefaultInstanceName (registryNameOf (*p)));

    // A blank track name is dropped and does not replace the default.
    p->updateTrackProperties ({ "   ", {} });
    dispatchPendingMessages();
    EXPECT_TRUE (isDefaultInstanceName (registryNameOf (*p)));

    p->updateTrackProperties ({ "  Lead vox ", {} });
    EXPECT_TRUE (isDefaultInstanceName (registryNameOf (*p))) << "the name changes on the message thread";
    dispatchPendingMessages();
    EXPECT_EQ (registryNameOf (*p), "Lead vox");
    EXPECT_EQ (nameOf (*p), "Lead vox");

    p->setInstanceName ("My synth");
    p->updateTrackProperties ({ "Pad", {} });
    dispatchPendingMessages();
    EXPECT_EQ (registryNameOf (*p), "My synth") << "a name the user gave stays";

    auto gone = makeProcessor();
    // The rename is still pending when its instance is destroyed. When it runs it must neither
    // touch the dead object nor leave the name in the registry.
    gone->updateTrackProperties ({ "Orphan", {} });
    gone.reset();
    dispatchPendingMessages();
    EXPECT_EQ (PeerRegistry::getInstance().findPeer ("Orphan").slot, -1);
}

TEST_F (State, NameChangesThatChangeNothing)
{
    auto p = makeProcessor();
    p->setInstanceName ("Keys");
    // The generation is what tells others that the registry changed, so a rename without effect
    // must not raise it. Setting an instance's own name again must also not count as a clash,
    // which would turn Keys into Keys 2.
    const int generation = PeerRegistry::getInstance().getGeneration();
    for (const char* name : { "", "   ", "Keys", " Keys " })
        p->setInstanceName (name);
    EXPECT_EQ (registryNameOf (*p), "Keys");
    EXPECT_EQ (nameOf (*p), "Keys");
    EXPECT_EQ (PeerRegistry::getInstance().getGeneration(), generation);
}

TEST_F (State, InstanceWithoutASlotKeepsNoName)
{
    auto& registry = PeerRegistry::getInstance();
    std::vector<int> fillers;
    // Takes slots until registration returns a negative number, which means the registry is full.
    // Each slot is remembered so that it can be given back at the end.
    for (int slot; (slot = registry.registerInstance (nullptr, "filler")) >= 0;)
        fillers.push_back (slot);

    {
        auto p = makeProcessor();
        EXPECT_EQ (p->registrySlot, -1);
        EXPECT_EQ (nameOf (*p), "");
        p->setInstanceName ("Nobody");
        EXPECT_EQ (nameOf (*p), "");

        // The restore path must follow the same rule as setInstanceName: with no slot there is no
        // registered name, and the tree must not claim one.
        auto xml = p->parameters.copyState().createXml();
        xml->setAttribute ("instanceName", "Saved name");
        restore (*p, binaryOf (*xml));
        EXPECT_EQ (nameOf (*p), "");
    }

    // The lock is held by this caller around the unregistering. The registry is shared by the
    // whole process, so slots left taken would starve the tests that run later. The processor's
    // own scope has ended by now, before the lock is taken.
    std::lock_guard<std::mutex> guard (registry.getLock());
    for (int slot : fillers)
        registry.unregisterInstance (slot);
}

TEST_F (State, SharedLiveBridgeLivesAsLongAsItsHolders)
{
    auto first = makeProcessor();
    auto second = makeProcessor();
    ASSERT_NE (first->liveBridge, nullptr);
    EXPECT_EQ (first->liveBridge, second->liveBridge);
    // The pointer returned here is a temporary and lets go at the end of the statement, so it does
    // not keep the bridge alive for the checks below.
    EXPECT_EQ (getSharedLiveBridge(), first->liveBridge);

    // A weak pointer watches the bridge without being one of its holders; a shared one would keep
    // it alive and defeat the last check.
    const std::weak_ptr<LiveBridge> bridge = first->liveBridge;
    first.reset();
    EXPECT_FALSE (bridge.expired());
    second.reset();
    EXPECT_TRUE (bridge.expired()) << "the last holder gone, the bridge is gone";

    // After the old bridge is gone a new instance must get a new one, not an empty pointer from
    // the expired one.
    auto fresh = makeProcessor();
    EXPECT_NE (fresh->liveBridge, nullptr);
}
} // namespace
