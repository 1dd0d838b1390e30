// The equaliser curve: band sections by type, the two curves (the low cut alone, and the equaliser with or without
// it), the grid, the band markers with their handles, and the edit entry that the handles call.
#include "controls/eq_curve.h"

#include "controls/controlimages.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cmath>

namespace
{
// Filter shape of each band type position "LCut", "LShv", "PEQ", "VEQ", "HShv", "HCut".
constexpr int scftypes[6] = {shapeLowCut, shapeLowShelf, shapePeq, shapeVeq, shapeHighShelf, shapeHighCut};

// The two Q of a fourth-order Butterworth high-pass built from two second-order sections.
constexpr float lowCutQ[2] = {0.5411961f, 1.306563f};

constexpr float ln1000 = 6.907755278982137f;
constexpr int dbRange = 40;
constexpr int thumbnailWidth = 43;
constexpr int gridMinWidth = 200;

// The carried fraction of each band's frequency drag, shared by every equaliser curve of the program.
float ddelta[CeqCurve::numSlots] = {};

// Null for a strip number outside the table or before the root exists. The table entry itself is
// returned unchecked, so callers test the result.
Cchannel* stripAt(int strip)
{
    if (root == nullptr || strip < 0 || strip >= numStrips)
        return nullptr;
    return root->ch[strip];
}

Cparam* eqbandParam()
{
    return local != nullptr && local->chan != nullptr ? local->chan->eqband : nullptr;
}
} // namespace

// Every slot starts flat and every handle starts hidden; setFreqlines decides later which handles
// show. Each handle gets a pointer back to this curve, which owns it and so outlives it.
CeqCurve::CeqCurve(int kind, void* owner)
{
    (void)kind;
    (void)owner;
    setOpaque(false);
    for (int i = 0; i < numSlots; ++i)
        eqFlatSection(&sections[static_cast<size_t>(i * eqSectionSize)]);
    // Only the low cut's colours are set here. Curve 1 keeps the framework's default transparent
    // colour until setLineColour and setFillColour are called.
    lineColour[0] = juce::Colour(0xff2e79ffu);
    fillColour[0] = juce::Colour(0xff2e79ffu).withAlpha(0.5f);

    lowCutIcon = controlImage("buttons_eqnum_lc_ON_png");
    bandIcon[0] = controlImage("buttons_eqnum_1_ON_png");
    bandIcon[1] = controlImage("buttons_eqnum_2_ON_png");
    bandIcon[2] = controlImage("buttons_eqnum_3_ON_png");
    bandIcon[3] = controlImage("buttons_eqnum_4_ON_png");
    bandIcon[4] = controlImage("buttons_eqnum_5_ON_png");
    bandIcon[5] = controlImage("buttons_eqnum_6_ON_png");

    for (int i = 0; i < numSlots; ++i)
    {
        auto& handle = handles[static_cast<size_t>(i)];
        handle = std::make_unique<FilterDrag>(this, static_cast<unsigned>(i));
        handle->setSize(handleSize);
        addChildComponent(handle.get());
    }
}

CeqCurve::~CeqCurve() = default;

void CeqCurve::setLineColour(int curve, const juce::Colour& colour)
{
    if (curve == 0 || curve == 1)
        lineColour[curve] = colour;
}

void CeqCurve::setFillColour(int curve, const juce::Colour& colour)
{
    if (curve == 0 || curve == 1)
        fillColour[curve] = colour;
}

void CeqCurve::setFreqColour(int band, const juce::Colour& colour)
{
    if (band >= 0 && band < numSlots)
        markerColour[band] = colour;
}

juce::Colour CeqCurve::getFreqColour(int band) const
{
    return band >= 0 && band < numSlots ? markerColour[band] : juce::Colour();
}

