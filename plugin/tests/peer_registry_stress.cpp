// Instances publishing audio, leaving and coming back while other instances'
// audio threads read them and a message thread lists and renames them. Built
// with ThreadSanitizer, which fails the run on any data race; the test itself
// fails when a read delivers another instance's audio.
#include "PeerRegistry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

constexpr int kWriters = 4;
constexpr int kReaders = 4;
constexpr auto kRunTime = 2s;

// One instance after another in the same thread: register, publish blocks
// whose right channel carries the instance's id, leave.
void runWriter (PeerRegistry& registry, int index, const std::atomic<bool>& stop)
{
    std::mt19937 random ((unsigned) index);
    std::vector<float> left (2048), right (2048);
    int64_t hostPos = 0;
    while (! stop.load())
    {
        const int slot = registry.registerInstance (nullptr, "writer " + juce::String (index));
        if (slot < 0)
        {
            std::this_thread::yield();
            continue;
        }
        const int id = registry.getPeerInfo (slot).id;
        int64_t frame = 0;
        for (int block = 0; block < 100 && ! stop.load(); ++block)
        {
            const int n = 64 + (int) (random() % 1984);
            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] = (float) (frame++ % (1 << 20));
                right[(size_t) i] = (float) id;
            }
            hostPos += n;
            registry.writeAudio (slot, left.data(), right.data(), n, hostPos);
            std::this_thread::sleep_for (50us);
        }
        std::lock_guard<std::mutex> guard (registry.getLock());
        registry.unregisterInstance (slot);
    }
}

// Resolves a slot like the editor does, then reads it block after block like
// an audio thread that has not seen the slot change hands.
void runReader (PeerRegistry& registry, int index, const std::atomic<bool>& stop,
                std::atomic<int64_t>& reads, std::atomic<int64_t>& foreignFrames)
{
    std::mt19937 random (100u + (unsigned) index);
    std::vector<float> left ((size_t) PeerRegistry::kMaxReadFrames), right ((size_t) PeerRegistry::kMaxReadFrames);
    while (! stop.load())
    {
        const int slot = (int) (random() % (kWriters + 2));
        const int id = registry.getPeerInfo (slot).id;
        for (int block = 0; block < 40 && ! stop.load(); ++block)
        {
            const int n = 1 + (int) (random() % PeerRegistry::kMaxReadFrames);
            const int64_t hostPos = (int64_t) (random() % 400000) - 1;
            if (registry.readAudio (slot, id, left.data(), right.data(), n, hostPos))
            {
                reads.fetch_add (1);
                for (int i = 0; i < n; ++i)
                    if (right[(size_t) i] != (float) id)
                        foreignFrames.fetch_add (1);
            }
            std::this_thread::sleep_for (20us);
        }
    }
}

// The message thread: lists under the lock, renames, watches the generation.
void runMessageThread (PeerRegistry& registry, const std::atomic<bool>& stop, std::atomic<int>& duplicateNames)
{
    std::mt19937 random (7u);
    while (! stop.load())
    {
        {
            std::lock_guard<std::mutex> guard (registry.getLock());
            std::set<juce::String> names;
            for (const auto& peer : registry.listPeers (-1))
                if (! names.insert (peer.name).second)
                    duplicateNames.fetch_add (1);
        }
        registry.setInstanceName ((int) (random() % kWriters), "writer " + juce::String ((int) (random() % kWriters)));
        (void) registry.getGeneration();
        std::this_thread::sleep_for (100us);
    }
}

TEST (PeerRegistryStress, WritersReadersAndDeparturesRaceCleanly)
{
    PeerRegistry registry;
    std::atomic<bool> stop { false };
    std::atomic<int64_t> reads { 0 }, foreignFrames { 0 };
    std::atomic<int> duplicateNames { 0 };

    std::vector<std::thread> threads;
    for (int i = 0; i < kWriters; ++i)
        threads.emplace_back (runWriter, std::ref (registry), i, std::cref (stop));
    for (int i = 0; i < kReaders; ++i)
        threads.emplace_back (runReader, std::ref (registry), i, std::cref (stop), std::ref (reads), std::ref (foreignFrames));
    threads.emplace_back (runMessageThread, std::ref (registry), std::cref (stop), std::ref (duplicateNames));

    std::this_thread::sleep_for (kRunTime);
    stop.store (true);
    for (auto& t : threads)
        t.join();

    EXPECT_GT (reads.load(), 0) << "the readers never got a window";
    EXPECT_EQ (foreignFrames.load(), 0) << "a read delivered another instance's audio";
    EXPECT_EQ (duplicateNames.load(), 0);
}
} // namespace
