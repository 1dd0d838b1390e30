// The multiband compressor panel: its table on both algorithms and sides with the band-bound rows, the band meter's
// three rules, the meter record on each side and mode, the crossover bar, the band selector, solo and meter-mode
// mirrors through a record pump, opening the panel without writing the mixer's solo or meter mode, and screenshots of
// every algorithm and side.
#include "panel_fixture.h"

#include "effects/fxquintor.h"
#include "model/pfactory.h"

#include <cmath>

namespace corvel::test
{
namespace
{
constexpr int stereo = 59;
constexpr int dual = 60;

class QuintorTest : public PanelTest
{
protected:
    QuintorTest()
    {
        for (int s = 0; s < 4; ++s)
            local->effects[s]->fxquintorsel->setInt(0);
        sink.take();
    }
    ~QuintorTest() override
    {
        for (int s = 0; s < 4; ++s)
            local->effects[s]->fxquintorsel->setInt(0);
    }

    Cfxquintor& quintor() { return static_cast<Cfxquintor&>(*panel); }
    Cparam* sel(int slot = 0) const { return local->effects[slot]->fxquintorsel; }
    Cparam* btn(int element, int slot = 0) const { return local->effects[slot]->fxbtn[element]; }

    // A value the mixer sends: stored without a record of the program's, then delivered as the queue does.
    void fromMixer(Cparam* p, int position, int slot = 0)
    {
        p->storePosition(position);
        sMSG r = makeRecord('N', ntFxparams, static_cast<uint16_t>(slot), p);
        panel->processMessage(&r);
    }

    // Pumps as `pump` does and keeps every effect parameter record the program posted: what would go to the mixer.
    std::vector<Cparam*> pumpSent()
    {
        std::vector<Cparam*> sent;
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                if (r.op == ntFxparams)
                    sent.push_back(static_cast<Cparam*>(r.ptr));
                panel->processMessage(&r);
            }
        return sent;
    }

    Cquintormtr& meterOf(int band) { return quintor().getMeter(band); }

    // Makes and binds the panel of `alg` on slot 0 as the effects page does, leaving the slot's values as they are.
    void openAsIs(int alg, int layer)
    {
        auto content = makeEffectContent(alg);
        panel.reset(dynamic_cast<FxPanel*>(content.release()));
        ASSERT_NE(panel, nullptr);
        panel->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        panel->setParams(0, layer, alg);
    }
};

juce::String lit(std::initializer_list<int> leds)
{
    juce::String s = juce::String::repeatedString("0", Cquintormtr::leds);
    for (int j : leds)
        s = s.replaceSection(j, 1, "1");
    return s;
}
juce::String litRange(int from, int to)
{
    juce::String s;
    for (int j = 0; j < Cquintormtr::leds; ++j)
        s << (j >= from && j <= to ? "1" : "0");
    return s;
}
} // namespace

