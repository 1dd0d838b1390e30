// Pixel probes of the sends, main output, gate and compressor page tests: how much bright drawing (text, lit
// elements) an area of a screenshot holds.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel::test
{
// The number of pixels inside `area` brighter than 0.6.
inline int brightPixelsIn(const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    return n;
}
} // namespace corvel::test
