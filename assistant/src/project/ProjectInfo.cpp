#include "LiveSetLocator.h"

juce::var projectInfoToVar (const ProjectInfo& info)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    object->setProperty ("name", info.name);
    object->setProperty ("project", info.project);
    object->setProperty ("als", info.als == juce::File() ? juce::String() : info.als.getFullPathName());
    object->setProperty ("folder", info.als.existsAsFile() ? info.als.getParentDirectory().getFullPathName() : juce::String());
    object->setProperty ("how", info.how);
    object->setProperty ("unsaved", info.unsaved);
    return result;
}

juce::File absoluteFileOf (const juce::String& path)
{
    // The framework would also take "~" and resolve a relative path against
    // the working folder; only a real absolute path names a file here.
    return path.startsWithChar ('/') ? juce::File (path) : juce::File();
}
