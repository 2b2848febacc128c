// The process-wide meeting point of the instances in one host process: a slot
// per instance with a unique name, an id, a colour and two rings into which its
// audio thread publishes its processed output. Registration, naming and
// listing take the lock; the audio exchange takes none.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

struct DspEngine;

struct PeerSlot
{
    std::atomic<bool> active { false };
    std::atomic<int> id { 0 };                 // read by audio threads to tell owners apart
    std::atomic<int64_t> framesWritten { 0 };  // frames published since registration
    std::atomic<int64_t> positionTag { -1 };   // host position just after the last block, -1 none
    std::vector<std::atomic<float>> ringL, ringR; // sized at the first registration, never freed
    DspEngine* owner = nullptr;                // valid while active; read under the lock only
    juce::String name;
    juce::uint32 colour = 0;
};

// One entry of a peer list; the owner is valid while the registry's lock is held.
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
    static constexpr int kRingFrames = 65536;
    static constexpr int kMaxReadFrames = 32768;
    // A reader's window never ends more than this far behind the newest frame,
    // which keeps 16384 frames between it and what the writer publishes next.
    static constexpr int kMaxLagFrames = 49152;
    static constexpr int kMaxLeadFrames = 32767;

    // The process's registry; tests may make their own.
    static PeerRegistry& getInstance();
    PeerRegistry() = default;

    // Slot 0..23, or -1 when every slot is taken. Takes the lock.
    int registerInstance (DspEngine* owner, const juce::String& name);
    // Takes the lock; an empty name or the current one changes nothing.
    void setInstanceName (int slot, const juce::String& name);
    // A copy taken under the lock; empty for a slot outside 0..23.
    juce::String getInstanceName (int slot);
    // The caller holds the lock.
    void unregisterInstance (int slot);

    // Every active slot but the excluded one, ascending by id. The caller holds
    // the lock while calling it and while using the owners.
    juce::Array<PeerInfo> listPeers (int excludedSlot) const;
    // The active slot's entry, or slot -1 when it is not active. Takes the lock.
    PeerInfo getPeerInfo (int slot);
    // The first active slot, in slot order, named exactly so; slot -1 when none. Takes the lock.
    PeerInfo findPeer (const juce::String& name);

    // Publishes the first min(n, 65536) frames; only the slot's own audio thread calls it.
    void writeAudio (int slot, const float* left, const float* right, int n, int64_t hostPos);
    // Copies n frames of a peer's output, aligned to the reader's host position.
    // Fails unless the slot still belongs to the instance with expectedId, so a
    // reference held across a departure never yields another instance's audio.
    bool readAudio (int slot, int expectedId, float* left, float* right, int n, int64_t hostPos) const;

    std::mutex& getLock() { return lock; }
    // Raised on every registration, name change and departure; read without the lock.
    int getGeneration() const { return generation.load (std::memory_order_acquire); }

private:
    juce::String uniqueName (const juce::String& base, int slot) const;
    static PeerInfo infoOf (int index, const PeerSlot& slot);

    std::mutex lock;
    std::array<PeerSlot, kSlots> slots;
    std::atomic<int> generation { 0 };
    int nextId = 1;

    JUCE_DECLARE_NON_COPYABLE (PeerRegistry)
};

// The 12 instance colours (ARGB); id i takes entry (i - 1) modulo 12.
extern const std::array<juce::uint32, 12> peerColours;
