/*
 * A weak pointer under a spin lock hands out the living LiveBridge or builds one, so simultaneous
 * first callers share it and it ends with its last holder.
 */
#include "SharedLiveBridge.h"

#include "LiveBridge.h"

namespace
{
struct SharedLiveBridge
{
    juce::SpinLock lock;
    std::weak_ptr<LiveBridge> bridge;
};

SharedLiveBridge& shared()
{
    static SharedLiveBridge instance;
    return instance;
}
} // namespace

std::shared_ptr<LiveBridge> getSharedLiveBridge()
{
    auto& s = shared();
    const juce::SpinLock::ScopedLockType guard (s.lock);
    if (auto existing = s.bridge.lock())
        return existing;
    auto created = std::make_shared<LiveBridge>();
    s.bridge = created;
    return created;
}
