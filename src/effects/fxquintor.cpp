// The multiband compressor panel: its table, the band-bound rows, the meter modes and their local mirrors, the solo
// mirror, the band meters fed from the effect meter record, and the painted band selector, meter area and crossover
// bar.
//
// Opening the panel, a side change or a record sends the mixer nothing: the band selection follows the side's
// `SoloBd`, the local mirrors follow `MeterSel` and `SoloBd`, and a mirror's record is carried to its parameter only
// when a user switched the element (the panel's own writes are known when they come back) and the value differs.
#include "effects/fxquintor.h"

#include "images/ImageResources.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"

#include <cmath>

namespace
{
// One side spans indexes 0-28, with `pMeterSel` last, so side B of the dual algorithm begins at
// 29.
constexpr int sideLength = 29;
constexpr int dualAlgorithm = 60;
constexpr int stereoAlgorithm = 59;

// Parameter indexes of one side.
constexpr int pOn = 0, pSoloBd = 1, pXOSpc = 8, pMeterSel = 28;
// The three values of a band lie together, and the next band follows 3 further on. Band 4 has 25,
// 26 and 27, just below `pMeterSel`.
constexpr int pThr1 = 13, pGain1 = 14, pLock1 = 15, bandStride = 3;

// Local `fxbtn` elements.
constexpr int sbcMode = 0, peakMode = 1, solo = 2;

const FxFace faces[] = {{FxFace::anyAlgorithm, "Quintor_Background_png"}};

const char* const knob = "Quintor_Knob_png";
constexpr int knobFrames = 64;
// The last two entries are band 0's threshold and gain. `paramFor` moves them to the selected band
// when they are bound.
constexpr int knobParams[10] = {2, 3, 4, 6, 8, 10, 11, 12, pThr1, pGain1};

std::vector<FxWidget> rows()
{
    // The order of the calls gives the row numbers, which must agree with the row constants that
    // `paramFor` and `clicked` use. A new row in the middle shifts all later ones.
    std::vector<FxWidget> r;
    for (int k = 0; k < 6; ++k)
        r.push_back(fxKnob(knobParams[k], 80 + 71 * k, 27, knob, knobFrames));
    const int lowerX[4] = {80, 151, 364, 435};
    for (int k = 6; k < 10; ++k)
        r.push_back(fxKnob(knobParams[k], lowerX[k - 6], 121, knob, knobFrames));
    r.push_back(fxSwitch(5, 268, 68, "TinyRedLEDOff_png", "TinyRedLEDOn_png"));
    r.push_back(fxSwitch(pLock1, 411, 164, "TinyYellowLEDOff_png", "TinyYellowLEDOn_png"));
    r.push_back(fxSwitch(7, 218, 123, "LEDOff_png", "LEDOnBlue_png"));
    r.push_back(fxSwitch(9, 218, 136, "LEDOff_png", "LEDOnAmber_png"));
    r.push_back(fxSwitch(localButton(solo), 218, 149, "LEDOff_png", "LEDOnRed_png"));
    // The images are swapped against the other LEDs: the red one stands for `On` at 0.
    r.push_back(fxSwitch(pOn, 218, 162, "LEDOnRed_png", "LEDOff_png"));
    r.push_back(fxSwitch(sideSwitch, 0, 88, "Quintor_ALegend_png", "Quintor_BLegend_png"));
    // These areas are numbered from top to bottom, while band 0 is painted at the bottom (y 170).
    // `clicked` turns the order round.
    for (int i = 0; i < Cfxquintor::bands; ++i)
        r.push_back(fxClickArea(280, 118 + 13 * i, 13, 13));
    r.push_back(fxClickArea(506, 12, 190, 190));
    return r;
}

const char* const selectedCell[Cfxquintor::bands] = {"BandSelectOnLow_png", "BandSelectOnLoMid_png",
                                                     "BandSelectOnMid_png", "BandSelectOnHiMid_png",
                                                     "BandSelectOnHigh_png"};
const char* const lockedCell[Cfxquintor::bands] = {"BandLockedLow_png", "BandLockedLoMid_png", "BandLockedMid_png",
                                                   "BandLockedHiMid_png", "BandLockedHigh_png"};
const char* const triangle[Cfxquintor::bands] = {"LowTriangle_png", "LoMidTriangle_png", "MidTriangle_png",
                                                 "HiMidTriangle_png", "HighTriangle_png"};
const char* const title[3] = {"TitleBandGainReduction_png", "TitleBandLevelMeters_png",
                              "TitleAutomaticSpectrumBalance_png"};

constexpr int meterX = 517, meterY = 36, meterPitch = 39;
constexpr int barX = 519, barY = 174, barWidth = 166, barHeight = 6;
constexpr juce::uint32 barColours[5] = {0xfff98487, 0xffffc183, 0xfffabeff, 0xffb5b1ff, 0xff00ccc9};
constexpr float meterUnit = 0.000488f;
} // namespace

