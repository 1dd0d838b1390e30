// The window-state text the state file keeps for each window, in the form the framework writes it: an optional "fs "
// when the window is full screen, its bounds "x y width height", and optionally " frame " with the four sizes of the
// frame the window system draws around it (top, left, bottom, right). The text comes from a file, so it is read with
// every number clamped to a range where sums of a few of them stay far inside an int.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

struct sWindowStateText
{
    bool fullScreen = false;
    int x = 0, y = 0, width = 0, height = 0;
    struct sFrame
    {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    std::optional<sFrame> frame;
};

// Reads a window-state text as the framework's restore reads it; none when the framework would not restore it (too
// few numbers, an empty rectangle). Pure; any thread.
std::optional<sWindowStateText> readWindowStateText(const juce::String& text);
// The text of a window state, in the framework's form. Pure; any thread.
juce::String windowStateTextOf(const sWindowStateText& state);
