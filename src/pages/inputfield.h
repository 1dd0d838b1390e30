// The two narrow columns that frame the channel pages: `ChannelInputField` at the left edge (the strip's name field,
// its input level meter, its default name) and `ChannelOutputField` (outputfield.h) at the right edge. Each page owns
// one of each, re-targets them in its setParams and hands them the rows of meter slot 0, the selected strip's meters.
// This file also holds what both columns share: which strips get stereo meters and the default-name caption.
#pragma once

#include "controls/gradmetercontrol.h"
#include "surface/channelstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MainContentComponent;

namespace headercolumn
{
// Where a page places its columns (the EQ pages use the second pair).
inline const juce::Rectangle<int> leftBounds{1, 1, 80, 331};
inline const juce::Rectangle<int> rightBounds{801, 1, 80, 331};
inline const juce::Rectangle<int> eqLeftBounds{0, 0, 80, 332};
inline const juce::Rectangle<int> eqRightBounds{800, 0, 80, 332};

// The returns (16-20) and the strips above 30 have two-bar meters; every other strip one.
constexpr bool isStereoStrip(int strip)
{
    return (strip >= 16 && strip <= 20) || strip > 30;
}

// Draws the strip's default name centred in (0, height - 50, width, 20) in plain Arial 14, 0xffededed, shortened
// with an ellipsis. GUI thread.
void paintDefaultName(juce::Graphics& g, int strip, int width, int height);
} // namespace headercolumn

class ChannelInputField : public juce::Component
{
public:
    // Built for `strip`; the name field opens the name and colour editor on every click. GUI thread.
    ChannelInputField(MainContentComponent* main, int strip);

    // Shows strip 0-35: its name (a blank when it has none, the default name standing under the meter) and colour,
    // and a stereo or mono meter at its floor. GUI thread.
    void setParams(int strip);
    // A row of meter slot 0: side 0 takes word 0, side 1 word 1 for a stereo strip. GUI thread.
    void setMeter(const short* row);

    int getStrip() const { return strip; }
    NameField& getNameField() { return nameField; }
    gMeter& getMeter() { return meter; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    MainContentComponent* const mainContentComponent;
    int strip;
    NameField nameField;
    gMeter meter{gmLevel};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelInputField)
};
