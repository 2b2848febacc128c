// The standalone holder's settings are reached through the framework's own
// standalone window header, which only this file includes.
#include "FileReplacer.h"
#include "StandaloneStateSaver.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

bool writeStandaloneState (const juce::MemoryBlock& state)
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    auto* settings = holder != nullptr ? dynamic_cast<juce::PropertiesFile*> (holder->settings.get()) : nullptr;
    if (settings == nullptr)
        return false;
    // What the holder's own save on quitting puts there.
    settings->setValue ("filterState", state.toBase64Encoding());

    // The settings file as the framework writes it, every value kept.
    juce::XmlElement doc ("PROPERTIES");
    const auto& values = settings->getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = doc.createNewChildElement ("VALUE");
        element->setAttribute ("name", values.getAllKeys()[i]);
        if (auto child = juce::parseXML (values.getAllValues()[i]))
            element->addChildElement (child.release());
        else
            element->setAttribute ("val", values.getAllValues()[i]);
    }
    const auto text = doc.toString();
    const auto file = settings->getFile();
    if (! file.getParentDirectory().createDirectory()
        || ! FileReplacer::replace (file, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;
    settings->setNeedsToBeSaved (false);
    return true;
}
