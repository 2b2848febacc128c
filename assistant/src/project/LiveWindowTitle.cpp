// Live's main window is a window of the process the plug-in runs in, so the
// title is looked for among this process's own top-level windows; in any
// other host (the standalone application) none carries Live's name.
#include "LiveSetLocator.h"

#include <juce_gui_basics/juce_gui_basics.h>

juce::String findLiveWindowTitle()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == nullptr || ! window->isVisible())
            continue;
        const auto title = window->getName().substring (0, 1022);
        if (title.contains ("Ableton Live"))
            return title;
    }
    return {};
}

ParsedLiveTitle parseLiveWindowTitle (const juce::String& title)
{
    auto t = title;
    if (t.contains (" - Ableton Live"))
        t = t.upToFirstOccurrenceOf (" - Ableton Live", false, false);
    t = t.trim();
    while (t.startsWithChar ('*'))
        t = t.substring (1);
    while (t.endsWithChar ('*'))
        t = t.dropLastCharacters (1);
    t = t.trim();

    ParsedLiveTitle parsed;
    if (t.isNotEmpty() && t.endsWithChar (']') && t.contains (" ["))
    {
        parsed.project = t.fromFirstOccurrenceOf (" [", false, false).dropLastCharacters (1).trim();
        t = t.upToFirstOccurrenceOf (" [", false, false).trim();
    }
    parsed.name = t;
    parsed.unsaved = t.isEmpty() || t.startsWithIgnoreCase ("Untitled");
    return parsed;
}
