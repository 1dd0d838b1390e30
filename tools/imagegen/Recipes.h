// The recipe families of the image generator. Each draws one manifest entry into an image of the entry's size.
#pragma once

#include "Manifest.h"

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{
// Draws the entry; false with a message for an unknown recipe or argument.
bool drawEntry(const Entry& e, juce::Image& image, juce::String& error);

// Families, by file.
bool drawControl(const Entry& e, juce::Graphics& g, juce::String& error);    // cap, track, knob, vu, switch, led, digit
bool drawButtonLike(const Entry& e, juce::Graphics& g, juce::String& error); // button, icon
bool drawTextLike(const Entry& e, juce::Graphics& g, juce::String& error);   // label, scale, misc
bool drawPanel(const Entry& e, juce::Graphics& g, juce::String& error);      // panel, rack
} // namespace imagegen
