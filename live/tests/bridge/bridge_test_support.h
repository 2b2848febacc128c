// What the bridge tests share: a temporary HOME (so the settings file, the
// Documents folder and the Remote Scripts folder are the test's own), a
// message loop to receive the bridge's callbacks on, and requests that wait.
#pragma once

#include "LiveBridge.h"
#include "temporary_home.h"

#include <juce_events/juce_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>


/** Runs the message loop until done() holds or timeoutMs pass; false on time-out. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 15000);

/** A result as its callback received it. */
struct Outcome
{
    bool arrived = false;
    bool onMessageThread = false;
    LiveBridge::Result result;
};

std::shared_ptr<Outcome> sendKeeping (LiveBridge& bridge, const juce::String& type,
                                      const juce::var& params = {}, int timeoutMs = 6000);

/** Sends and runs the message loop until the callback has run. */
LiveBridge::Result request (LiveBridge& bridge, const juce::String& type,
                            const juce::var& params = {}, int timeoutMs = 6000);

/** The bytes the bridge writes for a request with no parameters. */
std::string plainRequest (const std::string& type);

std::string toJson (const juce::var& value);

/** A bridge in a temporary HOME, with a message loop, pointed at port. */
struct BridgeFixture : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    TemporaryHome home;
    std::shared_ptr<LiveBridge> bridge = std::make_shared<LiveBridge>();

    void usePort (int port) { bridge->setPort (port); }
    juce::var status() { return bridge->getStatus(); }
};
