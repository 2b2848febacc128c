// What of an instance survives closing and reopening the host's project: the
// parameter tree saved as binary XML, with the instance name, the reference
// choice and the Assistant's chat as root properties.
#include "ChatStore.h"
#include "InstanceName.h"
#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"

#include "JsonInput.h"

#include <cmath>
#include <string_view>

namespace
{
const juce::Identifier instanceNameKey ("instanceName");
const juce::Identifier refPeerKey ("refPeer");
const juce::Identifier refSnapshotKey ("refSnapshot");

// A stored value of "nan" or "inf" would reach the parameter as it stands and
// be saved again: such a value restores the parameter's default.
void restoreDefaultsOfNonFiniteValues (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& tree)
{
    static const juce::Identifier idKey ("id"), valueKey ("value");
    for (auto child : tree)
    {
        if (! child.hasProperty (valueKey) || std::isfinite ((double) child.getProperty (valueKey)))
            continue;
        if (auto* parameter = parameters.getParameter (child.getProperty (idKey).toString()))
            child.setProperty (valueKey, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
        else
            child.removeProperty (valueKey, nullptr);
    }
}

// The framework's XML reader recurses once per element, so a stored state
// nested a hundred thousand elements deep would overflow the stack: element
// nesting is counted first, without recursion, and held to the bound of all
// outside text. Comments, character data, declarations and quoted attribute
// values hold no elements.
bool xmlNestsTooDeep (std::string_view text)
{
    int depth = 0;
    for (size_t i = text.find ('<'); i != std::string_view::npos; i = text.find ('<', i + 1))
    {
        const auto rest = text.substr (i);
        size_t end;
        if (rest.rfind ("<!--", 0) == 0)
            end = text.find ("-->", i);
        else if (rest.rfind ("<![CDATA[", 0) == 0)
            end = text.find ("]]>", i);
        else if (rest.rfind ("</", 0) == 0)
        {
            --depth;
            end = text.find ('>', i);
        }
        else if (rest.rfind ("<?", 0) == 0 || rest.rfind ("<!", 0) == 0)
            end = text.find ('>', i);
        else
        {
            if (++depth > jsonInput::maxDepth)
                return true;
            char quote = 0;
            for (end = i + 1; end < text.size(); ++end)
            {
                const char c = text[end];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end < text.size() && text[end - 1] == '/')
                --depth; // an empty element
        }
        if (end == std::string_view::npos || end >= text.size())
            return false;
        i = end;
    }
    return false;
}
} // namespace

void TessivaAudioProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto state = parameters.copyState();
    encodeChatForSaving (state);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destination);
}

void TessivaAudioProcessor::setStateInformation (const void* data, int size)
{
    if (data == nullptr || size <= 8)
        return;
    // The framework's reader parses whatever text a cut-off block still holds,
    // and its parser takes a root whose opening tag was cut short, which would
    // clear the reference and rename the instance: a short block is refused whole.
    const auto announced = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if ((juce::int64) size - 8 < (juce::int64) announced)
        return;
    if (xmlNestsTooDeep ({ static_cast<const char*> (data) + 8, (size_t) juce::jmin ((juce::int64) announced, (juce::int64) size - 8) }))
        return;
    const auto xml = getXmlFromBinary (data, size);
    if (xml == nullptr || ! xml->hasTagName (parameters.state.getType().toString()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    restoreDefaultsOfNonFiniteValues (parameters, tree);
    decodeChatAfterRestoring (tree);
    parameters.replaceState (tree);

    // The name and the reference are the message thread's (the editor's tick
    // reads them); a host that restores on another thread hands them over.
    const auto restoredName = parameters.state.getProperty (instanceNameKey).toString();
    const auto restoredPeer = parameters.state.getProperty (refPeerKey).toString();
    const auto restoredSnapshot = parameters.state.getProperty (refSnapshotKey).toString();
    auto applyNameAndReference = [self = juce::WeakReference<TessivaAudioProcessor> (this), restoredName, restoredPeer,
                                  restoredSnapshot]
    {
        auto* processor = self.get();
        if (processor == nullptr)
            return;
        // The saved name wins over the default one, never over another live
        // instance's: the registry suffixes a clash.
        if (restoredName.isNotEmpty())
            processor->setInstanceName (restoredName);
        else
            processor->parameters.state.setProperty (instanceNameKey,
                                                     PeerRegistry::getInstance().getInstanceName (processor->registrySlot), nullptr);
        processor->setRefPeer (restoredPeer);
        processor->setRefSnapshot (restoredSnapshot);
    };
    // Without a message manager there is no message thread to race with.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr || juce::MessageManager::existsAndIsCurrentThread())
        applyNameAndReference();
    else
        juce::MessageManager::callAsync (std::move (applyNameAndReference));
}

void TessivaAudioProcessor::setInstanceName (const juce::String& name)
{
    auto& registry = PeerRegistry::getInstance();
    registry.setInstanceName (registrySlot, name);
    parameters.state.setProperty (instanceNameKey, registry.getInstanceName (registrySlot), nullptr);
}

void TessivaAudioProcessor::updateTrackProperties (const TrackProperties& properties)
{
    const auto trackName = properties.name.trim();
    if (trackName.isEmpty())
        return;

    // A name the user gave stays; a default name follows the host's track.
    juce::MessageManager::callAsync ([self = juce::WeakReference<TessivaAudioProcessor> (this), trackName]
    {
        auto* processor = self.get();
        if (processor == nullptr)
            return;
        if (isDefaultInstanceName (PeerRegistry::getInstance().getInstanceName (processor->registrySlot)))
            processor->setInstanceName (trackName);
    });
}

void TessivaAudioProcessor::setRefPeer (const juce::String& name)
{
    refPeer = name.trim();
    parameters.state.setProperty (refPeerKey, refPeer, nullptr);
    if (refPeer.isNotEmpty() && refSnapshot.isNotEmpty())
    {
        refSnapshot = {};
        parameters.state.setProperty (refSnapshotKey, refSnapshot, nullptr);
    }
    registryGenerationSeen = 0;
    resolveRefPeer();
}

void TessivaAudioProcessor::setRefSnapshot (const juce::String& name)
{
    refSnapshot = name.trim();
    parameters.state.setProperty (refSnapshotKey, refSnapshot, nullptr);
    if (refSnapshot.isNotEmpty() && refPeer.isNotEmpty())
        setRefPeer ({});
}

void TessivaAudioProcessor::resolveRefPeer()
{
    auto& registry = PeerRegistry::getInstance();
    const int generation = registry.getGeneration();
    if (generation == registryGenerationSeen)
        return;
    registryGenerationSeen = generation;

    const auto found = refPeer.isEmpty() ? PeerInfo {} : registry.findPeer (refPeer);
    if (found.slot < 0 || found.slot == registrySlot)
    {
        refPeerSlot.store (-1, std::memory_order_relaxed);
        refPeerId.store (0, std::memory_order_relaxed);
        return;
    }
    refPeerId.store (found.id, std::memory_order_relaxed);
    refPeerSlot.store (found.slot, std::memory_order_relaxed);
}
