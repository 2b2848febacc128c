#include "PeerRegistry.h"

PeerRegistry& PeerRegistry::getInstance()
{
    static PeerRegistry registry;
    return registry;
}

juce::String PeerRegistry::uniqueName (const juce::String& base, int slot) const
{
    auto taken = [this, slot] (const juce::String& candidate)
    {
        for (int i = 0; i < kSlots; ++i)
            if (i != slot && slots[(size_t) i].active.load() && slots[(size_t) i].name == candidate)
                return true;
        return false;
    };

    juce::String candidate = base;
    for (int suffix = 2; taken (candidate); ++suffix)
        candidate = base + " " + juce::String (suffix);
    return candidate;
}

int PeerRegistry::registerInstance (DspEngine* owner, const juce::String& name)
{
    std::lock_guard<std::mutex> guard (lock);
    for (int i = 0; i < kSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        if (slot.active.load())
            continue;
        slot.id = nextId++;
        slot.owner = owner;
        const auto trimmed = name.trim();
        slot.name = uniqueName (trimmed.isNotEmpty() ? trimmed : "Tessiva " + juce::String (slot.id), i);
        slot.active.store (true, std::memory_order_release);
        generation.fetch_add (1);
        return i;
    }
    return -1;
}

void PeerRegistry::setInstanceName (int slot, const juce::String& name)
{
    if (slot < 0 || slot >= kSlots)
        return;
    std::lock_guard<std::mutex> guard (lock);
    const auto trimmed = name.trim();
    auto& s = slots[(size_t) slot];
    if (trimmed.isEmpty() || trimmed == s.name)
        return;
    s.name = uniqueName (trimmed, slot);
    generation.fetch_add (1);
}

juce::String PeerRegistry::getInstanceName (int slot)
{
    if (slot < 0 || slot >= kSlots)
        return {};
    std::lock_guard<std::mutex> guard (lock);
    return slots[(size_t) slot].name;
}

void PeerRegistry::unregisterInstance (int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    auto& s = slots[(size_t) slot];
    s.active.store (false, std::memory_order_release);
    s.owner = nullptr;
    s.name = {};
    generation.fetch_add (1);
}

juce::Array<PeerInfo> PeerRegistry::listPeers (int excludedSlot) const
{
    juce::Array<PeerInfo> peers;
    for (int i = 0; i < kSlots; ++i)
    {
        const auto& s = slots[(size_t) i];
        if (i != excludedSlot && s.active.load())
            peers.add ({ i, s.id, s.name, s.colour, s.owner });
    }
    std::sort (peers.begin(), peers.end(), [] (const PeerInfo& a, const PeerInfo& b) { return a.id < b.id; });
    return peers;
}

// The audio exchange arrives with the peer rings; until then nothing is published.
void PeerRegistry::writeAudio (int, const float*, const float*, int, int64_t) {}

bool PeerRegistry::readAudio (int, float*, float*, int, int64_t) { return false; }
