// gMeter: the ballistics and display law of the graduated meters, their layout and their painted scale.
#include "controls/gradmetercontrol.h"

#include "controls/colours.h"

// Turns raw meter values into bar positions and paints the dB scale beside them. The constructor
// copies a kind's setup and creates both bars, resized() places them and derives the line pitch,
// and paint() draws the scale from that same pitch. Values enter through setMeter(), which keeps
// one shown value per side and passes it to that side's bar. Going offline or being laid out again
// drops both sides to the floor. This table and kindSetup are indexed by GradMeterType, so their
// rows must keep the order of the enum.
const float meter_min[numGradMeterTypes] = {-70.0f, -70.0f, -60.0f, -18.0f, -12.0f, -9.0f, -30.0f};

namespace
{
struct KindSetup
{
    MetType bar;
    juce::uint32 colour;
    float alpha;
    int topOffset;
    int lines;
    bool dark;
    bool labels;
};

constexpr KindSetup kindSetup[numGradMeterTypes] = {
    {metLevelAlt, 0xff00ec27, 0.5f, 5, 7, false, true},     {metLevelAlt, 0xff00ec27, 0.5f, 5, 7, true, false},
    {metReductionRed, 0xffff0000, 1.0f, 5, 6, false, true}, {metReductionRed, 0xffff0000, 1.0f, 5, 6, false, true},
    {metReduction, 0xff2070ff, 1.0f, 5, 6, false, true},    {metReductionRed, 0xffff0000, 1.0f, 0, 6, false, true},
    {metReductionRed, 0xffff0000, 1.0f, 0, 6, false, true},
};

// These texts name real levels on the stretched scale of displayValue(). Each main line is 10 dB
// of bar range, so the first stands at -10 on the bar, which is a level of -5 dB, and the third at
// -30, a level of -20 dB.
const char* const levelLabels[6] = {" -5", "-10", "-20", "-30", "-40", "-50"};
// The reduction scales are linear: the floor divided by six lines gives 10, 3 and 2 dB per line
// for the gate, compressor and output kinds.
const char* const gateLabels[6] = {" 10", " 20", " 30", " 40", " 50", " 60"};
const char* const compLabels[6] = {"  3", "  6", "  9", " 12", " 15", " 18"};
const char* const outputLabels[6] = {"  2", "  4", "  6", "  8", " 10", " 12"};

// The width of the label column a kind-1 meter adds when its scale is shown.
constexpr int labelColumn = 12;

bool validKind(int kind)
{
    return kind >= 0 && kind < numGradMeterTypes;
}
} // namespace

// A kind outside the enum gets the level floor and no bars; setMeter(), resized() and paint() then
// return early, and showFloor() skips the missing bars.
gMeter::gMeter(GradMeterType meterKind)
    : kind(meterKind), floor(validKind(meterKind) ? meter_min[meterKind] : meter_min[gmLevel])
{
    shown[0] = shown[1] = floor;
    // A thin meter paints all of itself black under its bar: a change of its value then paints nothing beneath it.
    setOpaque(kind == gmThin || kind == gmThinMixer);
    if (!validKind(kind))
        return;
    const KindSetup& k = kindSetup[kind];
    topOffset = k.topOffset;
    lines = k.lines;
    dark = k.dark;
    showScale = k.labels;
    for (auto& bar : bars)
    {
        bar = std::make_unique<xMeter>(k.bar);
        bar->setRange(floor, 0.0f, 1.0f);
        bar->setColour(juce::Colour(k.colour).withMultipliedAlpha(k.alpha));
        bar->setValue(floor);
        bar->setEnabled(false);
        // A press on a bar goes to the meter beneath it.
        bar->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*bar);
    }
}

gMeter::~gMeter() = default;

float gMeter::getShownValue(int side) const
{
    return side == 1 ? shown[1] : shown[0];
}

const xMeter* gMeter::getBar(int side) const
{
    return (side == 0 || side == 1) ? bars[side].get() : nullptr;
}

void gMeter::showFloor()
{
    shown[0] = shown[1] = floor;
    for (auto& bar : bars)
        if (bar != nullptr)
            bar->setValue(floor);
}

void gMeter::initMeter()
{
    showFloor();
}

float gMeter::displayValue(float s) const
{
    if (!isLevelKind())
        return s;
    // 0 dB is the top, -10 dB shows -20, and everything below -60 dB is at the bottom of the floor..0 bar.
    return s > -10.0f ? 2.0f * s : s - 10.0f;
}

// Level kinds rise at once and fall in steps, so their fall speed depends on how often this is
// called, even with an unchanged value. The reduction kinds follow the value directly.
void gMeter::setMeter(int side, short value)
{
    if ((side != 0 && side != 1) || bars[0] == nullptr)
        return;
    // Offline first: a meter held at its value would otherwise never fall once the mixer is gone.
    if (!meterLinkOnline())
    {
        showFloor();
        return;
    }

    const float v = static_cast<float>(value) / 256.0f;
    float& s = shown[side];
    if (isLevelKind())
    {
        // From -10 with a steady input of -20 the calls show -13, -16 and -19, and then it holds,
        // since the input is no longer more than 1 dB below. The floor test stops the fall; the
        // last step can end slightly under the floor, as from -69 to -72.
        if (v > s)
            s = v;
        else if (s <= floor)
            return;
        else if (v < s - 3.0f)
            s -= 3.0f;
        else if (v < s - 1.0f)
            s -= 1.0f;
        else
            return;
    }
    else
    {
        // Turns the reduction round so that more of it gives a higher shown value. With a floor of
        // -18, a reduction of -6 shows as -12, none shows as -18, and -18 or deeper shows as 0.
        const float d = juce::jlimit(floor, 0.0f, floor - v);
        if (d == s)
            return;
        s = d;
    }
    bars[side]->setValue(displayValue(s));
}