// The strip number is kept because equaliserCurve chooses its slot range from it. An ignored call
// leaves that number alone too.
void CeqCurve::setCoeffs(int strip, int band, int type, float freq, float gainDb, float q)
{
    if (band < 0 || band >= numSlots || type < 0 || type >= 6)
        return;
    channel = strip;
    eqHelper(&sections[static_cast<size_t>(band * eqSectionSize)], scftypes[type], freq, gainDb, q, eqRate96k);
    markerFreq[band] = freq;
    markerGain[band] = gainDb;
}

// Both sections share one corner frequency and differ only in Q: 0.5412 * 1.3066 = 0.7071, which
// puts the pair 3 dB down at the corner, as a Butterworth filter should be. Slot + 1 is
// overwritten as well, but its marker is not touched.
void CeqCurve::setHpfCoeffs(int slot, int slope, float freq)
{
    if (slope != 2 || slot < 0 || slot + 1 >= numSlots)
        return;
    for (int i = 0; i < 2; ++i)
        eqHelper(&sections[static_cast<size_t>((slot + i) * eqSectionSize)], shapeHp2, freq, 0.0f, lowCutQ[i],
                 eqRate96k);
    markerFreq[slot] = freq;
    markerGain[slot] = 0.0f;
}

// The marker frequency stays, so a cleared band's marker keeps its column and only drops to the 0
// dB line.
void CeqCurve::clearCoeffs(int slot)
{
    if (slot < 0 || slot >= numSlots)
        return;
    eqFlatSection(&sections[static_cast<size_t>(slot * eqSectionSize)]);
    markerGain[slot] = 0.0f;
}

void CeqCurve::set_frequency(int band, float freq)
{
    if (band >= 0 && band < numSlots)
        markerFreq[band] = freq;
}

// The number is stored without a range check; paint tests it before using it as an index. Without
// a local model only the selection in this object changes.
void CeqCurve::set_actfreq(int band)
{
    selectedBand = band;
    if (Cparam* p = eqbandParam())
        p->setInt(band);
}

void CeqCurve::setFreqlines(int count)
{
    if (count < 0 || count > numSlots)
        return;
    handleCount = count;
    firstHandle = 0;
    // Showing and hiding components needs the message thread or its lock. A caller on another
    // thread must not hold anything the message thread is waiting for, or the two block each
    // other.
    const juce::MessageManagerLock lock;
    for (int i = 0; i < numSlots; ++i)
        handles[static_cast<size_t>(i)]->setVisible(i < count);
}

// The edit goes to the strip selected in the model, not to the strip last given to setCoeffs.
// Target fields that cannot be filled keep their defaults: band 4 on a strip with four bands gets
// no band pointer, while the low cut is still taken from the preamp.
void CeqCurve::changeMouseValue(unsigned band, int kind, int amount)
{
    if (band >= static_cast<unsigned>(numSlots))
        return;
    sEqEditTarget target;
    const Cparam* sel = local != nullptr && local->chan != nullptr ? local->chan->selidx : nullptr;
    if (sel != nullptr)
    {
        target.strip = sel->getInt();
        if (const Cchannel* strip = stripAt(target.strip))
        {
            if (strip->eq != nullptr && static_cast<int>(band) < strip->eq->bands)
                target.band = strip->eq->band[band];
            if (strip->preamp != nullptr)
                target.hpf = strip->preamp->hpf;
        }
    }
    applyEqEdit(target, band, kind, amount, positionsPerPixel, ddelta[band]);
    set_actfreq(static_cast<int>(band));
}

// The low cut has its own curve only while it is on and the equaliser is off. With both on
// (eqState 3) equaliserCurve includes slots 4 and 5 instead.
CeqCurve::sCurveRange CeqCurve::lowCutCurve() const
{
    return eqState == 2 ? sCurveRange{4, 6} : sCurveRange{};
}

// For a strip up to 20, eqState 1 gives slots 0 to 3 and eqState 3 gives all six, low cut
// included. A strip above 20 uses all six in any state.
CeqCurve::sCurveRange CeqCurve::equaliserCurve() const
{
    return sCurveRange{0, channel > 20 || eqState > 2 ? 6 : 4};
}

