// The mixer-strip column: the strip-range rules and the column's widgets, bindings, records and clicks.
#include "surface/mixerstrip.h"

#include "controls/buttoncontrol.h"
#include "controls/dyngraph.h"
#include "controls/eq_curve.h"
#include "controls/fadercontrol.h"
#include "controls/gradmetercontrol.h"
#include "controls/textbox.h"
#include "model/logic.h"
#include "pages/geq.h"

namespace mixerstrip
{
Widgets widgetsOf(int strip)
{
    Widgets w;
    w.gain = strip >= 0 && strip <= 16;
    w.input = strip >= 0 && strip <= 15;
    w.sends = strip >= 0 && strip <= 20;
    w.comp = w.input || (strip >= 21 && strip <= 26) || strip == 31;
    w.eq = (strip >= 0 && strip <= 26) || strip == 31;
    w.geq = (strip >= 21 && strip <= 26) || strip == 31;
    return w;
}

GainSource gainSourceOf(int strip, int model, int insrc, bool rtnsw)
{
    GainSource g;
    const bool usbModel = model == 0 || model == 1;
    if (strip == 16)
    {
        if (usbModel)
            g.kind = rtnsw ? GainSource::usbTrim : GainSource::headampGain;
        g.headamp = usbModel && !rtnsw ? 16 : -1;
        return g;
    }
    if (strip < 0 || strip > 15)
        return g;
    const int h = headampIndexFor(insrc, model);
    g.headamp = h >= 0 && h < 24 ? h : -1;
    g.phantom = g.headamp >= 0 && g.headamp < 16;
    if (usbModel && rtnsw)
        g.kind = GainSource::usbTrim;
    else if (g.headamp >= 0)
        g.kind = GainSource::headampGain;
    return g;
}

SendRow sendRowOf(int k, int tap, bool pairLinked)
{
    if (k >= 6)
        return SendRow::fader;
    if (pairLinked && (k & 1) == 1)
        return SendRow::pairPan;
    return tap > 4 ? SendRow::onButton : SendRow::fader;
}

int eqStateMask(int strip, bool eqOn, bool hpOn)
{
    const bool input = strip >= 0 && strip <= 15;
    return (eqOn ? 1 : 0) + (input && hpOn ? 2 : 0);
}

MeterIndexes slot6IndexesOf(int strip)
{
    MeterIndexes m;
    if (strip >= 0 && strip <= 15)
    {
        m.gate = strip;
        m.comp = 16 + strip;
    }
    else if (strip >= 21 && strip <= 26)
        m.comp = strip + 11;
    else if (strip == 31)
        m.comp = 38;
    return m;
}

int tabOf(Switch s)
{
    switch (s)
    {
        case Switch::gate:
            return 3;
        case Switch::eq:
            return 4;
        case Switch::comp:
            return 5;
        case Switch::polarity:
        case Switch::phantom:
        case Switch::link:
            break;
    }
    return 2;
}
} // namespace mixerstrip

MixerStrip::MixerStrip(MainContentComponent* main, int stripIndex) : mainContentComponent(main), strip(stripIndex)
{
    setName("Mixer-Channelstrip");
}

MixerStrip::~MixerStrip() = default;

void MixerStrip::setParams() {}

void MixerStrip::calcEqGraph() {}

void MixerStrip::processMessage(sMSG*) {}

xFader* MixerStrip::getSendFader(int k)
{
    return k >= 0 && k < numSends ? sendFaders[static_cast<size_t>(k)].get() : nullptr;
}

xButton* MixerStrip::getOnButton(int k)
{
    return k >= 0 && k < numOnButtons ? onButtons[static_cast<size_t>(k)].get() : nullptr;
}

xFader* MixerStrip::getPairPan(int k)
{
    return k >= 0 && k < numPairPans ? pairPans[static_cast<size_t>(k)].get() : nullptr;
}

void MixerStrip::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff212121));
}

void MixerStrip::resized() {}

void MixerStrip::buttonClicked(juce::Button*) {}
