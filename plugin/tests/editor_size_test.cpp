// The editor's first size on screens of every size: the preferred 1180 x 980
// where it fits with the window around it, else the usable area, never below
// the smallest size.
#include "EditorSize.h"

#include <gtest/gtest.h>

TEST (EditorSize, TheFirstSizeFitsTheUsableAreaWithinTheLimits)
{
    const struct { const char* screen; juce::Rectangle<int> area; int width, height; } cases[] = {
        { "1920 x 1200", { 0, 0, 1920, 1200 }, 1180, 980 },
        { "1920 x 1080 under a 40-pixel panel", { 0, 40, 1920, 1040 }, 1180, 960 },
        { "1280 x 1024", { 0, 0, 1280, 1024 }, 1180, 944 },
        { "1280 x 1000", { 0, 0, 1280, 1000 }, 1180, 920 },
        { "1024 x 768", { 0, 0, 1024, 768 }, 1000, 700 },
        { "800 x 600, smaller than the limits", { 0, 0, 800, 600 }, 900, 700 },
        { "no display", {}, 1180, 980 },
    };
    for (const auto& c : cases)
    {
        const auto size = editorSize::first (c.area);
        EXPECT_EQ (size.x, c.width) << c.screen;
        EXPECT_EQ (size.y, c.height) << c.screen;
    }
}