void gMeter::setStereoMeter(bool twoBars)
{
    stereo = twoBars ? 2 : 1;
}

void gMeter::setBackgroundDark(bool isDark)
{
    dark = isDark;
}

void gMeter::resized()
{
    if (bars[0] == nullptr)
        return;
    const int h = getHeight();
    // Leaves a pixel free at each end of the bar. A level meter 145 high has its bar from 6 to
    // 143, between the border lines at 5 and 144.
    const int e = h - topOffset - 2;
    const bool reductionScale = kind == gmGate || kind == gmComp || kind == gmOutput;
    // The reduction scales start at the very top and leave their offset free at the bottom
    // instead.
    const int y = reductionScale ? 1 : topOffset + 1;
    const bool two = stereo == 2;

    // Hidden first, because only a level kind with two bars shows it again; a change from two bars
    // to one needs this.
    bars[1]->setVisible(false);
    switch (kind)
    {
        case gmLevel:
        case gmLevelDark:
        {
            const int shift = kind == gmLevelDark && showScale ? labelColumn : 0;
            const int single = (kind == gmLevel ? 18 : 5) + shift;
            const int left = (kind == gmLevel ? 15 : 3) + shift;
            if (two)
            {
                bars[0]->setBounds(left, y, 8, e);
                bars[1]->setBounds(left + 10, y, 8, e);
                bars[1]->setVisible(true);
            }
            else
                bars[0]->setBounds(single, y, 12, e);
            // A level scale has a half step between its main lines, hence twice the line count:
            // height 145 gives 140 / 14 = 10, with main lines every 20 pixels.
            pitch = static_cast<float>(h - topOffset) / static_cast<float>(2 * lines);
            break;
        }
        case gmGate:
        case gmComp:
        case gmOutput:
            bars[0]->setBounds(14, y, 8, e);
            pitch = static_cast<float>(h - topOffset) / static_cast<float>(lines);
            break;
        default:
            bars[0]->setBounds(1, 1, 3, h - 2);
            break;
    }
    // A new layout clears the reading; the next setMeter() call brings it back.
    showFloor();
}

void gMeter::paint(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float fw = static_cast<float>(w);
    if (kind == gmThin || kind == gmThinMixer)
    {
        // The constructor declares the thin kinds opaque, so this fill must cover the whole
        // component.
        g.fillAll(juce::Colours::black);
        return;
    }
    if (!validKind(kind))
        return;

    const juce::Colour lineColour(dark ? palette::grey : palette::darkBack);
    const juce::Colour textColour(dark ? palette::text : palette::darkBack);
    const float t = static_cast<float>(topOffset);
    const float p = pitch;
    g.setFont(juce::Font("Arial", 10.0f, juce::Font::plain));
    const auto label = [&](const char* text, float x, float y)
    {
        g.setColour(textColour);
        g.drawText(text, juce::Rectangle<float>(x, y, 12.0f, 11.0f), juce::Justification::centredRight, false);
    };
    const auto line = [&](float y, float x1, float x2)
    {
        g.setColour(lineColour);
        g.drawHorizontalLine(static_cast<int>(y), x1, x2);
    };

    switch (kind)
    {
        case gmLevel:
            for (int j = 0; j < lines; ++j)
            {
                // Main lines reach 2 pixels further right than the half-step lines that follow
                // them.
                line(2.0f * static_cast<float>(j) * p + t, 13.0f, fw - 10.0f);
                line(static_cast<float>(2 * j + 1) * p + t, 13.0f, fw - 12.0f);
            }
            line(t, 4.0f, fw - 4.0f);
            line(static_cast<float>(h - 1), 4.0f, fw - 4.0f);
            if (showScale)
                for (int j = 1; j <= 6; ++j)
                    label(levelLabels[j - 1], 0.0f, 2.0f * static_cast<float>(j) * p + t - 5.0f);
            break;
        case gmLevelDark:
        {
            const float shift = showScale ? static_cast<float>(labelColumn) : 0.0f;
            const float right = (stereo == 2 ? 22.0f : 20.0f) + shift;
            for (int j = 0; j < lines; ++j)
                line(2.0f * static_cast<float>(j) * p + t, 2.0f + shift, right);
            line(t, 0.0f, fw);
            line(static_cast<float>(h - 1), 0.0f, fw);
            if (showScale)
                for (int j = 1; j <= 6; ++j)
                    label(levelLabels[j - 1], 0.0f, 2.0f * static_cast<float>(j) * p + t - 5.0f);
            break;
        }
        default:
        {
            const char* const* texts = kind == gmGate ? gateLabels : kind == gmComp ? compLabels : outputLabels;
            for (int j = 1; j <= lines; ++j)
                line(static_cast<float>(j) * p, 6.0f, fw - 14.0f);
            line(0.0f, 0.0f, fw);
            // The second bound keeps the index inside the six texts if a kind is given more lines.
            if (showScale)
                for (int j = 0; j < lines && j < 6; ++j)
                    label(texts[j], fw - 12.0f, static_cast<float>(j + 1) * p - 6.0f);
            break;
        }
    }
}
