// The right header column of the channel pages.
#include "pages/outputfield.h"

#include "pages/inputfield.h"
#include "pages/pagelook.h"

// Shows one strip's name and meter; setParams chooses one or two bars and clears them, then
// setMeter feeds values 4 and 5 of each row it is given.
ChannelOutputField::ChannelOutputField(MainContentComponent* main, int s) : mainContentComponent(main), strip(s)
{
    setName("ChannelOutputField");
    addAndMakeVisible(meter);
    meter.setBackgroundDark(true);
    setParams(s);
}

void ChannelOutputField::setParams(int s)
{
    strip = s;
    meter.setStereoMeter(headercolumn::isStereoStrip(s));
    meter.initMeter();
    resized();
    repaint();
}

void ChannelOutputField::setMeter(const short* row)
{
    if (row == nullptr)
        return;
    meter.setMeter(0, row[4]);
    if (headercolumn::isStereoStrip(strip))
        meter.setMeter(1, row[5]);
}

void ChannelOutputField::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(14, 2, 49, 299);
    headercolumn::paintDefaultName(g, strip, getWidth(), getHeight());
}

void ChannelOutputField::resized()
{
    meter.setBounds(15, 15, 47, 265);
    // JUCE's setBounds calls resized only when the size changes, so this call makes the meter lay
    // itself out again after a mono/stereo switch.
    meter.resized();
}
