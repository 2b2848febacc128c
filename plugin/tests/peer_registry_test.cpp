// The peer registry on its own: names, ids, colours, slot reuse, listing order
// and the alignment of the audio a reader takes from a peer.
#include "PeerRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Tests a registry of their own, apart from the shared one, first for its bookkeeping and then for
// the audio it passes between instances. Registering gives a slot, which is reused, and an id,
// which is not; readers must present both, and that is how a stale reference is noticed. The audio
// tests publish samples that encode their own frame index, so the first sample of a read tells
// where its window lay. Departures go through leave(), which takes the registry's lock.
struct Registry : ::testing::Test
{
    PeerRegistry registry; // a fresh one: ids start at 1

    void leave (int slot)
    {
        // unregisterInstance() expects the caller to hold this lock. The mutex is not recursive,
        // so leave() must not be called while a test holds it.
        std::lock_guard<std::mutex> guard (registry.getLock());
        registry.unregisterInstance (slot);
    }

    int idOf (int slot) { return registry.getPeerInfo (slot).id; }
};

TEST_F (Registry, NamesAreTrimmedDefaultedAndMadeUnique)
{
    // The cases fill one registry in order, so each name meets those before it. A blank name
    // becomes "Tessiva" with the instance's id. "Bass 2" is taken when it is given again, so it
    // serves as a base itself and becomes "Bass 2 2".
    const struct { const char* given; const char* expected; } cases[] = {
        { "", "Tessiva 1" },
        { "  ", "Tessiva 2" },
        { "Bass", "Bass" },
        { "  Bass ", "Bass 2" },
        { "Bass 2", "Bass 2 2" },
        { "Bass", "Bass 3" },     // the suffix goes on the base: "Bass 2" is taken, so 3
        { "bass", "bass" },       // names compare exactly
        { "Tessiva 1", "Tessiva 1 2" },
    };
    for (const auto& c : cases)
    {
        const int slot = registry.registerInstance (nullptr, c.given);
        ASSERT_GE (slot, 0);
        EXPECT_EQ (registry.getInstanceName (slot), c.expected) << "given '" << c.given << "'";
    }
}

TEST_F (Registry, ReusedSlotGetsANewIdAndColour)
{
    const int a = registry.registerInstance (nullptr, {});
    const int b = registry.registerInstance (nullptr, {});
    EXPECT_EQ (a, 0);
    EXPECT_EQ (b, 1);
    EXPECT_EQ (idOf (a), 1);
    EXPECT_EQ (registry.getPeerInfo (a).colour, 0xffFF9A3Cu);
    EXPECT_EQ (registry.getPeerInfo (b).colour, 0xff4FD1C5u);

    leave (a);
    EXPECT_EQ (registry.getPeerInfo (a).slot, -1) << "a departed slot is no peer";
    EXPECT_EQ (registry.getInstanceName (a), "");
    const int c = registry.registerInstance (nullptr, {});
    // The lowest free slot is handed out again, but the id moves on to 3.
    EXPECT_EQ (c, 0);
    EXPECT_EQ (idOf (c), 3);
    EXPECT_EQ (registry.getInstanceName (c), "Tessiva 3");
    // The colour follows the id and not the slot: id 3 takes index 2 although it sits in slot 0.
    EXPECT_EQ (registry.getPeerInfo (c).colour, peerColours[2]);

    // The 13th id repeats the first colour.
    for (int i = 4; i <= 13; ++i)
        registry.registerInstance (nullptr, {});
    const auto thirteenth = registry.findPeer ("Tessiva 13");
    ASSERT_GE (thirteenth.slot, 0);
    // Twelve colours repeat by id, so id 13 gives (13 - 1) % 12 = 0.
    EXPECT_EQ (thirteenth.colour, peerColours[0]);
    for (auto colour : peerColours)
        EXPECT_EQ (colour >> 24, 0xffu) << "every colour is opaque";
}

