// The process-wide meeting point of the instances in one host process: a slot
// per instance with a unique name, an id, a colour and its published audio.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

struct DspEngine;

struct PeerSlot
{
    std::atomic<bool> active { false };
    int id = 0;
    juce::String name;
    juce::uint32 colour = 0;
    DspEngine* owner = nullptr;
};

struct PeerInfo
{
    int slot = -1;
    int id = 0;
    juce::String name;
    juce::uint32 colour = 0;
    DspEngine* owner = nullptr;
};

class PeerRegistry
{
public:
    static constexpr int kSlots = 24;

    static PeerRegistry& getInstance();

    // Slot 0..23, or -1 when every slot is taken.
    int registerInstance (DspEngine* owner, const juce::String& name);
    void setInstanceName (int slot, const juce::String& name);
    juce::String getInstanceName (int slot);
    void unregisterInstance (int slot); // caller holds the lock

    // Every active slot but the excluded one, ascending by id; the caller holds the lock.
    juce::Array<PeerInfo> listPeers (int excludedSlot) const;

    // Lock-free audio exchange, called on audio threads.
    void writeAudio (int slot, const float* left, const float* right, int n, int64_t hostPos);
    bool readAudio (int slot, float* left, float* right, int n, int64_t hostPos);

    std::mutex& getLock() { return lock; }
    int getGeneration() const { return generation.load (std::memory_order_acquire); }

private:
    PeerRegistry() = default;

    juce::String uniqueName (const juce::String& base, int slot) const;

    std::mutex lock;
    std::array<PeerSlot, kSlots> slots;
    std::atomic<int> generation { 0 };
    int nextId = 1;
};
