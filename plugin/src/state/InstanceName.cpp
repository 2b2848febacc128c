/*
 * Recognises a default instance name by its spelling alone, case included.
 */
#include "InstanceName.h"

bool isDefaultInstanceName (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (trimmed.isEmpty() || trimmed == "Tessiva")
        return true;

    const juce::String prefix ("Tessiva ");
    if (! trimmed.startsWith (prefix))
        return false;
    const auto number = trimmed.substring (prefix.length());
    // "Tessiva 12" passes, "Tessiva 12b" does not.
    return number.isNotEmpty() && number.containsOnly ("0123456789");
}
