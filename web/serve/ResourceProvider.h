// Serves the embedded page files to the web view from memory.
#pragma once

#include "WebBrowserComponent.h"

#include <optional>

// The file named by the part of the path after its last '/' ("index.html" for
// the root or any path ending in '/'), compared case-sensitively with the
// page-file table in its order; nothing when it is not there or has no bytes.
std::optional<WebBrowserComponent::Resource> provideResource (const juce::String& path);
