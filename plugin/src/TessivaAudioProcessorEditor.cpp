#include "TessivaAudioProcessorEditor.h"

#include "SharedLiveBridge.h"

namespace
{
const juce::Colour pageNavy (0xff0b1033);
}

TessivaAudioProcessorEditor::TessivaAudioProcessorEditor (TessivaAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p), liveBridge (getSharedLiveBridge())
{
    title.setText (juce::String ("Tessiva ") + JucePlugin_VersionString, juce::dontSendNotification);
    title.setJustificationType (juce::Justification::centred);
    title.setColour (juce::Label::textColourId, juce::Colours::white);
    title.setFont (juce::Font (28.0f));
    addAndMakeVisible (title);

    setResizable (true, true);
    setResizeLimits (900, 700, 2400, 1800);
    setSize (1180, 980);
}

TessivaAudioProcessorEditor::~TessivaAudioProcessorEditor() = default;

void TessivaAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (pageNavy);
}

void TessivaAudioProcessorEditor::resized()
{
    title.setBounds (getLocalBounds());
}
