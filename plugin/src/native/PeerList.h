// The page form of the other instances, shared by the peer and name handlers
// and the spectrum event.
#pragma once

#include "EditorSettings.h"

#include <juce_core/juce_core.h>

class TessivaAudioProcessor;

namespace native
{
// "#" and six upper-case hexadecimal digits of the colour's red, green and blue.
juce::String colourText (juce::uint32 argb);

// Rebuilds cachedPeers (every other instance, ascending by id) and resolves the
// processor's reference peer again, when the registry changed since the last build.
void refreshPeers (TessivaAudioProcessor& processor, PeerCache& peers);

// {peers, refPeer} and, when withSelf, self {id, name, colour} of this instance.
juce::var getPeersVar (const TessivaAudioProcessor& processor, const PeerCache& peers, bool withSelf);
} // namespace native
