// A gallery of the curve displays as the pages set them up: an input channel's equaliser with its low cut and drag
// handles, a bus equaliser, the compressor and gate transfer curves, the two envelopes, a key filter, and the
// analyser in bar and spectrogram mode. Written to the artefact folder as curves_gallery.png for a person to review,
// and probed for what each shows.
#include "controls/colours.h"
#include "controls/dyngraph.h"
#include "controls/env_curve.h"
#include "controls/eq_curve.h"
#include "controls/rta_curve.h"
#include "controls/time_curve.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "support/TestSupport.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One frame of band levels in 1/256 dB, shared by both analysers through spectrumFeed(). It holds
// zeros until fillSpectrum() runs.
short spectrum[CrtaCurve::numBands];
short* spectrumFeed()
{
    return spectrum;
}

// A falling music-like spectrum with a peak near 100 Hz and one near 3 kHz, moved by `phase` from frame to frame.
void fillSpectrum(int phase)
{
    for (int j = 0; j < CrtaCurve::numBands; ++j)
    {
        // Position along the band axis, from 0 to just under 1. On a logarithmic axis of three
        // decades from 20 Hz, 0.23 is 20 * 1000^0.23, about 98 Hz.
        const float x = static_cast<float>(j) / CrtaCurve::numBands;
        float db = -18.0f - 14.0f * x;
        db += 8.0f * std::exp(-std::pow((x - 0.23f) / 0.06f, 2.0f));
        db += 6.0f * std::exp(-std::pow((x - 0.72f) / 0.05f, 2.0f));
        // A ripple of 3 dB either way. Each phase step moves it three bands towards the low end,
        // so successive spectrogram rows differ.
        db += 3.0f * std::sin(0.9f * static_cast<float>(j + 3 * phase));
        // For example, -18 dB is stored as -4608. The quietest level made here, about -35 dB, is
        // far inside the range of a short, even after the later drop of 10 dB.
        spectrum[j] = static_cast<short>(db * 256.0f);
    }
}

class Caption : public juce::Component
{
public:
    explicit Caption(juce::String t) : text(std::move(t)) {}
    void paint(juce::Graphics& g) override
    {
        g.setColour(juce::Colour(palette::text));
        g.setFont(12.0f);
        // The last argument turns off ellipses, so a long caption is not shortened with dots.
        g.drawText(text, getLocalBounds(), juce::Justification::centredLeft, false);
    }

private:
    juce::String text;
};

class Gallery : public juce::Component
{
public:
    Gallery()
    {
        setSize(1000, 640);
        // The parameters must be set first, because drawCurves() copies their values into the
        // curves.
        setUpChannel();
        place(channelEq, "Ch01 equaliser: low cut 80 Hz, 4 bands, EQ on", 20, 30, 460, 200);
        place(busEq, "Bus 1 equaliser: 6 bands, EQ off", 520, 30, 460, 200);
        place(channelThumb, "43x32", 20, 270, 43, 32);
        place(comp, "comp -24 dB 4:1 knee 2", 100, 270, 110, 76);
        place(expander, "EXP -40 dB 2:1", 230, 270, 110, 76);
        place(gate, "EXP2 -50 dB, 20 dB", 360, 270, 100, 100);
        place(duck, "DUCK -40 dB, 20 dB", 480, 270, 100, 100);
        place(gateTime, "gate envelope", 600, 270, 110, 76);
        place(compTime, "comp envelope", 730, 270, 110, 76);
        place(keyFilter, "key LC12 200 Hz", 860, 270, 110, 76);
        place(rtaBars, "analyser, bars, peak hold 2s, grid", 20, 420, 460, 156);
        place(rtaSpec, "analyser, spectrogram", 520, 420, 460, 156);
        // This comes after the placing, because the analysers are painted in here and need their
        // final size.
        drawCurves();
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(palette::darkBack)); }