TEST_F (Registry, TwentyFifthInstanceGetsNoSlot)
{
    // On an empty registry the slots are handed out in ascending order.
    for (int i = 0; i < PeerRegistry::kSlots; ++i)
        ASSERT_EQ (registry.registerInstance (nullptr, {}), i);
    const int generation = registry.getGeneration();
    EXPECT_EQ (registry.registerInstance (nullptr, "late"), -1);
    // A refused registration changes nothing, so watchers of the generation have no reason to
    // refresh.
    EXPECT_EQ (registry.getGeneration(), generation);
    EXPECT_EQ (registry.findPeer ("late").slot, -1);
    EXPECT_EQ (registry.getInstanceName (-1), "");
    EXPECT_EQ (registry.getInstanceName (24), "");
}

TEST_F (Registry, RenamingRaisesTheGenerationOnlyForARealChange)
{
    const int a = registry.registerInstance (nullptr, "Kick");
    const int b = registry.registerInstance (nullptr, "Snare");
    const int g = registry.getGeneration();
    // One step for each of the two registrations.
    EXPECT_EQ (g, 2);

    // An instance's own name is no collision, otherwise this would produce "Snare 2". Blank names
    // and slots outside the range are ignored without a change of generation.
    registry.setInstanceName (b, "Snare");
    registry.setInstanceName (b, "  Snare  ");
    registry.setInstanceName (b, "   ");
    registry.setInstanceName (-1, "x");
    registry.setInstanceName (24, "x");
    EXPECT_EQ (registry.getGeneration(), g);
    EXPECT_EQ (registry.getInstanceName (b), "Snare");

    registry.setInstanceName (b, " Kick ");
    EXPECT_EQ (registry.getInstanceName (b), "Kick 2");
    EXPECT_EQ (registry.getGeneration(), g + 1);

    leave (a);
    // A departure raises the generation as well, since the list of peers has changed.
    EXPECT_EQ (registry.getGeneration(), g + 2);
    registry.setInstanceName (b, "Kick");
    EXPECT_EQ (registry.getInstanceName (b), "Kick") << "the name is free once its bearer left";
}

TEST_F (Registry, ListingExcludesOneSlotAndFollowsIds)
{
    for (int i = 0; i < 6; ++i)
        registry.registerInstance (nullptr, {});       // slots 0..5, ids 1..6
    leave (0);
    leave (2);
    registry.registerInstance (nullptr, {});           // slot 0, id 7
    registry.registerInstance (nullptr, {});           // slot 2, id 8
    leave (1);
    leave (3);
    leave (4);                                         // active: 0 (7), 2 (8), 5 (6)

    // Listing needs the lock. It is taken only here because leave() above locks the same mutex.
    std::lock_guard<std::mutex> guard (registry.getLock());
    // Leaves out slot 0, which holds id 7. The rest is ordered by id, so slot 5 with id 6 comes
    // before slot 2 with id 8.
    const auto peers = registry.listPeers (0);
    ASSERT_EQ (peers.size(), 2);
    EXPECT_EQ (peers[0].slot, 5);
    EXPECT_EQ (peers[0].id, 6);
    EXPECT_EQ (peers[1].slot, 2);
    EXPECT_EQ (peers[1].id, 8);
    EXPECT_EQ (registry.listPeers (-1).size(), 3);
}

// A writer publishing frames whose left sample is the frame's index and whose
// right sample is its negative, and a reader asking for some of them.
struct ExchangeBench
{
    PeerRegistry registry;
    // Initialised by registering, so it has to be declared after the registry.
    int writer = registry.registerInstance (nullptr, "writer");
    // Frames published so far, and also the value of the next left sample.
    int64_t published = 0;
    std::vector<float> left, right;

    int idOf (int slot) { return registry.getPeerInfo (slot).id; }

    void leave (int slot)
    {
        std::lock_guard<std::mutex> guard (registry.getLock());
        registry.unregisterInstance (slot);
    }

