// morvProject: the page's one way to the open set and its notes folders. It
// reports Live's window title, locates the set, lets the user point at the
// set's .als, opens a notes folder in the file browser, and lists, reads and
// writes files inside the set's ".morvenix" folder and the global folder,
// taking only plain relative names. The located set is kept in the plug-in
// state as projectAls.
//
// "choose" answers when the user closes the dialog, and not at all once the
// owner (the editor) is gone; every other action answers at once. Message
// thread only.
#pragma once

#include "LiveSetLocator.h"
#include "NativeFunction.h"
#include "native/PendingCompletion.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ProjectNativeFunction
{
public:
    // parameters: the processor's, whose root keeps projectAls; both it and
    // owner must outlive this object. The set chooser lives as long as the
    // last copy of this function (the owner's web view holds it).
    ProjectNativeFunction (juce::AudioProcessorValueTreeState& parameters, juce::Component& owner);

    void operator() (const juce::Array<juce::var>& args, NativeFunctionCompletion complete) const;

    // "Where is this set saved?", *.als, single file.
    static std::unique_ptr<juce::FileChooser> makeSetFileChooser();

    // Answers a choose call with the chosen file's ProjectInfo (how "unknown"
    // when cancelled: chosen is empty) and remembers an existing file; nothing once the owner is gone.
    static void onSetFileChosen (const juce::File& chosen, juce::AudioProcessorValueTreeState& parameters,
                                 PendingCompletion<juce::Component>& pending);

private:
    void choose (NativeFunctionCompletion complete) const;
    juce::var inFolder (const juce::String& action, const juce::String& scope, const juce::String& file,
                        const juce::String& text) const;

    juce::AudioProcessorValueTreeState* parameters;
    juce::Component* owner;
    std::shared_ptr<std::unique_ptr<juce::FileChooser>> chooser;
};

// The state key of the set's .als, as last located or chosen.
extern const juce::Identifier projectAlsKey;
