// The gradient bar xMeter, the single LED gui_meter_led and the meters' view of the link's online flag.
#include "controls/metercontrol.h"

#include "controls/colours.h"
#include "images/ImageResources.h"
#include "link/OscCom.h"

#include <cmath>

namespace
{
const char* const ledOnImages[5] = {"MeterLEDOnLow_png", "MeterLEDOnLoMid_png", "MeterLEDOnMid_png",
                                    "MeterLEDOnHiMid_png", "MeterLEDOnHigh_png"};
const char* const ledOffImages[5] = {"MeterLEDOffLow_png", "MeterLEDOffLoMid_png", "MeterLEDOffMid_png",
                                     "MeterLEDOffHiMid_png", "MeterLEDOffHigh_png"};
const char* const grLedImages[7] = {"GRLED1_png", "GRLED2_png", "GRLED3_png", "GRLED4_png",
                                    "GRLED5_png", "GRLED6_png", "GRLED7_png"};
const char* const grLedHiImages[7] = {"GRLED1hi_png", "GRLED2hi_png", "GRLED3hi_png", "GRLED4hi_png",
                                      "GRLED5hi_png", "GRLED6hi_png", "GRLED7hi_png"};

constexpr juce::uint32 yellow = 0xffffff00;
constexpr juce::uint32 red = 0xffff0000;
constexpr juce::uint32 ledRedOn = 0xffff0000;
constexpr juce::uint32 ledRedOff = 0xff4d0000;
} // namespace

bool meterLinkOnline()
{
    return osc_comm != nullptr && osc_comm->online.load(std::memory_order_relaxed);
}

// ---- xMeter

xMeter::xMeter(MetType meterKind) : kind(meterKind)
{
    // A bar draws only inside its bounds and has no children: the framework may skip saving and clipping the
    // graphics state for it, which every meter's repaint would otherwise pay for.
    setPaintingIsUnclipped(true);
}

void xMeter::setRange(float newFloor, float newTop, float)
{
    floor = newFloor;
    top = newTop;
    repaint();
}

void xMeter::setColour(juce::Colour c)
{
    if (c == colour)
        return;
    colour = c;
    ++repaints;
    repaint();
}

void xMeter::setValue(float dB)
{
    if (dB == value)
        return;
    const bool reduction = kind == metReduction || kind == metReductionRed;
    const float h = static_cast<float>(getHeight());
    // Where the fill ends, from the top: a level bar fills below its edge, a reduction bar above it.
    const auto fillEnd = [&]
    {
        const float edge = juce::jlimit(0.0f, h, barEdge(h));
        return reduction ? h - edge : edge;
    };
    const float before = fillEnd();
    value = dB;
    const float after = fillEnd();
    ++repaints;
    if (!reduction && kind != metLevel && kind != metLevelAlt)
    {
        repaint();
        return;
    }
    // The fills and their gradients are fixed to the bar, so only the rows between the old and the new end change
    // (a pixel more on each side for the edges' antialiasing). Repainting only that band keeps the parents' repaints
    // small while every meter streams.
    const int top = juce::jmax(0, static_cast<int>(std::floor(juce::jmin(before, after))) - 1);
    const int bottom = juce::jmin(getHeight(), static_cast<int>(std::ceil(juce::jmax(before, after))) + 1);
    if (bottom > top)
        repaint(0, top, getWidth(), bottom - top);
}

float xMeter::barEdge(float height) const
{
    if (value <= floor || floor >= 0.0f)
        return height;
    return height * value / floor;
}

void xMeter::paint(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float y = juce::jlimit(0.0f, h, barEdge(h));
    if (y >= h)
        return;

    switch (kind)
    {
        case metLevel:
        case metLevelAlt:
        {
            const float tenth = 0.1f * h;
            const juce::ColourGradient body(colour, 0.0f, 0.9f * h, juce::Colour(yellow), 0.0f, tenth, false);
            if (y < tenth)
            {
                g.setGradientFill(
                    juce::ColourGradient(juce::Colour(yellow), 0.0f, tenth, juce::Colour(red), 0.0f, 0.0f, false));
                g.fillRect(0.0f, y, w, tenth + 0.5f - y);
                g.setGradientFill(body);
                g.fillRect(0.0f, tenth, w, h - tenth);
            }
            else
            {
                g.setGradientFill(body);
                g.fillRect(0.0f, y, w, h - y);
            }
            break;
        }
        case metReduction:
            g.setGradientFill(juce::ColourGradient(colour, 0.0f, 0.0f, juce::Colour(palette::accent), 0.0f, h, false));
            g.fillRect(0.0f, 0.0f, w, h - y);
            break;
        case metReductionRed:
            g.setGradientFill(
                juce::ColourGradient(juce::Colours::transparentBlack, 0.0f, -h, juce::Colour(red), 0.0f, h, false));
            g.fillRect(0.0f, 0.0f, w, h - y);
            break;
        default:
            break;
    }
}

// ---- gui_meter_led

gui_meter_led::gui_meter_led(MetType ledKind, int) : kind(ledKind)
{
    if (kind >= metLedLow && kind <= metLedHigh)
    {
        onImage = corvel::getImage(ledOnImages[kind - metLedLow]);
        offImage = corvel::getImage(ledOffImages[kind - metLedLow]);
    }
    else if (kind >= metGrLed1 && kind <= metGrLed7)
        onImage = corvel::getImage(grLedImages[kind - metGrLed1]);
    else if (kind >= metGrLedHi1 && kind <= metGrLedHi7)
        onImage = corvel::getImage(grLedHiImages[kind - metGrLedHi1]);
    else if (kind == metLimiterLed)
        onImage = corvel::getImage("PrecisionLimiter_GRLed_png");
}

void gui_meter_led::setLedState(bool state)
{
    if (state == on)
        return;
    on = state;
    ++repaints;
    repaint();
}

void gui_meter_led::paint(juce::Graphics& g)
{
    if (kind >= metLedLow && kind <= metLedHigh)
    {
        const juce::Image& image = on ? onImage : offImage;
        if (image.isValid())
            g.drawImageAt(image, 0, 0);
    }
    else if (kind >= metGrLed1 && kind <= metLimiterLed)
    {
        // A two-state image: the off state above, the on state below.
        if (!onImage.isValid())
            return;
        const int w = onImage.getWidth();
        const int half = onImage.getHeight() / 2;
        g.drawImage(onImage, 0, 0, w, half, 0, on ? half : 0, w, half);
    }
    else if (kind <= 4)
        g.fillAll(juce::Colour(on ? ledRedOn : ledRedOff));
}