TEST_F(QuintorTest, KnobsSwitchesAndTheSelectedBandsRowsBindToTheShownSide)
{
    struct Case
    {
        int alg, layer, band, first;
    };
    const int knobX[10] = {80, 151, 222, 293, 364, 435, 80, 151, 364, 435};
    const int knobParam[10] = {2, 3, 4, 6, 8, 10, 11, 12, 13, 14};
    for (const Case& c : {Case{stereo, 0, 0, 0}, Case{stereo, 0, 3, 0}, Case{dual, 0, 1, 0}, Case{dual, 1, 4, 29}})
    {
        sel()->setInt(c.band);
        FxPanel& p = open(c.alg, c.layer);
        const std::string what =
            "alg " + std::to_string(c.alg) + " side " + std::to_string(c.layer) + " band " + std::to_string(c.band);
        for (int k = 0; k < 10; ++k)
        {
            const int expected = c.first + knobParam[k] + (k >= 8 ? 3 * c.band : 0);
            EXPECT_EQ(indexAt(knobX[k], k < 6 ? 27 : 121), expected) << what << " knob " << k;
        }
        EXPECT_EQ(indexAt(268, 68), c.first + 5) << what << " AutoRel";
        EXPECT_EQ(indexAt(411, 164), c.first + 15 + 3 * c.band) << what << " lock";
        EXPECT_EQ(indexAt(218, 123), c.first + 7) << what << " SBCOn";
        EXPECT_EQ(indexAt(218, 136), c.first + 9) << what << " Slope";
        EXPECT_EQ(p.getBound(rowAt(218, 149)), btn(2)) << what << " solo";
        EXPECT_EQ(indexAt(218, 162), c.first + 0) << what << " On";
        EXPECT_EQ(p.getWidget(Cfxquintor::sideButton)->isVisible(), c.alg == dual) << what;
        if (c.alg == dual)
        {
            EXPECT_EQ(p.getBound(Cfxquintor::sideButton), fxlayerOf(0));
            EXPECT_EQ(p.getWidget(Cfxquintor::sideButton)->getBounds(), juce::Rectangle<int>(0, 88, 64, 32));
        }
        for (int i = 0; i < Cfxquintor::bands; ++i)
        {
            EXPECT_EQ(p.getWidget(Cfxquintor::firstBandSelect + i)->getBounds(),
                      juce::Rectangle<int>(280, 118 + 13 * i, 13, 13));
            EXPECT_EQ(quintor().getMeter(i).getBounds(), juce::Rectangle<int>(517 + 39 * i, 36, 13, 126));
        }
        EXPECT_EQ(p.getWidget(Cfxquintor::meterArea)->getBounds(), juce::Rectangle<int>(506, 12, 190, 190));
        p.setVisible(true);
        EXPECT_EQ(p.getComponentAt(523, 100), p.getWidget(Cfxquintor::meterArea))
            << "a click on a meter cycles the mode";
    }
}

TEST_F(QuintorTest, BandMeterLightsByLevelGainReductionAndSpectrumBalance)
{
    Cquintormtr m(2);
    m.setBounds(0, 0, 13, 126);
    EXPECT_EQ(m.pattern(), lit({}));
    EXPECT_EQ(m.getBoundary(), 20);

    // Level: the first threshold exceeded sets the boundary; LED 0 is never lit.
    struct Level
    {
        float dB;
        juce::String shows;
    };
    for (const Level& c : {Level{0.0f, litRange(1, 20)}, Level{-0.2f, litRange(2, 20)}, Level{-5.0f, litRange(4, 20)},
                           Level{-6.0f, litRange(5, 20)}, Level{-53.9f, litRange(21, 20)}, Level{-51.5f, lit({})},
                           Level{-50.0f, litRange(20, 20)}, Level{-100.0f, lit({})}})
    {
        m.clrMeter();
        m.setLevel(c.dB);
        EXPECT_EQ(m.pattern(), c.shows) << c.dB << " dB";
    }
    // Falling from full scale darkens down to the new boundary; silence darkens all.
    m.clrMeter();
    m.setLevel(0.0f);
    m.setLevel(-100.0f);
    EXPECT_EQ(m.pattern(), lit({}));
    EXPECT_EQ(m.getBoundary(), 20);

    // Gain reduction: the marker at the band gain (LED 10 = 0 dB), the reduction hanging from the LED below it.
    struct Reduction
    {
        float steps, gain;
        juce::String shows;
    };
    for (const Reduction& c :
         {Reduction{0.5f, 10.0f, lit({1})}, Reduction{0.5f, -10.0f, lit({20})}, Reduction{0.5f, 0.0f, lit({10})},
          Reduction{-2.5f, 0.0f, litRange(10, 12)}, Reduction{-30.0f, -3.0f, litRange(13, 20)}})
    {
        m.clrMeter();
        m.setGR(c.steps, c.gain);
        EXPECT_EQ(m.pattern(), c.shows) << c.steps << " at " << c.gain << " dB";
    }
    // A smaller reduction darkens what the larger one lit.
    m.clrMeter();
    m.setGR(-8.5f, 0.0f);
    m.setGR(-1.5f, 0.0f);
    EXPECT_EQ(m.pattern(), litRange(10, 11));

    // Spectrum balance: one LED, the centre for 0.
    for (const auto& [steps, led] : {std::pair{0.5f, 10}, std::pair{3.5f, 13}, std::pair{-9.5f, 1}})
    {
        m.setSBC(steps);
        EXPECT_EQ(m.pattern(), lit({led})) << steps;
    }
    m.setSBC(40.0f);
    EXPECT_EQ(m.pattern(), lit({})) << "off the ladder";
}

