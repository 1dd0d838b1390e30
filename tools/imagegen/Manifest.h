// The image manifest as the generator reads it: one entry per embedded image with its size, its frame layout and
// the recipe that draws it.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{
enum class Layout
{
    single,
    frames, // count frames side by side
    rows    // count rows stacked, top first
};

struct Entry
{
    juce::String name; // resource name without the "_png" ending
    int width = 0, height = 0;
    Layout layout = Layout::single;
    int count = 1;
    juce::String recipe;
    juce::StringPairArray args;
    int line = 0;

    juce::String arg(const juce::String& key, const juce::String& fallback = {}) const;
    int frameWidth() const { return layout == Layout::frames ? width / count : width; }
    int frameHeight() const { return layout == Layout::rows ? height / count : height; }
    int numFrames() const { return layout == Layout::single ? 1 : count; }
    // The bounds of frame or row i inside the image.
    juce::Rectangle<int> frame(int i) const;
};

// Reads the manifest; on a malformed line returns false and describes it in error.
bool readManifest(const juce::File& file, juce::Array<Entry>& entries, juce::String& error);
} // namespace imagegen
