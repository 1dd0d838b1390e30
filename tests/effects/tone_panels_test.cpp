// The guitar amp, tube stage, enhancer, exciter and imager panels: which parameter each knob and switch shows on every
// algorithm and side, the side button of the dual algorithms (shown only there, flipping the slot's shown side, the
// effects page then showing the other side, as it does for the compressors' side and M/S buttons), opening that sends
// nothing, and a screenshot of every algorithm and side.
#include "panel_fixture.h"

#include "effects/fxdenhancer.h"
#include "effects/fxexciter.h"
#include "effects/fxrackamp.h"
#include "effects/fxtubestage.h"

namespace corvel::test
{
namespace
{
struct TonePanel
{
    std::vector<int> algs;
    int dualAlg;                            // the algorithm with sides, -1 for none
    int sideLength;                         // parameters of one side
    std::vector<juce::Point<int>> controls; // knobs and switch, by side index (a gap: {-1, -1})
    juce::Point<int> sideButton;            // {-1, -1} for none
    const char* sideA;
    const char* sideB;
};

std::vector<juce::Point<int>> ampPlaces()
{
    std::vector<juce::Point<int>> p;
    for (int x : {83, 143, 204, 264, 325, 385, 446, 506})
        p.push_back({x, 50});
    p.push_back({578, 50});
    return p;
}

std::vector<juce::Point<int>> rowOf(int count, int x0, int pitch, int y)
{
    std::vector<juce::Point<int>> p;
    for (int k = 0; k < count; ++k)
        p.push_back({x0 + pitch * k, y});
    return p;
}

std::vector<juce::Point<int>> withSwitch(std::vector<juce::Point<int>> p, juce::Point<int> at)
{
    p.push_back(at);
    return p;
}

const TonePanel tonePanels[] = {
    {{35, 36},
     36,
     Cfxrackamp::sideLength,
     ampPlaces(),
     {658, 20},
     "Effects_Devices_DualGuitarAmp_A_png",
     "Effects_Devices_DualGuitarAmp_B_png"},
    {{37, 38},
     38,
     Cfxtubestage::sideLength,
     {{125, 38}, {200, 38}, {275, 38}, {350, 38}, {500, 38}, {575, 38}, {350, 131}, {425, 131}, {500, 131}, {575, 131}},
     {40, 14},
     "Effects_Devices_DualTubeStageOverdrive_A_png",
     "Effects_Devices_DualTubeStageOverdrive_B_png"},
    {{31}, -1, 9, withSwitch(rowOf(8, 151, 68, 47), {99, 55}), {-1, -1}, nullptr, nullptr},
    {{32},
     32,
     Cfxdenhancer::sideLength,
     withSwitch({{151, 47}, {287, 47}, {355, 47}, {423, 47}, {491, 47}, {559, 47}, {627, 47}}, {99, 55}),
     {48, 48},
     "Enhancer_Label_A_png",
     "Enhancer_Label_B_png"},
    {{33, 34},
     34,
     Cfxexciter::sideLength,
     withSwitch(rowOf(6, 174, 87, 38), {100, 50}),
     {44, 46},
     "Exciter_Label_A_png",
     "Exciter_Label_B_png"},
    {{39}, -1, 7, rowOf(7, 103, 87, 50), {-1, -1}, nullptr, nullptr},
};

// Every button on the amp, tube stage, enhancer and exciter side buttons' places.
const juce::Point<int> sideButtonPlaces[] = {{658, 20}, {40, 14}, {48, 48}, {44, 46}};
} // namespace

TEST_F(PanelTest, ToneKnobsAndSwitchesShowTheShownSidesParameterAndOnlyDualsShowTheSideButton)
{
    for (const TonePanel& t : tonePanels)
        for (int alg : t.algs)
        {
            const bool dual = alg == t.dualAlg;
            for (int layer = 0; layer < (dual ? 2 : 1); ++layer)
            {
                open(alg, layer, 1);
                for (size_t k = 0; k < t.controls.size(); ++k)
                    EXPECT_EQ(indexAt(t.controls[k].x, t.controls[k].y, 1),
                              static_cast<int>(k) + (dual ? t.sideLength * layer : 0))
                        << "alg " << alg << " side " << layer << " control " << k;
                for (juce::Point<int> at : sideButtonPlaces)
                {
                    const int row = rowAt(at.x, at.y);
                    if (row < 0 || panel->widgetAs<FxButton>(row) == nullptr)
                        continue;
                    const bool isSideButton = at == t.sideButton;
                    EXPECT_EQ(panel->getWidget(row)->isVisible(), isSideButton && dual) << "alg " << alg;
                    EXPECT_EQ(panel->getBound(row), isSideButton && dual ? fxlayerOf(1) : nullptr) << "alg " << alg;
                }
            }
        }

    // The dual enhancer leaves the stereo panel's Spread place empty.
    open(32);
    EXPECT_EQ(rowAt(219, 47), -1);
}

TEST_F(PanelTest, SideButtonFlipsTheShownSideAndTheDualEnhancerRebindsAtOnce)
{
    // The dual enhancer: a click shows side B, a second click side A again.
    FxPanel& enh = open(32);
    pump();
    auto* side = enh.widgetAs<FxButton>(rowAt(48, 48));
    ASSERT_NE(side, nullptr);
    EXPECT_FALSE(side->getToggleState());
    click(*side);
    pump();
    EXPECT_EQ(fxlayerOf(0)->getInt(), 1);
    EXPECT_TRUE(side->getToggleState());
    EXPECT_EQ(indexAt(151, 47), 8) << "OutGainB";
    EXPECT_EQ(indexAt(99, 55), 15) << "SoloB";
    click(*side);
    pump();
    EXPECT_EQ(fxlayerOf(0)->getInt(), 0);
    EXPECT_EQ(indexAt(151, 47), 0);
    EXPECT_EQ(indexAt(99, 55), 7);

    // On side B a record of side B's switch moves it; side A's parameter of the same place does not.
    fxlayerOf(0)->setInt(1);
    pump();
    auto* solo = enh.widgetAs<FxButton>(rowAt(99, 55));
    par(7)->setInt(1);
    EXPECT_EQ(pump(), 1);
    EXPECT_FALSE(solo->getToggleState()) << "side A's Solo";
    par(15)->setInt(1);
    pump();
    EXPECT_TRUE(solo->getToggleState());

    // The other dual panels flip the shown side; the effects page rebinds them (below).
    fxlayerOf(0)->setInt(0);
    FxPanel& amp = open(36);
    pump();
    click(*amp.getWidget(rowAt(658, 20)));
    EXPECT_EQ(fxlayerOf(0)->getInt(), 1);
}

class SideButtonPageTest : public EffectsTest
{
};

// Also the compressors' side and M/S buttons.
TEST_F(SideButtonPageTest, TheEffectsPageShowsTheSideTheSideButtonChose)
{
    struct Case
    {
        int alg;
        juce::Point<int> button, probe;
        int sideA, sideB; // the probe's parameter on either side
    };
    for (const Case& c :
         {Case{36, {658, 20}, {83, 50}, 0, 9}, Case{36, {658, 20}, {578, 50}, 8, 17},
          Case{38, {40, 14}, {575, 131}, 9, 19}, Case{34, {44, 46}, {100, 50}, 6, 13},
          Case{32, {48, 48}, {99, 55}, 7, 15}, Case{49, {25, 10}, {307, 52}, 1, 7}, Case{49, {25, 10}, {62, 80}, 0, 0},
          Case{50, {18, 8}, {62, 80}, 0, 7}, Case{52, {74, 68}, {642, 128}, 3, 8}, Case{54, {0, 0}, {402, 123}, 4, 10}})
    {
        SCOPED_TRACE(c.alg);
        setAlgorithm(0, c.alg);
        page->showEffectWindow(0, true);
        pump();
        auto* panel = dynamic_cast<FxPanel*>(page->getPanel(0));
        ASSERT_NE(panel, nullptr);
        auto boundAt = [panel](juce::Point<int> at) -> Cparam*
        {
            for (int row = 0; row < panel->getWidgetCount(); ++row)
                if (panel->getWidget(row)->getPosition() == at)
                    return panel->getBound(row);
            return nullptr;
        };
        ASSERT_EQ(boundAt(c.probe), effectParam(0, c.sideA));
        juce::Component* side = nullptr;
        for (int row = 0; row < panel->getWidgetCount(); ++row)
            if (panel->getWidget(row)->getPosition() == c.button)
                side = panel->getWidget(row);
        ASSERT_NE(side, nullptr);
        click(*side);
        pump();
        EXPECT_EQ(panel->getLayer(), 1);
        EXPECT_EQ(boundAt(c.probe), effectParam(0, c.sideB));
        click(*side);
        pump();
        EXPECT_EQ(panel->getLayer(), 0);
        page->showEffectWindow(0, false);
        pump();
    }
}

TEST_F(PanelTest, OpeningAToneOrImagerPanelSendsNothing)
{
    for (int alg : {31, 32, 33, 34, 35, 36, 37, 38, 39})
        for (int layer : {0, 1})
        {
            open(alg, layer);
            EXPECT_EQ(pump(), 0) << "alg " << alg << " side " << layer;
        }
}

TEST_F(PanelTest, ScreenshotsOfEveryToneAndImagerAlgorithmAndSide)
{
    ScopedDefaultLook look;
    for (const TonePanel& t : tonePanels)
        for (int alg : t.algs)
        {
            const bool dual = alg == t.dualAlg;
            for (int layer = 0; layer < (dual ? 2 : 1); ++layer)
            {
                // Off-centre values, the switch on: every probe then tells a knob's frame from the face.
                const juce::Image shot = shoot(
                    alg, layer, static_cast<int>(t.controls.size()),
                    [&]
                    {
                        fxlayerOf(0)->setInt(layer);
                        for (int k = 0; k < static_cast<int>(t.controls.size()); ++k)
                            if (Cparam* p = panel->getBound(k))
                                p->setInt(p->getNumSteps() > 2 ? (p->getNumSteps() / 4 + 3 * k) % p->getNumSteps() : 1);
                    });
                if (dual)
                    expectImageAt(shot, corvel::getImage(layer == 0 ? t.sideA : t.sideB), t.sideButton.x,
                                  t.sideButton.y, "side button");
            }
        }
}
} // namespace corvel::test
