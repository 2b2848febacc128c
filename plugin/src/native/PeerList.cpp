/*
 * Turns the registry's instances into the list the page gets. refreshPeers rebuilds the cached
 * list only when the registry's generation has moved; getPeersVar just wraps that cache, so a
 * caller that wants current peers must refresh first.
 */
#include "PeerList.h"

#include "PeerRegistry.h"
#include "TessivaAudioProcessor.h"

namespace native
{
namespace
{
// The colour an instance without a registry slot shows for itself.
constexpr juce::uint32 noSlotColour = 0xff808080;
} // namespace

juce::String colourText (juce::uint32 argb)
{
    // The mask drops alpha and the padding keeps six digits: 0xff00000a gives #00000A.
    return juce::String::formatted ("#%06X", (unsigned int) (argb & 0xffffffu));
}

void refreshPeers (TessivaAudioProcessor& processor, PeerCache& peers)
{
    auto& registry = PeerRegistry::getInstance();
    // Read before the list is built, so a generation that moves meanwhile still differs at the
    // next call and causes a rebuild.
    const int generation = registry.getGeneration();
    if (generation == peers.peerGenerationSeen)
        return;
    peers.peerGenerationSeen = generation;
    processor.resolveRefPeer();

    juce::Array<juce::var> list;
    {
        std::lock_guard<std::mutex> guard (registry.getLock());
        for (const auto& peer : registry.listPeers (processor.registrySlot))
        {
            auto entry = std::make_unique<juce::DynamicObject>();
            entry->setProperty ("id", peer.id);
            entry->setProperty ("name", peer.name);
            entry->setProperty ("colour", colourText (peer.colour));
            list.add (juce::var (entry.release()));
        }
    }
    peers.cachedPeers = list;
}

juce::var getPeersVar (const TessivaAudioProcessor& processor, const PeerCache& peers, bool withSelf)
{
    auto result = std::make_unique<juce::DynamicObject>();
    // A cache that holds no array goes out as an empty list.
    result->setProperty ("peers", peers.cachedPeers.isArray() ? peers.cachedPeers : juce::var (juce::Array<juce::var>()));
    result->setProperty ("refPeer", processor.refPeer);
    if (withSelf)
    {
        const auto info = PeerRegistry::getInstance().getPeerInfo (processor.registrySlot);
        auto self = std::make_unique<juce::DynamicObject>();
        // A negative slot means no registry entry: self then has id 0, an empty name and #808080.
        self->setProperty ("id", info.slot >= 0 ? info.id : 0);
        self->setProperty ("name", info.slot >= 0 ? info.name : juce::String());
        self->setProperty ("colour", colourText (info.slot >= 0 ? info.colour : noSlotColour));
        result->setProperty ("self", juce::var (self.release()));
    }
    return juce::var (result.release());
}
} // namespace native
