// `ChannelOutputField`, the right header column of the channel pages: the strip's output level meter and its default
// name (the shared part of both columns is in inputfield.h).
#pragma once

#include "controls/gradmetercontrol.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

class ChannelOutputField : public juce::Component
{
public:
    // Built for `strip`. GUI thread.
    ChannelOutputField(MainContentComponent* main, int strip);

    // Shows strip 0-35: a stereo or mono meter at its floor. GUI thread.
    void setParams(int strip);
    // A row of meter slot 0: side 0 takes word 4, side 1 word 5 for a stereo strip. GUI thread.
    void setMeter(const short* row);

    int getStrip() const { return strip; }
    gMeter& getMeter() { return meter; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
    int strip;
    gMeter meter{gmLevel};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelOutputField)
};
