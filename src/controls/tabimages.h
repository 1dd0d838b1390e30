// The image buttons on the tabs of a tabbed component (the channel tabs of the fader section, the Setup and In/Out
// modules): a 36 by 36 button on a tab's bar button, lit for the current tab by its owner. GUI thread only.
#pragma once

#include "controls/buttoncontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The off and on image names of a tab's image button.
struct sTabImages
{
    const char* off;
    const char* on;
};

// Puts a new 36 by 36 image button on tab `tab` as the tab bar button's extra component (the bar button owns it),
// both triggered on mouse down, and routes its clicks to `listener`; null when the tab does not exist. GUI thread.
iButton* addTabImageButton(juce::TabbedComponent& tabs, int tab, const sTabImages& images,
                           juce::Button::Listener* listener);