    // Splits the frames into blocks that carry the same position tag, so 10000 frames go out as
    // ten blocks of 1000. The alignment expected below counts back from the last frame published
    // under that tag.
    void publish (int frames, int64_t positionTag, int block = 1000)
    {
        std::vector<float> l ((size_t) block), r ((size_t) block);
        for (int done = 0; done < frames;)
        {
            const int n = std::min (block, frames - done);
            for (int i = 0; i < n; ++i)
            {
                // A float holds whole numbers exactly up to 2^24, far above the indexes used here,
                // so exact comparison works.
                l[(size_t) i] = (float) (published + i);
                r[(size_t) i] = -(float) (published + i);
            }
            registry.writeAudio (writer, l.data(), r.data(), n, positionTag);
            published += n;
            done += n;
        }
    }

    // One past the index of the last frame read, or -1 when the read failed.
    int64_t readEnd (int n, int64_t hostPos) { return readEnd (n, hostPos, writer, idOf (writer)); }

    int64_t readEnd (int n, int64_t hostPos, int slot, int id)
    {
        // At least one element, so the buffers have valid storage even when no frames are asked
        // for.
        left.assign ((size_t) std::max (n, 1), -1.0f);
        right.assign ((size_t) std::max (n, 1), -1.0f);
        if (! registry.readAudio (slot, id, left.data(), right.data(), n, hostPos))
            return -1;
        for (int i = 1; i < n; ++i)
            EXPECT_EQ (left[(size_t) i], left[0] + (float) i) << "frames come oldest first, in order";
        // The pair must come from the same frame; swapped or shifted channels would break the sign
        // relation.
        EXPECT_EQ (right[0], -left[0]);
        // With 10000 frames written and a lead of 256, a read of 512 starts at 9232 and ends at
        // 9744.
        return (int64_t) left[0] + n;
    }
};

TEST (PeerExchange, ReaderWindowAlignsToHostTime)
{
    // The lead is the tag minus the reader's position, and an aligned window ends that many frames
    // before the newest. It applies up to a lead of 32767 and a lead plus window of 49152: 32767 +
    // 16385 just fits, one frame more does not. Otherwise the read gives the newest frames, as it
    // does for a position of -1, a reader ahead of the writer, or too few frames, such as 600 +
    // 512 with 1000 written.
    const struct { const char* what; int written; int64_t tag; int64_t readerPos; int n; int64_t end; } cases[] = {
        { "lead of 256", 10000, 50000, 50000 - 256, 512, 10000 - 256 },
        { "lead of 32767 with the window at the limit", 100000, 200000, 200000 - 32767, 16385, 100000 - 32767 },
        { "lead and window past 49152", 100000, 200000, 200000 - 32767, 16386, 100000 },
        { "lead of 40000", 100000, 200000, 160000, 512, 100000 },
        { "lead of 30000 with 20000 frames", 100000, 200000, 170000, 20000, 100000 },
        { "fewer frames written than lead and window", 1000, 5000, 5000 - 600, 512, 1000 },
        { "reader's transport stopped", 10000, 50000, -1, 512, 10000 },
        { "writer gave no position", 10000, -1, 40000, 512, 10000 },
        { "reader ahead of the writer", 10000, 50000, 50100, 512, 10000 },
        { "same position", 10000, 50000, 50000, 512, 10000 },
        { "the longest window", 40000, 50000, 50000 - 1, 32768, 40000 - 1 },
    };
    for (const auto& c : cases)
    {
        // A new bench for each case, so the frame count starts at 0.
        ExchangeBench bench;
        bench.publish (c.written, c.tag);
        EXPECT_EQ (bench.readEnd (c.n, c.readerPos), c.end) << c.what;
    }
}

