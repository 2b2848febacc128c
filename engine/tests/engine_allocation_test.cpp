// The audio path allocates nothing: heap allocations are counted around
// engine_set_param and engine_process with every feature on, with and without
// a reference, in every simulator mode, and for blocks far longer than usual.
#include "../../plugin/tests/allocation_counter.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

using namespace engine_test;

namespace
{
TEST (EngineAllocation, AudioPathAllocatesNothing)
{
    auto e = makeEngine();
    const auto music = makeSignal (10000, sine (220.0, 0.4, 48000.0));
    const auto ref = makeSignal (10000, sine (110.0, 0.3, 48000.0));
    auto io = music;

    for (int mode = 0; mode <= 8; ++mode)
        for (size_t frames : { (size_t) 1, (size_t) 512, (size_t) 10000 })
            for (bool withReference : { false, true })
            {
                AllocationCounter counter;
                switchEveryFeatureOn (e.get(), mode);
                engine_request_meter_reset (e.get());
                for (int block = 0; block < 3; ++block)
                    engine_process (e.get(), io.left.data(), io.right.data(), withReference ? ref.left.data() : nullptr,
                                    withReference ? ref.right.data() : nullptr, frames);
                EXPECT_EQ (counter.count(), 0u) << "mode " << mode << ", " << frames << " frames, reference " << withReference;
            }
}
} // namespace