TEST_F(QuintorTest, CrossoverSplitPointsFollowTheSpacing)
{
    EXPECT_EQ(quintorSplits(0), (std::array<int, 4>{33, 66, 99, 132}));
    EXPECT_EQ(quintorSplits(50), (std::array<int, 4>{53, 92, 124, 149}));
    EXPECT_EQ(quintorSplits(-50), (std::array<int, 4>{21, 44, 74, 112}));
    for (int band = 0; band < 5; ++band)
    {
        EXPECT_EQ(quintorMeterElement(band, false), 2 + 2 * band);
        EXPECT_EQ(quintorMeterElement(band, true), 3 + 2 * band);
    }
}

TEST_F(QuintorTest, TheMeterRecordFeedsTheShownSidesBandsInTheCachedMode)
{
    // Side B: elements 3, 5, 7, 9, 11; side A's elements between them stay 0.
    open(dual, 1);
    pump();
    fromMixer(par(29 + 28), 1); // PEAK
    EXPECT_EQ(quintor().getMode(), Cfxquintor::peak);
    std::vector<int16_t> block(14, 0);
    for (int j = 0; j < 5; ++j)
        block[static_cast<size_t>(3 + 2 * j)] = 2050; // x = 1.0004: full scale
    meter(0, block);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(meterOf(j).pattern(), litRange(1, 20)) << "band " << j;
    block.assign(14, 0);
    block[4] = 2050; // side A's band 1
    meter(0, block);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(meterOf(j).pattern(), lit({})) << "band " << j;

    // Gain reduction: band 2's gain of +10 dB puts its marker at LED 1; a reduction of 2 dB (x = -1/3) hangs below.
    fromMixer(par(29 + 28), 0);
    fromMixer(par(29 + 14 + 3 * 2), 40);
    block.assign(14, 0);
    block[7] = -683; // x = -0.3333: 6x + 0.5 = -1.5
    meter(0, block);
    EXPECT_EQ(meterOf(2).pattern(), litRange(1, 2));
    EXPECT_EQ(meterOf(0).pattern(), lit({10})) << "0 dB, no reduction: the marker alone";

    // A gain change clears that band's meter only.
    fromMixer(par(29 + 14 + 3 * 2), 20);
    EXPECT_EQ(meterOf(2).pattern(), lit({}));
    EXPECT_EQ(meterOf(0).pattern(), lit({10}));

    // Spectrum balance: x = 0.5 lights LED 13.
    fromMixer(par(29 + 28), 2);
    EXPECT_EQ(meterOf(0).pattern(), lit({})) << "a mode change clears every meter";
    block.assign(14, 0);
    block[3] = 1025;
    meter(0, block);
    EXPECT_EQ(meterOf(0).pattern(), lit({13}));
}

TEST_F(QuintorTest, BandSelectorAndSoloWriteTheSoloedBandOnlyOnTheUsersClicks)
{
    FxPanel& p = open(stereo);
    EXPECT_TRUE(pumpSent().empty());

    // Selecting band 3 (the middle button) without solo: the knobs follow, the mixer hears nothing.
    click(*p.getWidget(Cfxquintor::firstBandSelect + 2));
    EXPECT_TRUE(pumpSent().empty());
    EXPECT_EQ(sel()->getInt(), 2);
    EXPECT_EQ(indexAt(364, 121), 13 + 6);
    EXPECT_EQ(indexAt(435, 121), 14 + 6);
    EXPECT_EQ(indexAt(411, 164), 15 + 6);

    // Solo on: "Bd3".
    click(*p.getWidget(rowAt(218, 149)));
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(1)});
    EXPECT_EQ(par(1)->getInt(), 3);

    // The top button selects band 5 and moves the solo with it.
    click(*p.getWidget(Cfxquintor::firstBandSelect));
    EXPECT_EQ(par(1)->getInt(), 5);
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(1)});
    EXPECT_EQ(sel()->getInt(), 4);
    EXPECT_EQ(indexAt(435, 121), 14 + 12);

    // Solo off: "OFF".
    click(*p.getWidget(rowAt(218, 149)));
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(1)});
    EXPECT_EQ(par(1)->getInt(), 0);
    EXPECT_EQ(btn(2)->getInt(), 0);

    // "Bd2" from the mixer selects band 2 and lights solo; nothing goes back.
    fromMixer(par(1), 2);
    EXPECT_TRUE(pumpSent().empty());
    EXPECT_EQ(sel()->getInt(), 1);
    EXPECT_EQ(btn(2)->getInt(), 1);
    EXPECT_TRUE(p.widgetAs<FxButton>(rowAt(218, 149))->getToggleState());
    EXPECT_EQ(indexAt(364, 121), 13 + 3);
    EXPECT_EQ(par(1)->getInt(), 2);
}

