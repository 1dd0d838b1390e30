// mFader: its children, binding, level and automix ballistics, layout and painted scale.
#include "controls/meterfadercontrol.h"

#include "controls/colours.h"
#include "controls/fadercontrol.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cmath>

namespace
{
constexpr juce::uint32 levelColour = 0xff00ec27;
constexpr juce::uint32 amixColour = 0xff2070ff;
constexpr float emptyBar = -80.0f;
constexpr float amixFloor = -20.0f;

const char* const stripLabels[8] = {"10", "5", "0", "5", "10", "20", "30", "50"};
const char* const knobLabels[8] = {"-10", "-20", "-30", "-40", "-50", "-60", "-70", "-80"};
const char* const sendsLabels[5] = {"10", "0 ", "-10", "-30", "-oo"};

bool preferenceOn(Cparam* Clocalprefs::*field)
{
    return root != nullptr && root->localprefs != nullptr && root->localprefs->*field != nullptr &&
           (root->localprefs->*field)->getInt() != 0;
}

bool channelFaderMoveSelects()
{
    return root != nullptr && root->localprefs != nullptr && root->localprefs->autosel[1] != nullptr &&
           root->localprefs->autosel[1]->getInt() != 0;
}
} // namespace

// ---- AutomixSlider

AutomixSlider::AutomixSlider() : juce::Slider(juce::Slider::ThreeValueVertical, juce::Slider::NoTextBox) {}

double AutomixSlider::trackLength() const
{
    return static_cast<double>(getPositionOfValue(getMinimum()) - getPositionOfValue(getMaximum()));
}

void AutomixSlider::mouseDown(const juce::MouseEvent& e)
{
    dragging = false;
    framework = false;
    if (!isEnabled() || e.mods.isPopupMenu())
        return;
    if (isDoubleClickReturnEnabled() && e.mods.isAltDown())
    {
        framework = true;
        juce::Slider::mouseDown(e);
        return;
    }
    dragging = true;
    valueAtPress = getValue();
    yAtPress = e.position.y;
}

void AutomixSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (framework)
    {
        juce::Slider::mouseDrag(e);
        return;
    }
    const double length = trackLength();
    if (!dragging || length <= 0.0)
        return;
    const double pixels = static_cast<double>(yAtPress - e.position.y);
    // Whole positions only: a pointer that trembles by less than a position moves nothing.
    const double moved = std::trunc(pixels * (getMaximum() - getMinimum()) / length);
    // The setter notifies only when the position changes: one message per step.
    setValue(juce::jlimit(getMinimum(), getMaximum(), valueAtPress + moved), juce::sendNotificationSync);
}

void AutomixSlider::mouseUp(const juce::MouseEvent& e)
{
    if (framework)
        juce::Slider::mouseUp(e);
    dragging = false;
    framework = false;
}

// ---- mFader

mFader::mFader(MeterFaderType faderKind)
    : selected(faderKind == mfStrip), kind(faderKind), floor(faderKind == mfKnobGate ? -80.0f : -70.0f)
{
    amixSlider.setName("auto");
    valueSlider.setName(faderKind == mfStrip ? "main" : "knob");
    shown[0] = shown[1] = floor;
    const float barFloor = kind == mfKnobGate ? -80.0f : -60.0f;
    const juce::Colour barColour =
        kind == mfStrip ? juce::Colour(levelColour) : juce::Colour(levelColour).withMultipliedAlpha(0.5f);
    for (xMeter* bar : {&bar0, &bar1})
    {
        bar->setRange(barFloor, 0.0f, 1.0f);
        bar->setColour(barColour);
        bar->setValue(emptyBar);
        bar->setEnabled(false);
        bar->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*bar);
    }
    amixBar.setRange(amixFloor, 0.0f, 1.0f);
    amixBar.setColour(juce::Colour(amixColour));
    amixBar.setValue(amixFloor);
    amixBar.setEnabled(false);
    amixBar.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(amixBar);

    amixSlider.setSliderStyle(juce::Slider::ThreeValueVertical);
    amixSlider.setRange(0.0, 4096.0, 1.0);
    amixSlider.setMinValue(0.0, juce::dontSendNotification);
    amixSlider.setMaxValue(4096.0, juce::dontSendNotification);
    amixSlider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    amixSlider.setSliderSnapsToMousePosition(false);
    amixSlider.setWantsKeyboardFocus(false);
    amixSlider.addListener(this);
    addAndMakeVisible(amixSlider);

    valueSlider.setRange(0.0, 4096.0, 1.0);
    valueSlider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    valueSlider.setSliderStyle(juce::Slider::LinearVertical);
    valueSlider.setColour(juce::Slider::thumbColourId, juce::Colour(0xff808080).withMultipliedAlpha(0.5f));
    valueSlider.setSliderSnapsToMousePosition(false);
    valueSlider.addListener(this);
    addAndMakeVisible(valueSlider);

    followWheelPreference();
}

