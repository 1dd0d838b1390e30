// Clicks with modifiers for the mixer-strip and Mixer page tests: the display-only switches act on the modifiers of
// the press that fires them.
#pragma once

#include "surface/surface_fixture.h"

namespace corvel::test
{
// A press and release at the component's centre with these modifiers, delivered straight to it.
inline void clickWith(juce::Component& c, juce::ModifierKeys mods)
{
    const juce::Point<float> centre = c.getLocalBounds().getCentre().toFloat();
    const juce::MouseEvent e = eventAt(c, centre, mods, centre);
    c.mouseDown(e);
    c.mouseUp(e);
}
} // namespace corvel::test