std::array<int, 4> quintorSplits(int spacing)
{
    const double up[4] = {0.24, 0.32, 0.3, 0.2};
    const double down[4] = {0.14, 0.26, 0.3, 0.24};
    const double base[4] = {0.2, 0.4, 0.6, 0.8};
    std::array<int, 4> x{};
    // Each split is its base share of the width, moved by `spacing` percent of a factor that
    // depends on the sign. Spacing 0 gives 33, 66, 99 and 132; 50 gives 53, 92, 124 and 149; -50
    // gives 21, 44, 74 and 112. The cast drops the fraction.
    for (size_t i = 0; i < 4; ++i)
        x[i] = static_cast<int>(((spacing >= 0 ? up[i] : down[i]) * spacing / 100.0 + base[i]) * barWidth);
    return x;
}

int quintorMeterElement(int band, bool sideB)
{
    // Sides alternate within a band: band 0 is value 2 for side A and 3 for side B, band 4 is 10
    // and 11. That stays inside the block of 14.
    return 2 + 2 * band + (sideB ? 1 : 0);
}

Cfxquintor::Cfxquintor() : FxPanel(faces, rows())
{
    for (int k = 0; k < bands; ++k)
    {
        // The meters are no table rows. The panel owns them here, and `bindExtras`, `meterChanged`
        // and `parameterChanged` reach them by band number.
        auto& m = meters[static_cast<size_t>(k)];
        m = std::make_unique<Cquintormtr>(k);
        m->setBounds(meterX + meterPitch * k, meterY, 13, Cquintormtr::leds * Cquintormtr::ledPitch);
        addAndMakeVisible(*m);
    }
}

int Cfxquintor::sideFirst(int layer, int algorithm) const
{
    // `setParams` below calls this before the new values are stored, so it must work from its
    // arguments and not from the getters.
    return algorithm == dualAlgorithm && layer >= 1 ? sideLength : 0;
}

Cparam* Cfxquintor::button(int element) const
{
    const int s = getSlot();
    if (local == nullptr || s < 0 || s >= Croot::numFxUnits || element < 0 || element >= Cfxnode::numButtons)
        return nullptr;
    return local->effects[s]->fxbtn[element];
}

Cparam* Cfxquintor::bandSelection() const
{
    const int s = getSlot();
    return local != nullptr && s >= 0 && s < Croot::numFxUnits ? local->effects[s]->fxquintorsel : nullptr;
}

int Cfxquintor::getBand() const
{
    Cparam* sel = bandSelection();
    // The clamp keeps the result usable as an index into the band tables and as a factor for the
    // stride, whatever the node holds. Without the node, band 0 is taken.
    return sel != nullptr ? juce::jlimit(0, bands - 1, sel->getInt()) : 0;
}

Cparam* Cfxquintor::paramFor(int row, const FxRef& ref) const
{
    // These three rows name band 0 in the table and are shifted here: with band 2 selected the
    // threshold knob binds to 13 + 3 * 2 = 19. They have to be bound again whenever the selection
    // changes.
    if (row == bandThresholdKnob || row == bandGainKnob || row == lockSwitch)
        return sideParam(ref.index + bandStride * getBand());
    return FxPanel::paramFor(row, ref);
}

void Cfxquintor::selectBand(int band)
{
    Cparam* sel = bandSelection();
    // A real change posts a record, and `parameterChanged` answers it by binding again. An equal
    // value is not written and causes no such round.
    if (sel != nullptr && sel->getInt() != band)
        sel->setInt(band);
}

void Cfxquintor::setParams(int s, int l, int a)
{
    // The selection follows the band the mixer solos on this side; the solo itself is never rewritten here.
    Cparam* soloed = effectParam(s, sideFirst(l, a) + pSoloBd);
    // This comes before the base call because the band rows bind by the selection. `SoloBd` counts
    // bands from 1, so 3 selects band 2, and 0 (no solo) leaves the selection alone.
    if (soloed != nullptr && soloed->getInt() > 0 && local != nullptr && s >= 0 && s < Croot::numFxUnits)
    {
        Cparam* sel = local->effects[s]->fxquintorsel;
        if (sel->getInt() != soloed->getInt() - 1)
            sel->setInt(soloed->getInt() - 1);
    }
    FxPanel::setParams(s, l, a);
}

void Cfxquintor::showMode()
{
    // In gain reduction mode both elements are 0. No refresh follows, as no row of the table is
    // bound to them.
    setLocalButton(sbcMode, mode == spectrumBalance ? 1 : 0);
    setLocalButton(peakMode, mode == peak ? 1 : 0);
}