mFader::~mFader()
{
    valueSlider.removeListener(this);
    amixSlider.removeListener(this);
}

void mFader::setParam(Cparam* p)
{
    param = p;
    if (p == nullptr)
        return;
    setSliderRangeFor(valueSlider, *p);
    valueSlider.setValue(p->getInt(), juce::dontSendNotification);
    setVisible(true);
}

void mFader::setAmixParam(Cparam* p)
{
    amixParam = p;
    if (p == nullptr)
        return;
    setSliderRangeFor(amixSlider, *p);
    amixSlider.setMinValue(0.0, juce::dontSendNotification);
    amixSlider.setMaxValue(amixSlider.getMaximum(), juce::dontSendNotification);
    amixSlider.setValue(p->getInt(), juce::dontSendNotification);
}

void mFader::resetValue()
{
    if (param != nullptr)
        valueSlider.setValue(param->getInt(), juce::dontSendNotification);
}

void mFader::resetAmixValue()
{
    if (amixParam != nullptr)
        amixSlider.setValue(amixParam->getInt(), juce::dontSendNotification);
}

float mFader::getShownValue(int side) const
{
    return side == 1 ? shown[1] : shown[0];
}

void mFader::initMeter()
{
    shown[0] = shown[1] = floor;
    bar0.setValue(emptyBar);
    bar1.setValue(emptyBar);
}

float mFader::displayValue(float s) const
{
    if (kind == mfKnobGate || kind == mfKnobComp)
        return s;
    // The strip law: 0 dB at the top, -10 dB at -20, -30 dB at -40, and -70 dB at -60, the bottom of the bar.
    if (s > -10.0f)
        return 2.0f * s;
    if (s > -30.0f)
        return s - 10.0f;
    return 0.5f * s - 25.0f;
}

void mFader::setMeter(int side, short value)
{
    if (side != 0 && side != 1)
        return;
    // Offline first: a bar held at its value would otherwise stay up once the mixer is gone.
    if (!meterLinkOnline())
    {
        initMeter();
        return;
    }
    const float v = static_cast<float>(value) / 256.0f;
    float& s = shown[side];
    if (v > s)
        s = v;
    else if (s > floor && v < s - 3.0f)
        s -= 3.0f;
    else
        return;
    (side == 0 ? bar0 : bar1).setValue(displayValue(s));
}

void mFader::setAmixMeter(int, short value)
{
    // Offline the bar is empty and the stored value too, so the first value after going online is shown.
    const float d =
        meterLinkOnline() ? juce::jlimit(amixFloor, 0.0f, amixFloor - static_cast<float>(value) / 256.0f) : amixFloor;
    if (d == amixShown)
        return;
    amixShown = d;
    amixBar.setValue(d);
}

void mFader::setFaderCapColour(juce::Colour colour)
{
    valueSlider.setColour(juce::Slider::thumbColourId, colour);
}

void mFader::setStereoMeter(bool two)
{
    stereo = two ? 2 : 1;
    resized();
}

void mFader::followWheelPreference()
{
    const bool wheel = !preferenceOn(&Clocalprefs::mousewheeloff);
    valueSlider.setScrollWheelEnabled(wheel);
    amixSlider.setScrollWheelEnabled(wheel);
}

void mFader::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    if (kind == mfStrip)
    {
        const int x = static_cast<int>(0.8f * static_cast<float>(w));
        const int y = static_cast<int>(0.3f * static_cast<float>(h));
        if (stereo == 2)
        {
            bar0.setBounds(x - 1, y, 2, 123);
            bar1.setBounds(x + 2, y, 2, 123);
            bar1.setVisible(true);
        }
        else
        {
            bar0.setBounds(x, y, 2, 123);
            bar1.setVisible(false);
        }
        if (showAmix)
        {
            amixSlider.setBounds(x, 6, static_cast<int>(0.2f * static_cast<float>(w)), 106);
            amixBar.setBounds(x, 12, 2, 47);
        }
        amixSlider.setVisible(showAmix);
        amixBar.setVisible(showAmix);
        valueSlider.setBounds(static_cast<int>(0.2f * static_cast<float>(w)), 1,
                              static_cast<int>(0.6f * static_cast<float>(w)), h);
        if (h > 36)
            valueSlider.setMouseDragSensitivity(preferenceOn(&Clocalprefs::fdrfine) ? 2 * h : h - 36);
    }
    else
    {
        bar0.setBounds(22, 9, 8, h - 18);
        bar1.setVisible(false);
        amixSlider.setVisible(false);
        amixBar.setVisible(false);
        valueSlider.setBounds(11, 0, w - (kind == mfKnobSends ? 12 : 14), h);
    }
    initMeter();
    amixShown = amixFloor;
    amixBar.setValue(amixFloor);
    followWheelPreference();
}

