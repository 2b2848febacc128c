// The editor's size limits and its first size. The standalone wrapper gives
// its window the editor's size even where the screen is smaller, which put
// the title bar off the top of a 1024-pixel screen: the first size is fitted
// to the screen's usable area, within the limits.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace editorSize
{
constexpr int minWidth = 900, minHeight = 700;
constexpr int maxWidth = 2400, maxHeight = 1800;
constexpr int preferredWidth = 1180, preferredHeight = 980;

// What a window adds around the editor: the standalone wrapper's title bar
// (26 pixels), its muted-input notice (30) and its resizable border (4 on
// each side), with room to spare for where it is placed.
constexpr int frameWidth = 24, frameHeight = 80;

// The first size for a screen whose usable area is given; an empty area
// (no display) gives the preferred size.
juce::Point<int> first (juce::Rectangle<int> usableArea);

// The usable area of the primary display, or an empty one when there is none.
juce::Rectangle<int> primaryUsableArea();
} // namespace editorSize