TEST_F(QuintorTest, OpeningFollowsTheMixersSoloAndMeterModeAndSendsNothing)
{
    // The mixer solos band 2 while the slot's selection is still at band 5 and a mirror is stale.
    root->fx[0]->type->setInt(typeOf(stereo));
    par(1)->storePosition(2);
    sel()->setInt(4);
    btn(0)->setInt(1);
    sink.take();
    openAsIs(stereo, 0);
    EXPECT_EQ(sel()->getInt(), 1);
    EXPECT_EQ(indexAt(435, 121), 14 + 3);
    EXPECT_TRUE(pumpSent().empty());
    EXPECT_EQ(par(1)->getInt(), 2);
    EXPECT_EQ(btn(2)->getInt(), 1);
    EXPECT_EQ(btn(0)->getInt(), 0);
    EXPECT_EQ(par(28)->getInt(), 0);

    // After an online type change the dual unit's values are zeros; the mixer's own values arrive while the panel's
    // mirror writes are still on their way back.
    root->fx[0]->type->setInt(typeOf(dual));
    for (int k = 0; k < 58; ++k)
        par(k)->storePosition(0);
    btn(0)->setInt(1);
    btn(1)->setInt(0);
    btn(2)->setInt(1);
    sel()->setInt(3);
    sink.take();
    openAsIs(dual, 1);
    EXPECT_EQ(btn(2)->getInt(), 0) << "solo follows the side's OFF";
    par(29 + 1)->storePosition(4);
    par(29 + 28)->storePosition(2);
    EXPECT_TRUE(pumpSent().empty()) << "the mirrors' own records wrote nothing";
    fromMixer(par(29 + 1), 4);
    fromMixer(par(29 + 28), 2);
    EXPECT_TRUE(pumpSent().empty());
    EXPECT_EQ(sel()->getInt(), 3);
    EXPECT_EQ(btn(2)->getInt(), 1);
    EXPECT_EQ(btn(0)->getInt(), 1);
    EXPECT_EQ(btn(1)->getInt(), 0);
    EXPECT_EQ(quintor().getMode(), Cfxquintor::spectrumBalance);
    EXPECT_EQ(par(29 + 1)->getInt(), 4);
    EXPECT_EQ(par(29 + 28)->getInt(), 2);
}

TEST_F(QuintorTest, MeterAreaCyclesTheModeAndTheModeMirrorsWriteOnlyAChange)
{
    FxPanel& p = open(dual, 0);
    pump();
    std::vector<int16_t> block(14, 0);
    block[2] = -683;
    for (const auto& [mode, sbc, peak] : {std::array{1, 0, 1}, std::array{2, 1, 0}, std::array{0, 0, 0}})
    {
        meter(0, block);
        click(*p.getWidget(Cfxquintor::meterArea));
        EXPECT_EQ(par(28)->getInt(), mode);
        EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(28)}) << "the user's click, sent once";
        EXPECT_EQ(quintor().getMode(), mode);
        EXPECT_EQ(btn(0)->getInt(), sbc);
        EXPECT_EQ(btn(1)->getInt(), peak);
        EXPECT_EQ(meterOf(0).pattern(), lit({})) << "mode " << mode;
    }

    // Another surface switching a mirror element: PEAK on, then off again (GR), and an element already agreeing.
    btn(1)->setInt(1);
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(28)});
    EXPECT_EQ(par(28)->getInt(), 1);
    btn(1)->setInt(0);
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(28)});
    EXPECT_EQ(par(28)->getInt(), 0);
    btn(0)->setInt(1);
    EXPECT_EQ(pumpSent(), std::vector<Cparam*>{par(28)});
    EXPECT_EQ(par(28)->getInt(), 2);
    fromMixer(par(28), 2);
    EXPECT_TRUE(pumpSent().empty());
}