void mFader::sliderValueChanged(juce::Slider* slider)
{
    if (slider == &amixSlider)
    {
        if (showAmix && amixParam != nullptr)
        {
            amixParam->setInt(static_cast<int>(amixSlider.getValue()));
            // Only the middle thumb moves: the outer ones go back to the ends.
            amixSlider.setMinValue(0.0, juce::dontSendNotification);
            amixSlider.setMaxValue(amixSlider.getMaximum(), juce::dontSendNotification);
        }
    }
    else if (slider == &valueSlider && param != nullptr)
    {
        param->setInt(static_cast<int>(valueSlider.getValue()));
        if (channelFaderMoveSelects() && local != nullptr && local->chan != nullptr)
            for (int j = 0; j < numStrips; ++j)
                if (root->ch[j] != nullptr && root->ch[j]->mix != nullptr && root->ch[j]->mix->fader == param)
                    local->chan->selidx->setInt(j);
    }
    followWheelPreference();
}

void mFader::paint(juce::Graphics& g)
{
    if (kind == mfStrip)
        paintStripScale(g);
    else
        paintKnobScale(g);
}

void mFader::paintStripScale(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float fw = static_cast<float>(w);
    const int t = static_cast<int>(static_cast<float>(h - 166) * 0.5f);
    const juce::Colour scale(selected ? palette::text : palette::grey);

    g.setColour(juce::Colours::black);
    const int grooveX = static_cast<int>(0.8f * fw);
    const int grooveW = stereo == 2 ? 3 : 2;
    if (showAmix)
        g.fillRect(grooveX, t - 6, grooveW, h - 2 * t + 5);
    else
        g.fillRect(grooveX, t + 41, grooveW, h - 2 * t - 40);

    g.setColour(scale);
    for (int i = 0; i < 16; ++i)
        g.drawHorizontalLine(static_cast<int>(static_cast<float>(t) + 10.375f * static_cast<float>(i)), 10.0f,
                             i == 4 ? fw - 3.0f : fw - 11.0f);
    g.drawHorizontalLine(t + 166, 0.0f, fw - 3.0f);
    // The labels column is left of the meter bars: a bar's repaint band lays out no text. The test allows the glyphs'
    // edges a margin beyond their boxes.
    const auto label = [t](int k) {
        return juce::Rectangle<float>(0.0f, static_cast<float>(t) + 20.75f * static_cast<float>(k) - 5.0f, 9.0f, 11.0f);
    };
    if (g.clipRegionIntersects(label(0).getUnion(label(7)).expanded(3.0f).getSmallestIntegerContainer()))
    {
        g.setFont(juce::Font("Arial", 10.0f, juce::Font::bold));
        for (int k = 0; k < 8; ++k)
            g.drawText(stripLabels[k], label(k), juce::Justification::centredRight, false);
    }

    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.5f * fw - 2.0f, 8.0f, 3.0f, static_cast<float>(h - 16), 2.0f);
    g.setColour(juce::Colour(0xff2f2f2f));
    g.drawVerticalLine(w / 2 - 3, 9.0f, static_cast<float>(h - 9));
    g.setColour(juce::Colour(0xff3b3b3b));
    g.drawVerticalLine(w / 2 + 1, 9.0f, static_cast<float>(h - 9));
}

void mFader::paintKnobScale(juce::Graphics& g)
{
    const float fw = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setFont(juce::Font("Arial", 10.0f, juce::Font::bold));
    const juce::Colour line(palette::grey);
    const juce::Colour text(palette::text);

    if (kind == mfKnobSends)
    {
        const float p = (h - 18.0f) / 8.0f;
        for (int j = 0; j <= 4; ++j)
        {
            const float fj = static_cast<float>(j);
            g.setColour(line);
            g.drawHorizontalLine(static_cast<int>(2.0f * fj * p + 9.0f), 14.0f, fw - 2.0f);
            if (j > 0)
                g.drawHorizontalLine(static_cast<int>((2.0f * fj - 1.0f) * p + 9.0f), 16.0f, fw - 4.0f);
            g.setColour(text);
            g.drawText(sendsLabels[j],
                       juce::Rectangle<float>(0.0f, 2.0f * fj * p + 4.0f, j == 4 ? 13.0f : 12.0f, 11.0f),
                       juce::Justification::centredRight, false);
        }
        return;
    }

    const int m = kind == mfKnobGate ? 8 : 6;
    const float p = (h - 18.0f) / static_cast<float>(m);
    for (int j = 0; j < m; ++j)
    {
        const float y = static_cast<float>(j + 1) * p;
        g.setColour(line);
        g.drawHorizontalLine(static_cast<int>(9.0f + y), 13.0f, fw - 2.0f);
        g.setColour(text);
        g.drawText(knobLabels[j], juce::Rectangle<float>(0.0f, y + 4.0f, 12.0f, 11.0f),
                   juce::Justification::centredRight, false);
    }
    g.setColour(line);
    g.drawHorizontalLine(9, 0.0f, fw);
}