private:
    // Puts a component at its place with a caption just above it. The captions array owns the
    // labels; the curves are members of the gallery and are only added as children.
    void place(juce::Component& c, const juce::String& caption, int x, int y, int w, int h)
    {
        auto* label = captions.add(new Caption(caption));
        addAndMakeVisible(*label);
        // The minimum width of 125 gives the narrow graphs a readable caption, such as the
        // thumbnail, which is only 43 wide.
        label->setBounds(x, y - 18, std::max(w, 125), 16);
        addAndMakeVisible(c);
        c.setBounds(x, y, w, h);
    }

    // Writes to the shared parameter trees, so initializePfactory() must have run, and the values
    // remain there after the gallery is gone.
    static void setUpChannel()
    {
        Cchannel& ch = *root->ch[0];
        ch.preamp->hpon->setInt(1);
        ch.preamp->hpf->setFloat(80.0f);
        const float f[4] = {120.0f, 450.0f, 2500.0f, 9000.0f};
        const float g[4] = {4.0f, -6.0f, 5.0f, 3.0f};
        const int type[4] = {1, 2, 3, 4};
        for (int b = 0; b < 4; ++b)
        {
            ch.eq->band[b]->type->setInt(type[b]);
            ch.eq->band[b]->f->setFloat(f[b]);
            ch.eq->band[b]->g->setFloat(g[b]);
            ch.eq->band[b]->q->setFloat(1.4f);
        }
        ch.dyn->mode->setInt(dynComp);
        ch.dyn->thr->setFloat(-24.0f);
        // setInt() takes a position in the ratio table, not the ratio itself: position 6 is the
        // 4:1 of the caption.
        ch.dyn->ratio->setInt(6);
        ch.dyn->knee->setInt(2);
        // The times are positions too, not milliseconds.
        ch.dyn->attack->setInt(30);
        ch.dyn->hold->setInt(20);
        ch.dyn->release->setInt(60);
        ch.gate->mode->setInt(gateExp2);
        ch.gate->thr->setFloat(-50.0f);
        ch.gate->range->setFloat(20.0f);
        ch.gate->attack->setInt(10);
        ch.gate->hold->setInt(50);
        ch.gate->release->setInt(40);
        ch.gate->filter->type->setInt(1);
        ch.gate->filter->f->setFloat(200.0f);
        // Position 2 is the "2s" setting, which holds a peak for 40 frames before it falls.
        root->prefs->rta->peakhold->setInt(2);
        local->chan->eqband->setInt(2);
    }

    // What the equaliser page does when it shows a strip.
    static void showStrip(CeqCurve& curve, int strip)
    {
        const Cchannel& ch = *root->ch[strip];
        const bool input = strip < 16;
        for (int b = 0; b < ch.eq->bands; ++b)
        {
            const Cpeqband& band = *ch.eq->band[b];
            curve.setCoeffs(strip, b, band.type->getInt(), band.f->getFloat(), band.g->getFloat(), band.q->getFloat());
            curve.setFreqColour(b, juce::Colour(eqcol6[b]));
        }
        // Empties the slots the strip has no band for, so nothing stays from a strip with more
        // bands. It has to come before the low cut is set, since on an input channel it also
        // clears slot 4.
        for (int b = ch.eq->bands; b < CeqCurve::numSlots; ++b)
            curve.clearCoeffs(b);
        if (input)
        {
            curve.setHpfCoeffs(4, 2, ch.preamp->hpf->getFloat());
            curve.setFreqColour(4, juce::Colour(eqcol_lc));
        }
        // Bit 0 is the equaliser switch and bit 1 the low cut. Channel 1 has both on, giving 1 + 2
        // * 1 = 3, which draws bands and low cut as one curve.
        curve.eqState = ch.eq->on->getInt() + (input ? 2 * ch.preamp->hpon->getInt() : 0);
        curve.setActiveSlots(ch.eq->bands);
        // An input channel shows a fifth handle, the low cut, after its four bands.
        curve.setFreqlines(input ? 5 : ch.eq->bands);
        // Index 1 is the equaliser's curve. This colour applies only while the equaliser is on;
        // otherwise the curve is drawn in grey.
        curve.setLineColour(1, juce::Colour(palette::accent));
        curve.setFillColour(1, juce::Colour(palette::accent).withAlpha(0.35f));
    }

    void drawCurves()
    {
        // Must precede showStrip(), which reads the switch once into eqState.
        root->ch[0]->eq->on->setInt(1);
        showStrip(channelEq, 0);
        channelEq.set_actfreq(2);
        showStrip(channelThumb, 0);
        // Takes the handles off the thumbnail again; showStrip() has just set five.
        channelThumb.setFreqlines(0);

        Cchannel& bus = *root->ch[21];
        const float f[6] = {40.0f, 160.0f, 700.0f, 1800.0f, 6000.0f, 14000.0f};
        const float g[6] = {0.0f, 3.0f, -4.0f, 6.0f, -2.0f, 0.0f};
        const int type[6] = {0, 2, 3, 2, 2, 5};
        for (int b = 0; b < 6; ++b)
        {
            bus.eq->band[b]->type->setInt(type[b]);
            bus.eq->band[b]->f->setFloat(f[b]);
            bus.eq->band[b]->g->setFloat(g[b]);
            bus.eq->band[b]->q->setFloat(2.0f);
        }
        bus.eq->on->setInt(0);
        showStrip(busEq, 21);

        comp.setDynDiag(0);
        root->ch[21]->dyn->mode->setInt(dynExp);
        root->ch[21]->dyn->thr->setFloat(-40.0f);
        root->ch[21]->dyn->ratio->setInt(3);
        // The graph takes its points from the strip in this call, so the mode, threshold and ratio
        // are set before it.
        expander.setDynDiag(21);
        gate.setGateDiag(0);
        root->ch[1]->gate->mode->setInt(gateDuck);
        root->ch[1]->gate->thr->setFloat(-40.0f);
        root->ch[1]->gate->range->setFloat(20.0f);
        duck.setGateDiag(1);
        duck.setLineColour(juce::Colour(palette::grey));
        gateTime.channel = 0;
        compTime.channel = 0;
        keyFilter.setLineColour(juce::Colour(palette::accent));
        keyFilter.setFillColour(juce::Colour(palette::accent).withAlpha(0.4f));
        keyFilter.setCoeffs(root->ch[0]->gate->filter->type->getInt(), root->ch[0]->gate->filter->f->getFloat());

        for (CrtaCurve* rta : {&rtaBars, &rtaSpec})
        {
            rta->setCallback(spectrumFeed);
            rta->setOverlay(1.0f);
            // A 60 dB range with a fixed gain of 10 dB. The peak near 100 Hz, about -13 dB before
            // the ripple, then lies about 3 dB below the top.
            rta->setScaling(60, false, 10, true);
        }
        rtaSpec.setSpecMode(true);
        rtaSpec.clearSpecImage();
        juce::Image scratch(juce::Image::ARGB, 460, 156, true);
        // Each frame adds one spectrogram row at the bottom, so 160 frames fill all 156 rows.
        for (int frame = 0; frame < 160; ++frame)
        {
            fillSpectrum(frame);
            // 2560 is 10 dB. The drop lasts ten frames, fewer than the 40 of the hold time, so the
            // peaks stay at the earlier level. fillSpectrum() rewrites the array every frame, so
            // the drop does not add up.
            if (frame >= 150)
                for (short& s : spectrum)
                    s = static_cast<short>(s - 2560); // the last frames are quieter, so the held peaks show
            juce::Graphics g(scratch);
            // Painting consumes a frame only when this flag is set.
            rtaBars.newData = true;
            rtaBars.paint(g);
            rtaSpec.newData = true;
            rtaSpec.paint(g);
        }
        // The snapshot paints once more. The bars need new data to be drawn at all, while the
        // spectrogram shows its stored image and must not scroll another row.
        rtaBars.newData = true;
        rtaSpec.newData = false;
    }

