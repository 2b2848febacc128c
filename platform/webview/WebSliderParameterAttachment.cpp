/*
 * Links a parameter to a slider on the page. Outgoing changes carry both the plain and the
 * normalised value; incoming ones, in either form, are converted to plain values and meet in
 * setFromPage. The dragging flag, shared by the drag callbacks, setFromPage and the destructor,
 * decides whether a value joins an open gesture or makes one of its own.
 */
#include "WebSliderParameterAttachment.h"

WebSliderParameterAttachment::WebSliderParameterAttachment (juce::RangedAudioParameter& p, WebSliderRelay& r, juce::UndoManager* undoManager)
    : parameter (p),
      relay (r),
      attachment (p, [this] (float value) { relay.setValue (value, parameter.convertTo0to1 (value)); }, undoManager)
{
    relay.onValueChanged = [this] (float value) { setFromPage (value); };
    relay.onNormalisedValueChanged = [this] (float normalised) { setFromPage (parameter.convertFrom0to1 (normalised)); };
    relay.onDragStarted = [this] {
        dragging = true;
        attachment.beginGesture();
    };
    relay.onDragEnded = [this] {
        // Clears the flag and tests its old value in one step, so an end without a start, or a
        // second end, closes no gesture.
        if (std::exchange (dragging, false))
            attachment.endGesture();
    };
    relay.onInitialUpdateRequested = [this] {
        // Properties go first, so the page has the range before the value that belongs to it.
        sendProperties();
        attachment.sendInitialUpdate();
    };
    relay.onInitialUpdateRequested();
}

WebSliderParameterAttachment::~WebSliderParameterAttachment()
{
    relay.onValueChanged = nullptr;
    relay.onNormalisedValueChanged = nullptr;
    relay.onDragStarted = nullptr;
    relay.onDragEnded = nullptr;
    relay.onInitialUpdateRequested = nullptr;
    // If the editor closes in mid-drag, no drag end will come through the cleared callbacks, so
    // the open gesture is closed here.
    if (dragging)
        attachment.endGesture();
}

void WebSliderParameterAttachment::setFromPage (float value)
{
    const auto& range = parameter.getNormalisableRange();
    // The page's number is not trusted to be in range: with a range of 0 to 10, 12 becomes 10.
    value = juce::jlimit (range.start, range.end, value);
    if (dragging)
        attachment.setValueAsPartOfGesture (value);
    else
        attachment.setValueAsCompleteGesture (value);
}

void WebSliderParameterAttachment::sendProperties()
{
    const auto& range = parameter.getNormalisableRange();
    juce::DynamicObject::Ptr properties (new juce::DynamicObject());
    properties->setProperty ("start", range.start);
    properties->setProperty ("end", range.end);
    properties->setProperty ("skew", range.skew);
    properties->setProperty ("interval", range.interval);
    properties->setProperty ("numSteps", parameter.getNumSteps());
    properties->setProperty ("name", parameter.getName (100));
    properties->setProperty ("label", parameter.getLabel());
    properties->setProperty ("parameterIndex", parameter.getParameterIndex());
    relay.setProperties (properties);
}
