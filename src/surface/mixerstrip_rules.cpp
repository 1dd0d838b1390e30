// The mixer strip's rules that need no window: its widgets per strip range, the gain source, the send rows, the EQ
// state mask, the slot-6 meter values and the page a click opens.
#include "surface/mixerstrip.h"

#include "model/logic.h"

namespace mixerstrip
{
// Maps a strip index and a few plain values to small results that tell the caller what to build,
// bind or open. The functions keep no state and don't call one another, so they can be used in
// whatever order suits.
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
        // Strip 16 uses headamp 16 on models 0 and 1 while rtnsw is off; -1 stands for no headamp.
        g.headamp = usbModel && !rtnsw ? 16 : -1;
        return g;
    }
    if (strip < 0 || strip > 15)
        return g;
    const int h = headampIndexFor(insrc, model);
    // Indexes outside 0-23 count as no headamp, and phantom stops at 15: h = 18 gives gain without
    // phantom.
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
    // Tested first, so rows from 6 up stay faders whatever the tap point or pair link.
    if (k >= 6)
        return SendRow::fader;
    if (pairLinked && (k & 1) == 1)
        return SendRow::pairPan;
    return tap > 4 ? SendRow::onButton : SendRow::fader;
}

int eqStateMask(int strip, bool eqOn, bool hpOn)
{
    const bool input = strip >= 0 && strip <= 15;
    // With both flags on, strip 5 gives 3, while strip 20 gives 1 because it is no input.
    return (eqOn ? 1 : 0) + (input && hpOn ? 2 : 0);
}

MeterIndexes slot6IndexesOf(int strip)
{
    MeterIndexes m;
    if (strip >= 0 && strip <= 15)
    {
        m.gate = strip;
        // The comp values follow the 16 gate values: strip 3 reads 3 and 19, strip 21 reads 32.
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