void Cfxquintor::clearMeters()
{
    for (auto& m : meters)
        m->clrMeter();
}

void Cfxquintor::bindExtras()
{
    Cparam* meterSel = sideParam(pMeterSel);
    // `mode` indexes `title` when painting, so it is held to 0-2. Without the parameter the panel
    // shows gain reduction.
    mode = meterSel != nullptr ? juce::jlimit(0, 2, meterSel->getInt()) : gainReduction;
    // The readings on display belong to the former side or mode and would be wrong under the new
    // one.
    clearMeters();
    Cparam* soloed = sideParam(pSoloBd);
    setLocalButton(solo, soloed != nullptr && soloed->getInt() > 0 ? 1 : 0);
    refresh(button(solo));
    showMode();
}

int Cfxquintor::parameterChanged(const void* changed)
{
    // `sideParam` and `button` return null for what does not exist. With null refused here, a
    // match below also proves that the node exists, and it can be read unchecked.
    if (changed == nullptr || getSlot() < 0)
        return 0;
    if (changed == sideParam(pMeterSel))
    {
        mode = juce::jlimit(0, 2, sideParam(pMeterSel)->getInt());
        showMode();
        clearMeters();
        // The title, the scale and the gain triangles are painted by mode.
        repaint();
        return 1;
    }
    if (changed == sideParam(pXOSpc))
    {
        repaint();
        return 1;
    }
    if (changed == sideParam(pSoloBd))
    {
        const int f = sideParam(pSoloBd)->getInt();
        if (f > 0)
            selectBand(f - 1);
        setLocalButton(solo, f > 0 ? 1 : 0);
        refresh(button(solo));
        return 1;
    }
    for (int k = 0; k < bands; ++k)
    {
        if (changed == sideParam(pGain1 + bandStride * k))
        {
            // The reading was set with the old gain. The repaint moves the band's triangle.
            meters[static_cast<size_t>(k)]->clrMeter();
            repaint();
            return 1;
        }
        if (changed == sideParam(pLock1 + bandStride * k))
        {
            repaint();
            return 1;
        }
    }
    Cparam* meterSel = sideParam(pMeterSel);
    for (int e : {sbcMode, peakMode})
        if (changed == button(e))
        {
            // The mark has to be taken first, even when there is no parameter to write, or it
            // would remain for a later record.
            if (takeOwnEcho(e) || meterSel == nullptr)
                return 1;
            // An element switched on selects its own mode. One switched off selects gain reduction
            // only if the other is off too. If the other is lit, `wanted` stays -1 and nothing is
            // written, because that element already names the mode.
            const int other = e == sbcMode ? peakMode : sbcMode;
            int wanted = -1;
            if (button(e)->getInt() > 0)
                wanted = e == sbcMode ? spectrumBalance : peak;
            else if (button(other)->getInt() == 0)
                wanted = gainReduction;
            if (wanted >= 0 && meterSel->getInt() != wanted)
                meterSel->setInt(wanted);
            return 1;
        }
    if (changed == button(solo))
    {
        Cparam* soloed = sideParam(pSoloBd);
        if (takeOwnEcho(solo) || soloed == nullptr)
            return 1;
        // The parameter counts bands from 1: with band 2 selected, switching solo on writes 3 and
        // switching it off writes 0.
        const int wanted = button(solo)->getInt() > 0 ? getBand() + 1 : 0;
        if (soloed->getInt() != wanted)
            soloed->setInt(wanted);
        return 1;
    }
    if (changed == bandSelection())
    {
        // The whole panel is bound again, not just the band rows, so `setParams` also moves the
        // selection back to the soloed band if the two differ.
        setParams(getSlot(), getLayer(), getAlgorithm());
        return 1;
    }
    return 0;
}

void Cfxquintor::clicked(int row)
{
    if (row >= firstBandSelect && row < firstBandSelect + bands)
    {
        // The first area, at the top, is band 4 and the fifth is band 0.
        const int band = bands - 1 - (row - firstBandSelect);
        selectBand(band);
        // A soloed side keeps soloing the band the user picks.
        Cparam* soloed = sideParam(pSoloBd);
        // This must be written before the `setParams` at the end. That call reads the solo and
        // would otherwise put the selection back on the old band.
        if (soloed != nullptr && soloed->getInt() > 0 && soloed->getInt() != band + 1)
            soloed->setInt(band + 1);
    }
    else if (row == meterArea)
    {
        Cparam* meterSel = sideParam(pMeterSel);
        if (meterSel == nullptr)
            return;
        // Steps to the next mode and wraps from spectrum balance to gain reduction. `mode` itself
        // is not touched here: `bindExtras` reads it back from the parameter during the
        // `setParams` below.
        meterSel->setInt(mode >= spectrumBalance ? gainReduction : mode + 1);
    }
    else
        return;
    setParams(getSlot(), getLayer(), getAlgorithm());
}

