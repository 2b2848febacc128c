/*
 * Links a parameter to a toggle on the page: values from 0.5 upwards show as on, and a click is
 * set as one complete gesture. The relay callbacks capture this and last until the destructor
 * clears them.
 */
#include "WebToggleButtonParameterAttachment.h"

WebToggleButtonParameterAttachment::WebToggleButtonParameterAttachment (juce::RangedAudioParameter& p, WebToggleButtonRelay& r,
                                                                        juce::UndoManager* undoManager)
    : parameter (p), relay (r), attachment (p, [this] (float value) { relay.setToggleState (value >= 0.5f); }, undoManager)
{
    // The attachment takes values in the parameter's own units, so 1 and 0 fit a parameter that
    // ranges from 0 to 1.
    relay.onToggled = [this] (bool on) { attachment.setValueAsCompleteGesture (on ? 1.0f : 0.0f); };
    relay.onInitialUpdateRequested = [this] {
        juce::DynamicObject::Ptr properties (new juce::DynamicObject());
        properties->setProperty ("name", parameter.getName (100));
        properties->setProperty ("parameterIndex", parameter.getParameterIndex());
        relay.setProperties (properties);
        attachment.sendInitialUpdate();
    };
    relay.onInitialUpdateRequested();
}

WebToggleButtonParameterAttachment::~WebToggleButtonParameterAttachment()
{
    relay.onToggled = nullptr;
    relay.onInitialUpdateRequested = nullptr;
}