TEST_F(QuintorTest, ScreenshotsOfBothAlgorithmsAndSidesShowSelectorMetersAndCrossover)
{
    ScopedDefaultLook look;
    struct Shot
    {
        int alg, layer, mode, band;
        const char* title;
        const char* legend;
    };
    const char* const selected[5] = {"BandSelectOnLow_png", "BandSelectOnLoMid_png", "BandSelectOnMid_png",
                                     "BandSelectOnHiMid_png", "BandSelectOnHigh_png"};
    for (const Shot& s : {Shot{stereo, 0, 0, 0, "TitleBandGainReduction_png", "QuintorStereoLegend_png"},
                          Shot{dual, 0, 1, 2, "TitleBandLevelMeters_png", "Quintor_ALegend_png"},
                          Shot{dual, 1, 2, 4, "TitleAutomaticSpectrumBalance_png", "Quintor_BLegend_png"}})
    {
        const int first = s.layer == 1 ? 29 : 0;
        sel()->setInt(s.band);
        const juce::Image plain = shoot(s.alg, s.layer, s.alg == dual ? 17 : 16,
                                        [&]
                                        {
                                            fxlayerOf(0)->setInt(s.layer);
                                            par(first + 28)->setInt(s.mode);
                                            par(first + 14 + 3 * 1)->setInt(30); // band 2 at +5 dB
                                            par(first + 15 + 3 * 3)->setInt(1);  // band 4 locked
                                            par(first + 8)->setInt(s.layer == 1 ? 100 : 50);
                                        });
        const std::string what = "alg " + std::to_string(s.alg) + " side " + std::to_string(s.layer);
        ASSERT_EQ(quintor().getMode(), s.mode) << what;
        expectImageAt(plain, corvel::getImage(s.title), 512, 18, what + " title");
        expectImageAt(plain, corvel::getImage(s.legend), 0, 88, what + " legend");
        expectImageAt(plain, corvel::getImage(selected[s.band]), 280, 170 - 13 * s.band, what + " selected band");
        if (s.band != 3)
            expectImageAt(plain, corvel::getImage("BandLockedHiMid_png"), 280, 170 - 39, what + " locked band 4");
        if (s.mode != Cfxquintor::peak)
            expectImageAt(plain, corvel::getImage("LoMidTriangle_png"), 509 + 39, 154 - 90, what + " band 2 gain");
        // The crossover bar: the first and last colours, and a split line.
        const std::array<int, 4> split = quintorSplits(s.layer == 1 ? 50 : 0);
        EXPECT_EQ(argb(plain, 521, 176), 0xfff98487u) << what;
        EXPECT_EQ(argb(plain, 683, 176), 0xff00ccc9u) << what;
        EXPECT_EQ(argb(plain, 519 + split[1], 176), 0xff000000u) << what;
        EXPECT_EQ(argb(plain, 519 + split[1] + 1, 176), 0xfffabeffu) << what;

        // Meters lit by a record: band 1 at full scale (PEAK) or its marker (GR, SBC); a lit LED differs from a dark
        // one of the same meter.
        std::vector<int16_t> block(14, 0);
        block[static_cast<size_t>(quintorMeterElement(0, s.layer == 1))] = 2050;
        meter(0, block);
        const juce::Image shot = paintComponent(*panel);
        const std::string name = "panel-" + std::to_string(s.alg) + "-" + std::to_string(s.layer) + ".png";
        EXPECT_TRUE(saveArtefactPng(shot, name.c_str()));
        Cquintormtr& m = meterOf(0);
        int on = -1, off = -1;
        for (int j = 0; j < Cquintormtr::leds; ++j)
            (m.isLit(j) ? on : off) = j;
        ASSERT_GE(on, 0) << what;
        ASSERT_GE(off, 0) << what;
        EXPECT_NE(argb(shot, m.getX() + 6, m.getY() + 6 * on + 2), argb(shot, m.getX() + 6, m.getY() + 6 * off + 2))
            << what;
    }
}
} // namespace corvel::test
