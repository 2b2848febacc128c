// assistant.json: the Assistant's provider, API keys and models, kept in the
// maker's global folder with the keys protected, answered to the page in
// clear together with the file's path.
#pragma once

#include <juce_core/juce_core.h>

class KeyProtection;

/** Answers the page's tessivaSettings request: {action: "set", ...} stores each
    of provider, apiKey, model, openaiKey and openaiModel that it names; any
    other request reads. olderFile is this product's settings file from before
    assistant.json, read (never written) the first time. A key that is not
    text, or that cannot be sealed, is not kept (the file keeps what it held)
    while the other fields are; the answer then carries keyNote, a sentence
    saying so. */
juce::var handleAssistantSettings (const juce::var& request, const juce::File& olderFile);

/** The same with the file and the key protection named, for tests. */
juce::var handleAssistantSettings (const juce::var& request, const juce::File& olderFile,
                                   const juce::File& settingsFile, const KeyProtection& protection);

/** This product's older settings file: Morvenix/Tessiva/settings.json. */
juce::File olderAssistantSettingsFile();