// The range comes from the latest drawCurve call, so the result depends on which curve was drawn
// last. Before the first paint the range holds no sections.
float CeqCurve::getFrequencyResponse(float freqHz) const
{
    return eqResponse(sections.data() + evalFirst, (evalEnd - evalFirst) / eqSectionSize, freqHz);
}

// Three decades share the width evenly: with w = 300, 200 Hz gives 300 * ln(10) / ln(1000) = 100.
float CeqCurve::xOfFrequency(float freq, float w)
{
    const float ratio = freq < 0.00001f ? 0.0000005f : freq / 20.0f;
    return w * std::log(ratio) / ln1000;
}

// The inverse of xOfFrequency within the display: x = 100 of w = 300 gives 20 * 1000^(1/3) = 200
// Hz. Beyond the right edge it stays at 20 kHz.
float CeqCurve::frequencyOfX(float x, float w)
{
    const float fraction = x / w;
    return fraction > 1.0f ? 20000.0f : 20.0f * std::pow(1000.0f, fraction);
}

// Must agree with yOfGain so that a marker sits at its band's level. For +10 dB and h = 200 this
// gets 20 and returns 200 - 1.5 * 100 = 50; yOfGain gets 10 and returns 100 - 50 = 50.
float CeqCurve::yOfResponse(float doubledDb, float h)
{
    return h - (doubledDb / static_cast<float>(dbRange) + 1.0f) * h * 0.5f;
}

float CeqCurve::yOfGain(float gainDb, float h)
{
    return h * 0.5f - h * gainDb / static_cast<float>(dbRange);
}

// On a wide display one pixel is less than one position (402 pixels give 0.5), which is why
// changeMouseValue passes a carried fraction along. jmax keeps a width of 0 from dividing by zero.
void CeqCurve::resized()
{
    positionsPerPixel = 201.0f / static_cast<float>(juce::jmax(1, getWidth()));
}

void CeqCurve::drawGrid(juce::Graphics& g, int w, int h) const
{
    if (gridColour == background)
        return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    g.setColour(gridColour);
    for (int c = 1; c <= 9; ++c)
        for (float decade : {10.0f, 100.0f, 1000.0f})
        {
            // The products run from 10 Hz to 9 kHz; 10 Hz lies left of the axis, gives a negative
            // fraction and is dropped.
            const float fraction = std::log(decade * static_cast<float>(c) / 20.0f) / ln1000;
            if (fraction >= 0.0f && fraction <= 1.0f)
                g.drawVerticalLine(static_cast<int>(fw * fraction), 0.0f, fh);
        }
    // The 10 kHz line, which the loop does not reach: ln(500) / ln(1000) = 0.89966.
    g.drawVerticalLine(static_cast<int>(fw * 0.8996566534042358f), 0.0f, fh);
    g.drawVerticalLine(w, 0.0f, fh);
    g.drawLine(2.0f, fh * 0.5f, fw - 2.0f, fh * 0.5f, 2.0f);
    // Eight divisions of 5 dB cover the 40 dB height, so h = 200 puts a line every 25 pixels.
    // Below 24 pixels of height the lines would crowd and are left out.
    const int divisions = dbRange / 5;
    if (3 * divisions > h)
        return;
    for (int i = 1; i < divisions; ++i)
        g.drawHorizontalLine(i * h / divisions, 2.0f, fw - 2.0f);
}

