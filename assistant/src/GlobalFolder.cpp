/*
 * Builds the shared folder's path and tries to create it on each call, ignoring the result.
 */
#include "GlobalFolder.h"

juce::File getGlobalFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                            .getChildFile ("Morvenix")
                            .getChildFile ("global");
    folder.createDirectory();
    return folder;
}
