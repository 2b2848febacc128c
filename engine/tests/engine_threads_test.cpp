// Built with ThreadSanitizer: one thread drives the engine block by block with
// every feature on while others read the meters and the rings and request
// meter resets, as editors and peers do. The sanitizer fails the run on any
// data race.
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace engine_test;

namespace
{
TEST (EngineThreads, ReadersRunBesideTheAudioThreadWithoutRaces)
{
    auto e = makeEngine();
    DspEngine* engine = e.get();
    std::atomic<bool> done { false };

    std::thread audio ([&] {
        const auto music = makeSignal (512, sine (220.0, 0.4, 48000.0));
        const auto ref = makeSignal (512, sine (110.0, 0.3, 48000.0));
        for (int block = 0; block < 360; ++block)
        {
            switchEveryFeatureOn (engine, (block / 40) % 9);
            auto io = music;
            engine_process (engine, io.left.data(), io.right.data(), ref.left.data(), ref.right.data(), io.size());
        }
        done.store (true);
    });

    auto reader = [&] (bool requestsResets) {
        size_t reads = 0;
        while (! done.load())
        {
            const auto m = meters (engine);
            for (float v : m)
                ASSERT_TRUE (std::isfinite (v));
            const uint64_t pos = engine_ring_position (engine);
            ASSERT_LT (pos, ENGINE_RING_FRAMES);
            float sum = 0.0f;
            for (uint64_t k = 1; k <= 256; ++k)
                sum += engine->outputRing.sample (pos + ENGINE_RING_FRAMES - k, 0)
                     + engine->referenceRing.sample (pos + ENGINE_RING_FRAMES - k, 1);
            ASSERT_TRUE (std::isfinite (sum));
            if (requestsResets && ++reads % 50 == 0)
                engine_request_meter_reset (engine);
            std::this_thread::yield();
        }
    };
    std::thread editor (reader, true), peerA (reader, false), peerB (reader, false);

    audio.join();
    editor.join();
    peerA.join();
    peerB.join();
    EXPECT_EQ (engine_ring_position (engine), (360u * 512u) % ENGINE_RING_FRAMES);
}
} // namespace
