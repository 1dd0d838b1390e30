// The look the setup pages share: the dark panel with the page title, and the row labels beside the controls.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace setuppage
{
// Fills `page`'s bounds inset by 5 pixels in 0xff111111 and draws `title` in bold Arial 16 in 0xffededed,
// left-aligned and vertically centred in (x, 15, width, 30); then leaves plain Arial 14 in 0xffededed set for the
// labels. GUI thread.
void paintPanel(juce::Graphics& g, const juce::Component& page, const char* title, int x, int width);

// A label left-aligned and vertically centred in 160 x 30 at (x, y), in the current colour and font. GUI thread.
void drawLabel(juce::Graphics& g, const char* text, int x, int y);
} // namespace setuppage
