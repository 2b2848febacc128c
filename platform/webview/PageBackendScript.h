// The script put into the top frame of every page before the page's own
// scripts run: it creates window.__JUCE__ (backend and initialisationData),
// the page side of the native protocol.
#pragma once

#include <string>

namespace pageBackendScript
{
// A function expression taking the page's secret; the helper appends the call
// with a fresh secret for every document. initialisationJson is a JSON object
// mapping each key to the array of its values.
std::string make (const std::string& initialisationJson);
} // namespace pageBackendScript
