// The graphic equaliser panel: the faders of side A or B, the A/B switch of the dual algorithms only and its round
// trip through the slot's shown side, records of the hidden side, and the painted front of every algorithm and side.
#include "panel_fixture.h"

#include "effects/fxgeq.h"

namespace corvel::test
{
namespace
{
// Checks the panel for algorithms 23 to 26 from several directions: which parameter lies at each
// fader position, which records move a fader, how the side switch travels through the effects
// page, and what is painted. Fader positions are worked out as coordinates, so the first test
// covers the layout together with the binding. The PanelTest cases drive the panel directly
// through setParams, while the page case clicks the switch and has to pump before it looks at the
// side.
int faderX(int j)
{
    // Bands stand 21 pixels apart from x 35, so j = 8 gives 203; the index after the last band is
    // the level fader, set apart at 700.
    return j < Cfxgeq::bands ? 35 + 21 * j : 700;
}
} // namespace

TEST_F(PanelTest, GeqFadersShowTheirSideAndOnlyTheDualAlgorithmsHaveTheSwitch)
{
    // Algorithm, side and the parameter of the leftmost fader: side B starts at 32, so its fader
    // 31 must be parameter 63.
    for (const auto& [alg, layer, first] : {std::array{23, 0, 0}, std::array{25, 0, 0}, std::array{24, 0, 0},
                                            std::array{24, 1, 32}, std::array{26, 1, 32}})
    {
        FxPanel& p = open(alg, layer, 1);
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ(indexAt(faderX(j), 40, 1), first + j) << "alg " << alg << " side " << layer << " fader " << j;
        const bool dual = alg == 24 || alg == 26;
        EXPECT_EQ(p.getWidget(Cfxgeq::sideRow)->isVisible(), dual) << alg;
        if (dual)
        {
            EXPECT_EQ(p.getBound(Cfxgeq::sideRow), fxlayerOf(1));
            EXPECT_EQ(p.widgetAs<FxButton>(Cfxgeq::sideRow)->getToggleState(), layer == 1);
            EXPECT_EQ(p.getWidget(Cfxgeq::sideRow)->getBounds(), juce::Rectangle<int>(33, 9, 27, 25));
        }
    }

    // From the dual equaliser's side B to the stereo one: parameters 0-31 and no switch.
    FxPanel& p = open(24, 1);
    // The slot's type changes before setParams, because binding looks at the slot's current type
    // as well as the algorithm passed in.
    root->fx[0]->type->setInt(typeOf(23));
    p.setParams(0, 0, 23);
    EXPECT_EQ(indexAt(35, 40), 0);
    EXPECT_EQ(indexAt(700, 40), 31);
    EXPECT_FALSE(p.getWidget(Cfxgeq::sideRow)->isVisible());
}

TEST_F(PanelTest, GeqBindingSetsTheShownSideAndTheHiddenSideMovesNoFader)
{
    FxPanel& p = open(26, 1, 2);
    EXPECT_EQ(fxlayerOf(2)->getInt(), 1) << "the dual panel's side is the slot's";
    // Clears the records left by opening, so the next pump counts only the parameter change.
    pump();
    // Parameter 40 is fader 8 of side B (32 + 8), which is on show here.
    par(40, 2)->setInt(0);
    EXPECT_EQ(pump(), 1);
    p.setParams(2, 0, 26);
    pump();
    par(40, 2)->setInt(60);
    sMSG sideB = makeRecord('N', ntFxparams, 2, par(40, 2));
    // Drops the queued records of the writes, so the panel sees only the ones handed to it below.
    sink.take();
    EXPECT_EQ(p.processMessage(&sideB), 0) << "side B's 1k6 while side A is shown";
    par(8, 2)->setInt(60);
    sMSG sideA = makeRecord('N', ntFxparams, 2, par(8, 2));
    EXPECT_EQ(p.processMessage(&sideA), 1);
    // With side A shown, row 8 is parameter 8, and its value 60 puts the cap at offset 0.
    EXPECT_EQ(p.widgetAs<FxFader>(8)->getCapOffset(), 0);
}

TEST_F(EffectsTest, GeqSwitchFlipsTheSideThroughTheEffectsPage)
{
    setAlgorithm(0, 24);
    page->showEffectWindow(0, true);
    pump();
    auto* geq = dynamic_cast<Cfxgeq*>(page->getPanel(0));
    ASSERT_NE(geq, nullptr);
    EXPECT_EQ(geq->getFirst(), 0);

    click(*geq->getWidget(Cfxgeq::sideRow));
    pump();
    EXPECT_EQ(fxlayer(0)->getInt(), 1);
    EXPECT_EQ(geq->getLayer(), 1);
    EXPECT_EQ(geq->getBound(0), root->fx[0]->par[32]) << "\"20\" of side B";
    EXPECT_EQ(geq->getBound(Cfxgeq::levelRow), root->fx[0]->par[63]) << "LvlB";
    EXPECT_TRUE(geq->widgetAs<FxButton>(Cfxgeq::sideRow)->getToggleState());

    click(*geq->getWidget(Cfxgeq::sideRow));
    pump();
    EXPECT_EQ(geq->getLayer(), 0);
    EXPECT_EQ(geq->getBound(0), root->fx[0]->par[0]);
}

TEST_F(PanelTest, ScreenshotsOfEveryGraphicEqualiserAndSide)
{
    ScopedDefaultLook look;
    struct Case
    {
        int alg, layer;
        const char* title;
        int titleX;
    };
    for (const Case& c :
         {Case{23, 0, "Fx_ContentArea_StereoGeq_png", 280}, Case{25, 0, "Fx_ContentArea_StereoVeltroEq_png", 280},
          Case{24, 0, "Fx_ContentArea_DualGeq_png", 290}, Case{24, 1, "Fx_ContentArea_DualGeq_png", 290},
          Case{26, 0, "Fx_ContentArea_DualVeltroEq_png", 290}, Case{26, 1, "Fx_ContentArea_DualVeltroEq_png", 290}})
    {
        const juce::Image shot = shoot(c.alg, c.layer, 32);
        EXPECT_EQ(argb(shot, 0, 100), 0xffedededu) << "outline";
        EXPECT_EQ(argb(shot, 20, 100), 0xff161718u) << "fill";
        expectImageAt(shot, corvel::getImage(c.title), c.titleX, 9, c.title);
        const juce::Image screw = corvel::getImage("Fx_ContentArea_GeqScrew_png");
        // Samples the screw 8 pixels inside its corner at (733, 142), that is at (741, 150).
        EXPECT_EQ(argb(shot, 733 + 8, 142 + 8), argb(screw, 8, 8));
    }
}
} // namespace corvel::test
