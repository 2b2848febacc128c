// What a native-function handler keeps when it answers later: a safe pointer
// to the component that owns the call and the completion. Copies share one
// answer, so a call is answered at most once however many callbacks hold it;
// once the owner is gone the answer is dropped and the page's call never
// resolves. Message thread only.
#pragma once

#include "NativeFunction.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

template <typename ComponentType>
class PendingCompletion
{
public:
    PendingCompletion() = default;

    PendingCompletion (ComponentType* component, NativeFunctionCompletion completion)
        : owner (component), call (std::make_shared<Call> (std::move (completion)))
    {
    }

    // Sends the answer when this call is still open and its owner still exists;
    // either way the call is closed. True when the answer was sent.
    bool answer (const juce::var& value)
    {
        if (! isPending())
            return false;
        call->answered = true;
        auto completion = std::move (call->completion);
        if (owner == nullptr || ! completion)
            return false;
        completion (value);
        return true;
    }

    bool isPending() const { return call != nullptr && ! call->answered; }
    ComponentType* getOwner() const { return owner.getComponent(); }

private:
    struct Call
    {
        explicit Call (NativeFunctionCompletion c) : completion (std::move (c)) {}
        NativeFunctionCompletion completion;
        bool answered = false;
    };

    juce::Component::SafePointer<ComponentType> owner;
    std::shared_ptr<Call> call;
};
