// The Sabrex and Marlow panels: their knobs and buttons on every layer, the power buttons' size, the Marlow level
// light from the meter record, screenshots of both; and for every panel of the equaliser, de-esser, limiter, enhancer
// and imager algorithms, that opening it posts nothing.
#include "panel_fixture.h"

#include "effects/fxmarlow.h"
#include "effects/fxsabrex.h"

namespace corvel::test
{
// The layer does not change a binding here: both passes expect the same parameters at the same
// places, 1 to 3 and 5 to 7 on the knobs, 0 and 4 on the two power buttons. This is unlike panels
// that add an offset for each side.
TEST_F(PanelTest, SabrexShowsBothHalvesOnEveryLayerAndBOnlyFollowsOnB)
{
    for (int layer : {0, 1})
    {
        FxPanel& p = open(55, layer, 2);
        for (const auto& [x, index] : {std::pair{141, 1}, std::pair{224, 2}, std::pair{307, 3}, std::pair{437, 5},
                                       std::pair{520, 6}, std::pair{603, 7}})
            EXPECT_EQ(indexAt(x, 44, 2), index) << "layer " << layer << " knob at " << x;
        EXPECT_EQ(indexAt(100, 32, 2), 0);
        EXPECT_EQ(indexAt(396, 32, 2), 4);
        EXPECT_EQ(p.getWidget(Cfxsabrex::powerARow)->getBounds(), juce::Rectangle<int>(100, 32, 32, 32));
        EXPECT_EQ(p.getWidget(Cfxsabrex::powerBRow)->getBounds(), juce::Rectangle<int>(396, 32, 32, 32));
    }
    FxPanel& p = open(55, 1, 2);
    // Both powers go to 0 and the pump drains their records first, so the next pump counts the
    // single record of power B and both button states start out known.
    par(0, 2)->setInt(0);
    par(4, 2)->setInt(0);
    pump();
    par(4, 2)->setInt(1);
    EXPECT_EQ(pump(), 1);
    EXPECT_FALSE(p.widgetAs<FxButton>(Cfxsabrex::powerARow)->getToggleState());
    EXPECT_TRUE(p.widgetAs<FxButton>(Cfxsabrex::powerBRow)->getToggleState());
    // A still answers on layer 1: the click takes parameter 0 from the 0 set above to 1.
    click(*p.getWidget(Cfxsabrex::powerARow));
    EXPECT_EQ(par(0, 2)->getInt(), 1);
}

TEST_F(PanelTest, MarlowBindsItsControlsAndItsLightFollowsTheMeterOnlyWhenItMoves)
{
    FxPanel& p = open(56, 0, 1);
    // The five knobs stand 87 pixels apart, from x = 186 to 534, and show parameters 3 to 7; the
    // three buttons checked next take 0 to 2.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(indexAt(186 + 87 * k, 57, 1), 3 + k) << "knob " << k;
    EXPECT_EQ(indexAt(106, 23, 1), 0);
    EXPECT_EQ(indexAt(106, 74, 1), 1);
    EXPECT_EQ(indexAt(633, 74, 1), 2);
    par(2, 1)->setInt(1);
    pump();
    EXPECT_TRUE(p.widgetAs<FxButton>(Cfxmarlow::outModeRow)->getToggleState());

    // (1 - x) × 11 toward zero, within 0-10; x is the element × 0.000488.
    for (const auto& [x, level] : {std::pair{1.0f, 0}, std::pair{1.5f, 0}, std::pair{0.95f, 0}, std::pair{0.9f, 1},
                                   std::pair{0.5f, 5}, std::pair{0.05f, 10}, std::pair{0.0f, 10}, std::pair{-1.0f, 10}})
        EXPECT_EQ(Cfxmarlow::levelFor(x), level) << x;
    // The levels tested are the edges of each colour: green up to 3, amber from 4 to 6, red from 7
    // to 10.
    for (const auto& [level, image] :
         {std::pair{0, "RectangularMeterLedGreen_On_png"}, std::pair{3, "RectangularMeterLedGreen_On_png"},
          std::pair{4, "RectangularMeterLedAmber_On_png"}, std::pair{6, "RectangularMeterLedAmber_On_png"},
          std::pair{7, "RectangularMeterLedRed_On_png"}, std::pair{10, "RectangularMeterLedRed_On_png"}})
        EXPECT_STREQ(Cfxmarlow::lightImage(level), image) << level;
    // The lights are 14 pixels apart starting at x = 304, so light 10 lies at 304 + 140 = 444.
    EXPECT_EQ(Cfxmarlow::lightAt(10), juce::Point<int>(444, 23));

    const auto& marlow = dynamic_cast<const Cfxmarlow&>(p);
    EXPECT_EQ(marlow.getLevel(), 0);
    // The third element carries the reading, and a low value means a high level: 0 gives 11, held
    // to 10. The jump from 0 to 10 costs one repaint.
    meter(1, {0, 0, 0});
    EXPECT_EQ(marlow.getLevel(), 10);
    EXPECT_EQ(marlow.indicatorRepaints(), 1);
    meter(1, {0, 0, 0});
    // 5 × 0.000488 is about 0.0024, which gives 10.97 and so level 10 again: a changed reading
    // alone must not repaint.
    meter(1, {0, 0, 5, 0});
    EXPECT_EQ(marlow.indicatorRepaints(), 1) << "the same level again";
    // 2049 × 0.000488 is just under 1, so the product is about 0.001 and is cut to level 0.
    meter(1, {0, 0, 2049});
    EXPECT_EQ(marlow.getLevel(), 0);
}

TEST_F(PanelTest, ScreenshotsOfTheSabrexAndTheMarlowWithItsLight)
{
    ScopedDefaultLook look;
    const juce::Image sabrex = shoot(55, 0, 8,
                                     [&]
                                     {
                                         par(0)->setInt(1);
                                         par(4)->setInt(0);
                                         par(2)->setInt(40);
                                     });
    expectImageAt(sabrex, corvel::getImage("Sabrex_PowerOn_png"), 100, 32, "power A on");
    expectImageAt(sabrex, corvel::getImage("Sabrex_PowerOff_png"), 396, 32, "power B off");

    const juce::Image before = shoot(56, 0, 8);
    expectImageAt(before, corvel::getImage("RectangularMeterLedGreen_On_png"), 304, 23, "level 0 before a reading");
    const juce::Image after = shoot(56, 0, 8,
                                    [&]
                                    {
                                        par(0)->setInt(1);
                                        par(5)->setInt(70);
                                        // (1 - 0.3904) × 11 = 6.71, cut to 6. The reading is sent
                                        // inside the callback so that the screenshot already shows
                                        // it.
                                        meter(0, {0, 0, 800}); // 0.39: level 6
                                    });
    expectImageAt(after, corvel::getImage("RectangularMeterLedAmber_On_png"), 304 + 14 * 6, 23, "level 6");
    const juce::Image face = corvel::getImage("Marlow_Background_png");
    // One light is lit at a time, not a bar: with level 6 shown, a pixel inside light 0 must match
    // the bare background again.
    EXPECT_EQ(argb(after, 304 + 6, 23 + 8), argb(face, 304 + 6, 23 + 8)) << "light 0 no longer lit";
    EXPECT_TRUE(saveArtefactPng(after, "panel-56-level6.png"));
}

TEST_F(PanelTest, OpeningTheseEffectPanelsPostsNothing)
{
    for (const auto& [alg, layer] :
         {std::pair{30, 0}, std::pair{42, 0}, std::pair{43, 0}, std::pair{44, 0}, std::pair{45, 1}, std::pair{46, 0},
          std::pair{47, 1}, std::pair{55, 1}, std::pair{56, 0}})
    {
        // Online, the slot holds zeros until the mixer's values arrive.
        root->fx[0]->type->setInt(typeOf(alg));
        // An algorithm may have fewer than 64 parameters, hence the null test.
        for (int k = 0; k < 64; ++k)
            if (Cparam* q = par(k))
                q->setInt(0);
        // Setting the type and the zeros can itself post records. Emptying the sink here leaves
        // the later check with only what creating, sizing and binding the panel posts.
        sink.take();
        auto content = makeEffectContent(alg);
        content->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
        content->setParams(0, layer, alg);
        EXPECT_TRUE(sink.take().empty()) << alg;
    }
}
} // namespace corvel::test