public: // the curves, for the probes
    CeqCurve channelEq{0, nullptr}, busEq{0, nullptr}, channelThumb{0, nullptr};
    // The sizes repeat those given to place(), since the curve has one point per pixel column.
    Cdyngraph comp{Cdyngraph::compressor, 110, 76}, expander{Cdyngraph::compressor, 110, 76};
    Cdyngraph gate{Cdyngraph::gate, 100, 100}, duck{Cdyngraph::gate, 100, 100};
    // 0 selects the gate's envelope, 1 the compressor's.
    CtimeCurve gateTime{0}, compTime{1};
    CenvCurve keyFilter{0};
    CrtaCurve rtaBars{nullptr}, rtaSpec{nullptr};
    juce::OwnedArray<Caption> captions;
};
} // namespace

TEST(CurvesGallery, EveryCurveShowsItsSettingInTheScreenshot)
{
    using corvel::test::countPixels;
    // The Gallery constructor writes to the trees, so they must exist first.
    initializePfactory();
    Gallery gallery;
    // At scale 1.0 a pixel of the picture is a pixel of the gallery, so the curves' bounds serve
    // directly as probe areas.
    const juce::Image shot = gallery.createComponentSnapshot(gallery.getLocalBounds(), true, 1.0f);
    ASSERT_EQ(shot.getWidth(), 1000);
    // Saved before the probes, so the picture is there to look at when one of them fails.
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "curves_gallery.png"));

    // Medium brightness with neighbouring channels less than 12 apart, which leaves out the blue
    // of the curves as well as near-black and near-white.
    const auto grey = [](juce::Colour c)
    {
        return c.getRed() > 70 && c.getRed() < 170 && std::abs(c.getRed() - c.getGreen()) < 12 &&
               std::abs(c.getGreen() - c.getBlue()) < 12;
    };
    // The equaliser that is on draws its response in blue; the one that is off fills it in grey.
    EXPECT_GT(countPixels(shot, gallery.channelEq.getBounds(), corvel::test::isBluish), 1000);
    EXPECT_GT(countPixels(shot, gallery.busEq.getBounds(), grey), 3000);
    // The compressor's transfer line is drawn; the ducker's is grey by its caller's colour.
    EXPECT_GT(countPixels(shot, gallery.comp.getBounds(), corvel::test::isBluish), 50);
    EXPECT_EQ(countPixels(shot, gallery.duck.getBounds(), corvel::test::isBluish), 0);
    EXPECT_GT(countPixels(shot, gallery.duck.getBounds(), grey), 50);
    // The analyser bars stand on the bottom edge; the spectrogram shows warm and green levels.
    const auto bars = gallery.rtaBars.getBounds();
    // The lowest four rows: 460 * 4 = 1840 pixels, of which more than 1380 must be blue.
    const auto bottom = bars.withTop(bars.getBottom() - 4);
    EXPECT_GT(countPixels(shot, bottom, corvel::test::isBluish), bottom.getWidth() * bottom.getHeight() * 3 / 4);
    EXPECT_GT(countPixels(shot, gallery.rtaSpec.getBounds(), corvel::test::isGreenish), 2000);
    EXPECT_GT(countPixels(shot, gallery.rtaSpec.getBounds(),
                          [](juce::Colour c) { return corvel::test::isReddish(c) || corvel::test::isYellowish(c); }),
              200);
}
