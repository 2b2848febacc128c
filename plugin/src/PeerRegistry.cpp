/*
 * Keeps the slot table through which instances in one process find each other and exchange audio.
 * An instance registers and receives a slot, its audio thread writes processed blocks into that
 * slot's rings, and other instances read them back aligned to host time. Names, colours and owners
 * are guarded by the mutex. The audio path relies on atomics instead: a writer publishes samples
 * before the frame count, and a reader checks the slot's id before and after copying.
 */
#include "PeerRegistry.h"

#include <algorithm>

const std::array<juce::uint32, 12> peerColours {
    0xffFF9A3C, 0xff4FD1C5, 0xffD247BF, 0xff7C9BFF, 0xff5AD36B, 0xffF2D24F,
    0xffFF5C5C, 0xffC9A54A, 0xff9BE7FF, 0xffB98CFF, 0xff8CE99A, 0xffFFB3C1,
};

namespace
{
// Wraps a frame number into the ring without a division: frame 65536 & 65535 is index 0. This
// works for powers of two alone, hence the assertion.
constexpr size_t ringMask = (size_t) PeerRegistry::kRingFrames - 1;
static_assert ((PeerRegistry::kRingFrames & (PeerRegistry::kRingFrames - 1)) == 0, "ring length is a power of two");
} // namespace

PeerRegistry& PeerRegistry::getInstance()
{
    static PeerRegistry registry;
    return registry;
}

// The caller holds the lock. With "Bass" and "Bass 2" taken by others, "Bass" becomes "Bass 3".
// The slot's own name is skipped, so an instance never collides with itself, and the search ends
// because at most 23 other names exist.
juce::String PeerRegistry::uniqueName (const juce::String& base, int slot) const
{
    auto taken = [this, slot] (const juce::String& candidate)
    {
        for (int i = 0; i < kSlots; ++i)
            if (i != slot && slots[(size_t) i].active.load (std::memory_order_relaxed)
                && slots[(size_t) i].name == candidate)
                return true;
        return false;
    };

    // The suffix always goes on the base, never on an earlier candidate.
    juce::String candidate = base;
    for (int suffix = 2; taken (candidate); ++suffix)
        candidate = base + " " + juce::String (suffix);
    return candidate;
}

// Copies the name but just the pointer to the owner, so the caller holds the lock.
PeerInfo PeerRegistry::infoOf (int index, const PeerSlot& slot)
{
    return { index, slot.id.load (std::memory_order_relaxed), slot.name, slot.colour, slot.owner };
}