TEST (PeerExchange, ReadsThatFail)
{
    ExchangeBench bench;
    bench.publish (5000, 1000);
    const int other = bench.registry.registerInstance (nullptr, "silent");
    const int writerId = bench.idOf (bench.writer);
    const struct { const char* what; int n; int slot; int id; } cases[] = {
        { "no frames", 0, bench.writer, writerId },
        { "more than 32768 frames", 32769, bench.writer, writerId },
        { "more frames than published", 5001, bench.writer, writerId },
        { "slot below range", 512, -1, writerId },
        { "slot above range", 512, 24, writerId },
        { "slot never taken", 512, 7, 0 },
        { "peer published nothing", 1, other, bench.idOf (other) },
        { "another instance's id", 512, bench.writer, bench.idOf (other) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (bench.readEnd (c.n, -1, c.slot, c.id), -1) << c.what;
    // The counterpart to the failing request for 5001: asking for the exact amount succeeds.
    EXPECT_EQ (bench.readEnd (5000, -1), 5000) << "exactly what was published";
}

TEST (PeerExchange, SlotTakenByAnotherInstanceFailsTheHeldReference)
{
    ExchangeBench bench;
    bench.publish (4096, -1);
    const int slot = bench.writer;
    // Kept like a reader's reference, which is resolved once and then used for many reads.
    const int heldId = bench.idOf (slot);
    ASSERT_EQ (bench.readEnd (512, -1, slot, heldId), 4096);

    bench.leave (slot);
    EXPECT_EQ (bench.readEnd (512, -1, slot, heldId), -1) << "a departed peer fails the read";

    ASSERT_EQ (bench.registry.registerInstance (nullptr, "newcomer"), slot) << "the newcomer takes the freed slot";
    // publish() writes to the same slot number, which now belongs to the newcomer, while the frame
    // count runs on.
    bench.publish (4096, -1); // frames 4096..8191 are the newcomer's
    EXPECT_EQ (bench.readEnd (512, -1, slot, heldId), -1)
        << "the newcomer's audio never reaches a reference held for the old peer";
    EXPECT_EQ (bench.readEnd (512, -1, slot, bench.idOf (slot)), 8192) << "resolved again, the newcomer is read";
}

TEST (PeerExchange, WritesThatPublishNothingOrOnlyTheFirst65536Frames)
{
    ExchangeBench bench;
    auto& registry = bench.registry;
    const int writer = bench.writer;
    const int id = bench.idOf (writer);
    std::vector<float> block (70000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (float) i;

    // None of these five writes may publish: no frames, a missing channel, a slot on either side
    // of the range, and a slot nobody registered.
    registry.writeAudio (writer, block.data(), block.data(), 0, 0);
    registry.writeAudio (writer, nullptr, block.data(), 100, 0);
    registry.writeAudio (-1, block.data(), block.data(), 100, 0);
    registry.writeAudio (24, block.data(), block.data(), 100, 0);
    registry.writeAudio (9, block.data(), block.data(), 100, 0); // never registered
    EXPECT_EQ (bench.readEnd (1, -1), -1) << "nothing published yet";

    registry.writeAudio (writer, block.data(), block.data(), 70000, 0);
    std::vector<float> left (32768), right (32768);
    ASSERT_TRUE (registry.readAudio (writer, id, left.data(), right.data(), 32768, -1));
    // The newest 32768 of 65536 frames start at index 65536 - 32768 = 32768.
    EXPECT_EQ (left.front(), 32768.0f);
    EXPECT_EQ (left.back(), 65535.0f) << "the block's first 65536 frames, the counter raised by 65536";

    const float next = 123.0f;
    registry.writeAudio (writer, &next, &next, 1, 0);
    ASSERT_TRUE (registry.readAudio (writer, id, left.data(), right.data(), 2, -1));
    // The new frame follows 65535 directly, so the 4464 frames cut from the long block leave no
    // gap.
    EXPECT_EQ (left[0], 65535.0f);
    EXPECT_EQ (left[1], next);
}
} // namespace