void CeqCurve::drawCurve(juce::Graphics& g, sCurveRange range, juce::Colour line, juce::Colour fill, int w, int h)
{
    // Must be set before the first getFrequencyResponse call below, which reads these two fields.
    evalFirst = range.first * eqSectionSize;
    evalEnd = range.end * eqSectionSize;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);

    curvePath.clear();
    curvePath.startNewSubPath(0.0f, yOfResponse(getFrequencyResponse(20.0f), fh));
    for (int x = 2; x < w; ++x)
    {
        const float f = frequencyOfX(static_cast<float>(x), fw);
        if (f > 48000.0f)
            break;
        curvePath.lineTo(static_cast<float>(x), yOfResponse(getFrequencyResponse(f), fh));
    }

    if (drawStyle == fillOnly || drawStyle == fillAndStroke)
    {
        // The fill closes along the 0 dB line, so boosts and cuts are both filled towards the
        // middle. It uses a copy to keep the closing edges out of the stroke.
        fillPath = curvePath;
        fillPath.lineTo(fw, fh * 0.5f);
        fillPath.lineTo(0.0f, fh * 0.5f);
        fillPath.closeSubPath();
        g.setColour(fill);
        g.fillPath(fillPath);
    }
    if (drawStyle == strokeOnly || drawStyle == fillAndStroke)
    {
        g.setColour(line);
        g.strokePath(curvePath, juce::PathStrokeType(strokeThickness));
    }
}

void CeqCurve::drawIcon(juce::Graphics& g, const juce::Image& icon, int x) const
{
    g.drawImage(icon, juce::Rectangle<float>(static_cast<float>(x - 8), 0.0f, 16.0f, 16.0f),
                juce::RectanglePlacement::stretchToFit);
}

void CeqCurve::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    const float fh = static_cast<float>(h);
    g.fillAll(background);
    if (w > gridMinWidth)
        drawGrid(g, w, h);

    // Drawn first, so the equaliser's curve lies on top. That one is drawn in every state, in grey
    // while bit 0 is clear.
    const sCurveRange lowCut = lowCutCurve();
    if (lowCut.end > lowCut.first)
        drawCurve(g, lowCut, lineColour[0], fillColour[0], w, h);
    const bool eqOn = (eqState & 1) != 0;
    const juce::Colour off(0xff808080u);
    drawCurve(g, equaliserCurve(), eqOn ? lineColour[1] : off, eqOn ? fillColour[1] : off.withAlpha(0.5f), w, h);

    // The marker and handle arrays are indexed without a check here; setFreqlines keeps the count
    // at six or less.
    for (int j = firstHandle; j < handleCount; ++j)
    {
        const int x = static_cast<int>(xOfFrequency(markerFreq[j], static_cast<float>(w)));
        const int y = static_cast<int>(yOfGain(markerGain[j], fh));
        // Handles are placed during painting, so a new marker frequency or gain moves its handle
        // only at the next repaint.
        handles[static_cast<size_t>(j)]->setTopLeftPosition(x - handleSize / 2, y - handleSize / 2);
        g.setColour(markerColour[j]);
        g.drawVerticalLine(x, 14.0f, fh);
        // With fewer than six active slots, slot 4 is the low cut. It has no gain to show, so it
        // gets its icon but no cross.
        if (j == 4 && activeSlots != 6)
        {
            drawIcon(g, lowCutIcon, x);
            continue;
        }
        g.setColour(juce::Colour(0xfffffaf8u));
        g.drawVerticalLine(x, static_cast<float>(y - 4), static_cast<float>(y + 5));
        g.drawHorizontalLine(y, static_cast<float>(x - 4), static_cast<float>(x + 5));
        drawIcon(g, bandIcon[j], x);
    }
    // Handles are 40 pixels wide and can overlap; the selected one goes on top to receive the
    // mouse. It does not take the keyboard focus.
    if (selectedBand >= 0 && selectedBand < handleCount)
        handles[static_cast<size_t>(selectedBand)]->toFront(false);

    // A display this narrow never gets the grid, so it draws its own centre line and a frame.
    if (w <= thumbnailWidth)
    {
        g.setColour(gridColour);
        g.drawHorizontalLine(h / 2, 0.0f, static_cast<float>(w));
        g.setColour(juce::Colour(0xff4b4b4bu));
        g.drawRect(getLocalBounds(), 1);
    }
}
