// The 34 parameter relays through which a page can bind the parameters by ID
// (every parameter but simulate), and their attachments to the processor's
// parameter tree. Each relay is named with its parameter's ID.
#pragma once

#include "WebComboBoxParameterAttachment.h"
#include "WebSliderParameterAttachment.h"
#include "WebToggleButtonParameterAttachment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class ParameterRelays
{
public:
    enum class Kind { slider, toggle, comboBox };

    struct Entry
    {
        const char* parameterId;
        Kind kind;
    };

    // The relays in construction order; options take them in two groups.
    static const std::vector<Entry>& table();

    ParameterRelays();

    // Relays 1-21 and 34, then relays 22-33: the order the web view lists them.
    WebBrowserComponent::Options withFirstGroup (const WebBrowserComponent::Options& options);
    WebBrowserComponent::Options withSecondGroup (const WebBrowserComponent::Options& options);

    WebRelay& operator[] (size_t index) { return *relays[index]; }

private:
    std::vector<std::unique_ptr<WebRelay>> relays;
};

class ParameterAttachments
{
public:
    // Binds each relay to the parameter of its ID, in table order, with no undo manager.
    ParameterAttachments (ParameterRelays& relays, juce::AudioProcessorValueTreeState& parameters);

private:
    std::vector<std::shared_ptr<void>> attachments;
};