void Cfxquintor::meterChanged(const int16_t* block)
{
    // The start index of the shown side tells the sides apart: it is 0 for side A and `sideLength`
    // for side B.
    const bool sideB = getFirst() != 0;
    for (int j = 0; j < bands; ++j)
    {
        const float x = static_cast<float>(block[quintorMeterElement(j, sideB)]) * meterUnit;
        Cquintormtr& m = *meters[static_cast<size_t>(j)];
        // The logarithm needs a value above 0, so zero and negative readings become -100. A raw
        // value of 2048 scales to about 1 and gives about 0 dB, 1024 gives about -6 dB.
        if (mode == peak)
            m.setLevel(x > 0.0f ? 20.0f * std::log10(x) : -100.0f);
        else if (mode == gainReduction)
        {
            Cparam* gain = sideParam(pGain1 + bandStride * j);
            // The band's gain goes along with the reading. A raw value of 2048 passes about 6.5 as
            // the first argument.
            m.setGR(6.0f * x + 0.5f, gain != nullptr ? gain->getFloat() : 0.0f);
        }
        else
            m.setSBC(6.0f * x + 0.5f);
    }
}

void Cfxquintor::paintOver(juce::Graphics& g)
{
    const int selected = getBand();
    for (int i = 0; i < bands; ++i)
    {
        // The selected band's picture wins over the locked one, so a lock on the selected band
        // shows in its lock LED and not in the cell.
        Cparam* lock = sideParam(pLock1 + bandStride * i);
        const char* cell = i == selected                           ? selectedCell[i]
                           : lock != nullptr && lock->getInt() > 0 ? lockedCell[i]
                                                                   : "BandSelectOff_png";
        g.drawImageAt(corvel::getImage(cell), 280, 170 - 13 * i);
    }
    // Drawn at the place of the side switch, which the table puts at the same position.
    if (getAlgorithm() == stereoAlgorithm)
        g.drawImageAt(corvel::getImage("QuintorStereoLegend_png"), 0, 88);
    paintMeterArea(g);
    paintCrossover(g);
}

void Cfxquintor::paintMeterArea(juce::Graphics& g)
{
    g.drawImageAt(corvel::getImage(title[mode]), 512, 18);
    const juce::Image scale = corvel::getImage(mode == peak ? "MeterScale48_png" : "MeterScale10_png");
    // Four scales stand in the gaps between five meters, hence one fewer than there are bands.
    for (int i = 0; i < bands - 1; ++i)
        g.drawImageAt(scale, 530 + meterPitch * i, 33);
    for (int k = 0; k < bands; ++k)
    {
        g.setColour(juce::Colours::black);
        g.fillRect(509 + meterPitch * k, 34, 7, 129);
        // In peak mode the column to the left of the meter stays black, without a gain triangle.
        if (mode == peak)
            continue;
        Cparam* gain = sideParam(pGain1 + bandStride * k);
        // The triangle rises 3 pixels per gain step: 0 puts it at y 154 and 40 at y 34. A missing
        // parameter is drawn as 20, halfway at y 94.
        const int p = gain != nullptr ? gain->getInt() : 20;
        g.drawImageAt(corvel::getImage(triangle[k]), 509 + meterPitch * k, 154 - 3 * p);
    }
}

void Cfxquintor::paintCrossover(juce::Graphics& g)
{
    Cparam* spacing = sideParam(pXOSpc);
    const float value = spacing != nullptr ? spacing->getFloat() : 0.0f;
    // Within -50 to 50 the four splits stay in ascending order and inside the bar, which the
    // segment loop below depends on.
    const std::array<int, 4> split = quintorSplits(juce::jlimit(-50, 50, static_cast<int>(value + 0.5f)));
    int from = 0;
    for (int i = 0; i < 5; ++i)
    {
        // The fifth segment takes what is left up to the bar's end, so the segments fill the bar
        // without a gap despite the dropped fractions.
        const int to = i < 4 ? split[static_cast<size_t>(i)] : barWidth;
        g.setColour(juce::Colour(barColours[i]));
        g.fillRect(barX + from, barY, juce::jmax(0, to - from), barHeight);
        from = to;
    }
    g.setColour(juce::Colours::black);
    // The dividers come after the segments, which would otherwise paint over them.
    for (int x : split)
        g.drawVerticalLine(barX + x, static_cast<float>(barY), static_cast<float>(barY + barHeight));
}
