// The left header column of the channel pages, and what both columns share.
#include "pages/inputfield.h"

#include "model/pfactory_strip.h"
#include "pages/pagelook.h"

namespace headercolumn
{
void paintDefaultName(juce::Graphics& g, int strip, int width, int height)
{
    g.setColour(juce::Colour(pagelook::text));
    g.setFont(juce::Font("Arial", 14.0f, juce::Font::plain));
    g.drawText(juce::String::fromUTF8(defaultStripName(strip)), 0, height - 50, width, 20, juce::Justification::centred,
               true);
}
} // namespace headercolumn

ChannelInputField::ChannelInputField(MainContentComponent* main, int s)
    : mainContentComponent(main), strip(s), nameField(s, true, true)
{
    setName("ChannelInputField");
    addAndMakeVisible(nameField);
    addAndMakeVisible(meter);
    meter.setBackgroundDark(true);
    setParams(s);
}

void ChannelInputField::setParams(int s)
{
    strip = s;
    nameField.setParams(s);
    // The default name already stands under the meter, so an unnamed strip leaves the field blank.
    if (const Cchconfig* config = stripConfig(s); config != nullptr && config->name->getStringRef()[0] == 0)
        nameField.setName(" ");
    meter.setStereoMeter(headercolumn::isStereoStrip(s));
    meter.initMeter();
    resized();
    repaint();
}

void ChannelInputField::setMeter(const short* row)
{
    if (row == nullptr)
        return;
    meter.setMeter(0, row[0]);
    if (headercolumn::isStereoStrip(strip))
        meter.setMeter(1, row[1]);
}

void ChannelInputField::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(pagelook::panel));
    g.fillRect(14, 63, 49, 238);
    headercolumn::paintDefaultName(g, strip, getWidth(), getHeight());
}

void ChannelInputField::resized()
{
    nameField.setBounds(2, 2, 75, 55);
    meter.setBounds(15, 75, 47, 205);
    // The meter lays its bars out again even when its bounds stay the same (a mono/stereo change).
    meter.resized();
}