int PeerRegistry::registerInstance (DspEngine* owner, const juce::String& name)
{
    std::lock_guard<std::mutex> guard (lock);
    for (int i = 0; i < kSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        if (slot.active.load (std::memory_order_relaxed))
            continue;

        // Rings are made once, here on the message thread, and kept with their
        // old contents when the slot is taken again.
        if (slot.ringL.empty())
        {
            // Atomics can be neither copied nor moved, so each ring is built at full length and
            // moved in whole; resize() would not compile.
            slot.ringL = std::vector<std::atomic<float>> ((size_t) kRingFrames);
            slot.ringR = std::vector<std::atomic<float>> ((size_t) kRingFrames);
            for (size_t f = 0; f < (size_t) kRingFrames; ++f)
            {
                slot.ringL[f].store (0.0f, std::memory_order_relaxed);
                slot.ringR[f].store (0.0f, std::memory_order_relaxed);
            }
        }

        // Ids count up and are not handed back on departure, which lets a reader tell a slot's new
        // owner from its old one.
        const int id = nextId++;
        slot.id.store (id, std::memory_order_relaxed);
        // With the count at zero, readAudio() refuses until the new owner has written enough
        // frames, so what an earlier owner left in the rings is not served.
        slot.framesWritten.store (0, std::memory_order_relaxed);
        slot.positionTag.store (-1, std::memory_order_relaxed);
        slot.owner = owner;
        // Ids start at 1, so id 1 takes entry 0 and id 13 wraps round to entry 0 again.
        slot.colour = peerColours[(size_t) ((id - 1) % (int) peerColours.size())];

        const auto trimmed = name.trim();
        slot.name = uniqueName (trimmed.isNotEmpty() ? trimmed : "Tessiva " + juce::String (id), i);
        // Stored last, with release: an audio thread that sees the slot active also sees its
        // rings, id and reset counters.
        slot.active.store (true, std::memory_order_release);
        generation.fetch_add (1, std::memory_order_release);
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
    // The result can equal the old name, as when "Bass 2" asks for "Bass" while another slot holds
    // it; the generation rises all the same.
    s.name = uniqueName (trimmed, slot);
    generation.fetch_add (1, std::memory_order_release);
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
    // The rings stay allocated because an audio thread may still be copying from them. The cleared
    // flag makes its closing check fail.
    s.active.store (false, std::memory_order_release);
    s.owner = nullptr;
    s.name = {};
    generation.fetch_add (1, std::memory_order_release);
}

juce::Array<PeerInfo> PeerRegistry::listPeers (int excludedSlot) const
{
    juce::Array<PeerInfo> peers;
    for (int i = 0; i < kSlots; ++i)
        if (i != excludedSlot && slots[(size_t) i].active.load (std::memory_order_relaxed))
            peers.add (infoOf (i, slots[(size_t) i]));
    // Slots are reused, so slot order is not age order: slot 0 taken again with id 5 belongs after
    // slot 1 with id 2.
    std::sort (peers.begin(), peers.end(), [] (const PeerInfo& a, const PeerInfo& b) { return a.id < b.id; });
    return peers;
}

PeerInfo PeerRegistry::getPeerInfo (int slot)
{
    if (slot < 0 || slot >= kSlots)
        return {};
    std::lock_guard<std::mutex> guard (lock);
    const auto& s = slots[(size_t) slot];
    return s.active.load (std::memory_order_relaxed) ? infoOf (slot, s) : PeerInfo {};
}

PeerInfo PeerRegistry::findPeer (const juce::String& name)
{
    std::lock_guard<std::mutex> guard (lock);
    for (int i = 0; i < kSlots; ++i)
        if (slots[(size_t) i].active.load (std::memory_order_relaxed) && slots[(size_t) i].name == name)
            return infoOf (i, slots[(size_t) i]);
    return {};
}

void PeerRegistry::writeAudio (int slot, const float* left, const float* right, int n, int64_t hostPos)
{
    if (slot < 0 || slot >= kSlots || n <= 0 || left == nullptr || right == nullptr)
        return;
    auto& s = slots[(size_t) slot];
    if (! s.active.load (std::memory_order_acquire) || s.ringL.size() != (size_t) kRingFrames)
        return;

    const int count = std::min (n, kRingFrames);
    // Relaxed is enough, since the slot's own audio thread is the one that advances this count.
    const int64_t start = s.framesWritten.load (std::memory_order_relaxed);

    // A reader that sees any of these samples also sees the registration they
    // belong to, so its closing id check cannot pass on another owner's audio.
    std::atomic_thread_fence (std::memory_order_release);

    size_t index = (size_t) start & ringMask;
    for (int i = 0; i < count; ++i)
    {
        s.ringL[index].store (left[i], std::memory_order_relaxed);
        s.ringR[index].store (right[i], std::memory_order_relaxed);
        index = (index + 1) & ringMask;
    }
    s.positionTag.store (hostPos, std::memory_order_release);
    // Comes after the samples and the tag, so a reader that acquires this count finds the samples
    // written and a tag at least as new.
    s.framesWritten.store (start + count, std::memory_order_release);
}

bool PeerRegistry::readAudio (int slot, int expectedId, float* left, float* right, int n, int64_t hostPos) const
{
    if (slot < 0 || slot >= kSlots || n <= 0 || n > kMaxReadFrames || left == nullptr || right == nullptr)
        return false;
    const auto& s = slots[(size_t) slot];
    if (! s.active.load (std::memory_order_acquire) || s.id.load (std::memory_order_relaxed) != expectedId
        || s.ringL.size() != (size_t) kRingFrames)
        return false;

    const int64_t written = s.framesWritten.load (std::memory_order_acquire);
    if (written < n)
        return false;

    // The peer is ahead of the reader by `lead` frames of host time: the window
    // ending that far before its newest frame lines up with the reader's block.
    int64_t end = written;
    const int64_t tag = s.positionTag.load (std::memory_order_acquire);
    if (hostPos >= 0 && tag >= 0)
    {
        const int64_t lead = tag - hostPos;
        // Both positions lie just after a block. With tag 10512 and hostPos 10000 the lead is 512,
        // so the window ends 512 frames before the newest. A lead of zero, a negative one or one
        // too large keeps the newest frames.
        if (lead >= 1 && lead <= kMaxLeadFrames && written >= lead + n)
            end = written - lead;
    }
    // A lead of 32767 with n = 16385 just fits; one frame more falls back to the newest window.
    if ((written - end) + n > kMaxLagFrames)
        end = written;

    // With end 70000 and n 512 the copy starts at frame 69488, which is index 3952.
    size_t index = (size_t) (end - n) & ringMask;
    for (int i = 0; i < n; ++i)
    {
        left[i] = s.ringL[index].load (std::memory_order_relaxed);
        right[i] = s.ringR[index].load (std::memory_order_relaxed);
        index = (index + 1) & ringMask;
    }

    // The slot may have changed hands during the copy.
    std::atomic_thread_fence (std::memory_order_acquire);
    return s.active.load (std::memory_order_relaxed) && s.id.load (std::memory_order_relaxed) == expectedId;
}
