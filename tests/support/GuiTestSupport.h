// Helpers of the tests that draw: saving what a component shows as a PNG file in the artefact folder, where the
// screenshots of a run are looked at, and the pixel probes that check what a screenshot shows.
#pragma once

#include "support/TestSupport.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace corvel::test
{
// Writes `image` as the PNG file `name` in the artefact folder, replacing an older one; true when it was written.
inline bool saveArtefactPng(const juce::Image& image, const char* name)
{
    const juce::File file = artefactDir().getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

// How many pixels of `area` (clipped to the image) `match` accepts: the probe a screenshot test checks what it shows
// with.
inline int countPixels(const juce::Image& image, juce::Rectangle<int> area,
                       const std::function<bool(juce::Colour)>& match)
{
    const juce::Rectangle<int> clipped = area.getIntersection(image.getBounds());
    int n = 0;
    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            n += match(image.getPixelAt(x, y)) ? 1 : 0;
    return n;
}

// Hues the probes look for: a channel well above the other two.
inline bool isBluish(juce::Colour c)
{
    return c.getBlue() > 150 && c.getBlue() > c.getRed() + 60;
}
inline bool isReddish(juce::Colour c)
{
    return c.getRed() > 150 && c.getRed() > c.getGreen() + 60 && c.getRed() > c.getBlue() + 60;
}
inline bool isGreenish(juce::Colour c)
{
    return c.getGreen() > 150 && c.getGreen() > c.getRed() + 40 && c.getGreen() > c.getBlue() + 40;
}
inline bool isYellowish(juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() > 150 && c.getBlue() < 100;
}
inline bool isLight(juce::Colour c)
{
    return c.getRed() > 180 && c.getGreen() > 180 && c.getBlue() > 180;
}

// What `c` shows, with its children, at scale 1, as the PNG file `name` in the artefact folder.
inline bool saveSnapshotPng(juce::Component& c, const char* name)
{
    return saveArtefactPng(c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f), name);
}
// Whether two images hold the same pixels.
inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (!a.isValid() || a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace corvel::test
