// A review picture of the effect faceplates as the editor shows them: each panel background with the knobs, faders
// and switches that its panel places over it.
#pragma once

#include "Manifest.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace imagegen
{
struct DrawnImage
{
    Entry entry;
    juce::Image image;
};

juce::Image makePanelPreview(const std::vector<DrawnImage>& drawn);
} // namespace imagegen
