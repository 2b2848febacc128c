/*
 * Translates between a parameter's values and the choice indices the page uses. Parameter changes
 * leave through the attachment's callback as an index, and the page's picks return through the
 * relay and are set as complete gestures. The constructor installs relay callbacks that capture
 * this, and the destructor takes them out again.
 */
#include "WebComboBoxParameterAttachment.h"

WebComboBoxParameterAttachment::WebComboBoxParameterAttachment (juce::RangedAudioParameter& p, WebComboBoxRelay& r,
                                                                juce::UndoManager* undoManager)
    : parameter (p),
      relay (r),
      attachment (
          p,
          [this] (float value) {
              // With 5 choices, a normalised 0.5 times 4 gives index 2; with one choice or none
              // the factor is 0, and so is the index.
              relay.setChoiceIndex (juce::roundToInt (parameter.convertTo0to1 (value) * (float) juce::jmax (0, numChoices() - 1)));
          },
          undoManager)
{
    relay.onChoiceChanged = [this] (int index) {
        const int last = juce::jmax (0, numChoices() - 1);
        index = juce::jlimit (0, last, index);
        // The inverse mapping: of 5 choices, index 3 becomes 3 / 4 = 0.75. A single choice maps to
        // 0, which avoids a division by zero.
        attachment.setValueAsCompleteGesture (parameter.convertFrom0to1 (last > 0 ? (float) index / (float) last : 0.0f));
    };
    relay.onInitialUpdateRequested = [this] {
        juce::DynamicObject::Ptr properties (new juce::DynamicObject());
        properties->setProperty ("name", parameter.getName (100));
        properties->setProperty ("parameterIndex", parameter.getParameterIndex());
        juce::Array<juce::var> choices;
        for (const auto& choice : parameter.getAllValueStrings())
            choices.add (choice);
        properties->setProperty ("choices", choices);
        relay.setProperties (properties);
        attachment.sendInitialUpdate();
    };
    relay.onInitialUpdateRequested();
}

WebComboBoxParameterAttachment::~WebComboBoxParameterAttachment()
{
    relay.onChoiceChanged = nullptr;
    relay.onInitialUpdateRequested = nullptr;
}

int WebComboBoxParameterAttachment::numChoices() const
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        return choice->choices.size();
    return parameter.getNumSteps();
}
