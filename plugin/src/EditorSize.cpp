#include "EditorSize.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace editorSize
{
juce::Point<int> first (juce::Rectangle<int> usableArea)
{
    if (usableArea.isEmpty())
        return { preferredWidth, preferredHeight };
    // The limits win over a screen smaller than the smallest size.
    return { juce::jmax (minWidth, juce::jmin (preferredWidth, usableArea.getWidth() - frameWidth)),
             juce::jmax (minHeight, juce::jmin (preferredHeight, usableArea.getHeight() - frameHeight)) };
}

juce::Rectangle<int> primaryUsableArea()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return {};
}
} // namespace editorSize
