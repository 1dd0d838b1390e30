// The Borlan passive equaliser panels: which parameter every knob and switch shows on each algorithm and side, the
// stepped knobs' frame tables, the on switch and lamp following the mixer, the legend button of the dual algorithms
// flipping the side through the effects page, and a screenshot of every algorithm and side.
#include "panel_fixture.h"

#include "effects/fxeq1borlan.h"
#include "effects/fxeq5borlan.h"

namespace corvel::test
{
namespace
{
// One row per panel layout; the algorithms in a row share control places and relative parameter
// indices and differ only in how many sides they have.
struct Plate
{
    // The dual algorithm has to stand last: the binding test takes algs.back() as the one with two
    // sides.
    std::vector<int> algs;
    std::vector<juce::Point<int>> knobs; // knob k shows parameter first + 1 + k
    juce::Point<int> onSwitch, lamp, transformer;
    int transformerIndex; // from the side's first parameter
    int sideB;            // first parameter of side B of the dual algorithm
};
const Plate plates[] = {
    {{44, 45},
     {{84, 25}, {182, 25}, {230, 122}, {282, 25}, {355, 124}, {428, 25}, {476, 122}, {528, 25}, {646, 27}},
     {164, 137},
     {100, 147},
     {650, 129},
     10,
     11},
    {{46, 47},
     {{91, 26}, {237, 23}, {240, 125}, {353, 23}, {356, 125}, {469, 23}, {472, 125}},
     {157, 138},
     {100, 147},
     {652, 130},
     8,
     9},
};

// The cast to a reference throws std::bad_cast when the factory made another panel type, so the
// test fails there instead of going on with a null pointer.
BorlanPanel& borlan(FxPanel& p)
{
    return dynamic_cast<BorlanPanel&>(p);
}
} // namespace

TEST_F(PanelTest, BorlanKnobsAndSwitchesShowTheSideAndOnlyTheDualAlgorithmHasTheLegendButton)
{
    for (const Plate& plate : plates)
        for (int alg : plate.algs)
        {
            // The stereo algorithm is opened on layer 1 as well, to show that the layer does not
            // move its bindings or its legend.
            const bool dual = alg == plate.algs.back();
            for (int layer : {0, 1})
            {
                FxPanel& p = open(alg, layer, 1);
                // Index of the shown side's On parameter, from which the others are counted.
                // Algorithm 45 on layer 1 gives 11, so knob 0 shows 12 and the transformer 11 + 10
                // = 21; algorithm 44 stays at 0 on both layers.
                const int first = dual && layer == 1 ? plate.sideB : 0;
                const std::string what = "alg " + std::to_string(alg) + " layer " + std::to_string(layer);
                for (size_t k = 0; k < plate.knobs.size(); ++k)
                    EXPECT_EQ(indexAt(plate.knobs[k].x, plate.knobs[k].y, 1), first + 1 + int(k))
                        << what << " knob " << k;
                EXPECT_EQ(indexAt(plate.onSwitch.x, plate.onSwitch.y, 1), first) << what;
                EXPECT_EQ(indexAt(plate.lamp.x, plate.lamp.y, 1), first) << what;
                EXPECT_EQ(indexAt(plate.transformer.x, plate.transformer.y, 1), first + plate.transformerIndex) << what;
                EXPECT_EQ(p.getWidget(borlan(p).legendRow())->isVisible(), dual) << what;
                EXPECT_EQ(p.getWidget(borlan(p).legendRow())->getBounds(), juce::Rectangle<int>(0, 0, 64, 32));
                // Frames 0 and 1 name the dual algorithm's sides; frame 2 is the stereo legend.
                EXPECT_EQ(borlan(p).legendFrame(), dual ? layer : 2) << what;
            }
        }
}

TEST_F(PanelTest, BorlanSteppedKnobsShowTheirFrameTables)
{
    struct Case
    {
        // The index counts from the slot's first parameter, not from the side's, so side B cases
        // carry larger numbers.
        int alg, index, position, frame;
    };
    // P1A: LoFreq "20".."100" 16-34, HiFreq "3k".."16k" 7-43, HiAttenF one frame each; PQ5: LoFreq and HiFreq from
    // 13, MidFreq over the whole strip ("7k" the last frame), a round knob over 64.
    for (const Case& c :
         {Case{44, 3, 0, 16}, Case{44, 3, 3, 34}, Case{44, 7, 0, 7}, Case{44, 7, 1, 13}, Case{44, 7, 6, 43},
          Case{44, 9, 1, 1}, Case{44, 9, 2, 2}, Case{46, 2, 4, 37}, Case{46, 6, 0, 13}, Case{46, 4, 5, 25},
          Case{46, 4, 10, 50}, Case{45, 14, 3, 34}, Case{47, 13, 10, 50}, Case{46, 1, 48, 63}})
    {
        // Side A's indices end at 10 in these panels, so a larger one in the table belongs to side
        // B: 14 on algorithm 45 and 13 on 47.
        FxPanel& p = open(c.alg, c.index > 10 ? 1 : 0);
        par(c.index)->setInt(c.position);
        pump();
        // Knob rows start at the parameter after On. Index 14 on algorithm 45 gives 14 - 11 - 1 =
        // row 2, the same knob as index 3 on side A, and so the same frame table.
        const int row = c.index - p.getFirst() - 1;
        EXPECT_EQ(p.widgetAs<FxRotary>(row)->getFrame(), c.frame)
            << "alg " << c.alg << " parameter " << c.index << " at " << c.position;
    }
}

TEST_F(PanelTest, BorlanOnFromTheMixerTurnsSwitchAndLampAndTheLampIsOnlyALight)
{
    // Only the dual algorithms, opened on side B, where the shown On (11 or 9) differs from
    // parameter 0 and a mix-up of sides becomes visible.
    for (int alg : {45, 47})
    {
        FxPanel& p = open(alg, 1);
        const int onSwitch = alg == 45 ? Cfxeq1borlan::onSwitchRow : Cfxeq5borlan::onSwitchRow;
        const int lamp = alg == 45 ? Cfxeq1borlan::lampRow : Cfxeq5borlan::lampRow;
        const int transformer = alg == 45 ? Cfxeq1borlan::transformerRow : Cfxeq5borlan::transformerRow;
        Cparam* on = par(p.getFirst());
        // Off comes last on purpose: the checks after the loop need side B's On at 0.
        for (int v : {1, 0})
        {
            on->setInt(v);
            pump();
            EXPECT_EQ(p.widgetAs<FxButton>(onSwitch)->getToggleState(), v == 1) << alg;
            EXPECT_EQ(p.widgetAs<FxButton>(lamp)->getToggleState(), v == 1) << alg;
        }
        // Side A's On goes to 1 while side B's is 0, so a switch that followed the wrong side
        // would light up.
        par(0)->setInt(1);
        EXPECT_EQ(pump(), 0) << "side A's On while side B is shown";
        EXPECT_FALSE(p.widgetAs<FxButton>(onSwitch)->getToggleState());

        // Lamp and switch are bound to the same parameter. It is 0 here, so a lamp that acted as a
        // button would turn it to 1.
        click(*p.getWidget(lamp));
        EXPECT_EQ(on->getInt(), 0) << "a click on the lamp";
        click(*p.getWidget(onSwitch));
        EXPECT_EQ(on->getInt(), 1) << "a click on the switch";
        click(*p.getWidget(transformer));
        // The transformer parameter of side B: 11 + 10 = 21 on algorithm 45, 9 + 8 = 17 on 47.
        EXPECT_EQ(par(p.getFirst() + (alg == 45 ? 10 : 8))->getInt(), 1) << "the transformer switch";
        // The switch click has already changed the parameter; the lamp is read only after the
        // records have been pumped.
        pump();
        EXPECT_TRUE(p.widgetAs<FxButton>(lamp)->getToggleState());
    }
}

TEST_F(EffectsTest, BorlanLegendFlipsTheDualSideThroughTheEffectsPage)
{
    setAlgorithm(0, 45);
    page->showEffectWindow(0, true);
    pump();
    // This pointer is used again after both legend clicks, so the test relies on the page
    // rebinding the same panel object when the side changes.
    auto* p = dynamic_cast<Cfxeq1borlan*>(page->getPanel(0));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getBound(0), root->fx[0]->par[1]);

    click(*p->getWidget(p->legendRow()));
    pump();
    EXPECT_EQ(fxlayer(0)->getInt(), 1);
    EXPECT_EQ(p->getLayer(), 1);
    // Side B holds On at 11, the nine knobs at 12 to 20 and the transformer at 21.
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(p->getBound(k), root->fx[0]->par[12 + k]) << "knob " << k;
    EXPECT_EQ(p->getBound(Cfxeq1borlan::onSwitchRow), root->fx[0]->par[11]);
    EXPECT_EQ(p->getBound(Cfxeq1borlan::lampRow), root->fx[0]->par[11]);
    EXPECT_EQ(p->getBound(Cfxeq1borlan::transformerRow), root->fx[0]->par[21]);
    EXPECT_EQ(p->legendFrame(), 1);

    click(*p->getWidget(p->legendRow()));
    pump();
    EXPECT_EQ(p->getLayer(), 0);
    EXPECT_EQ(p->getBound(0), root->fx[0]->par[1]);
    EXPECT_EQ(p->legendFrame(), 0);

    // The stereo algorithm: no legend button, the stereo legend, one side.
    setAlgorithm(0, 46);
    pump();
    // The new algorithm needs a panel of another class, so it is fetched again and the earlier
    // pointer is not used from here on.
    auto* stereo = dynamic_cast<Cfxeq5borlan*>(page->getPanel(0));
    ASSERT_NE(stereo, nullptr);
    EXPECT_FALSE(stereo->getWidget(stereo->legendRow())->isVisible());
    EXPECT_EQ(stereo->legendFrame(), 2);
    EXPECT_EQ(fxlayer(0)->getInt(), 0);
}

TEST_F(PanelTest, ScreenshotsOfEveryBorlanAlgorithmAndSide)
{
    ScopedDefaultLook look;
    const juce::Image legends = corvel::getImage("BorlanLegends_png");
    // Each entry is algorithm, layer and number of bound controls: nine or seven knobs plus
    // switch, lamp and transformer, without the legend button.
    for (const auto& [alg, layer, probes] : {std::array{44, 0, 12}, std::array{45, 0, 12}, std::array{45, 1, 12},
                                             std::array{46, 0, 10}, std::array{47, 0, 10}, std::array{47, 1, 10}})
    {
        const int first = (alg == 45 || alg == 47) && layer == 1 ? (alg == 45 ? 11 : 9) : 0;
        // On is set before the picture is taken, which the lamp check at the end of the loop
        // depends on.
        const juce::Image shot = shoot(alg, layer, probes,
                                       [&]
                                       {
                                           par(first)->setInt(1);
                                           par(first + 1)->setInt(30);
                                           par(first + 3)->setInt(2);
                                       });
        // The legend strip has 64 pixel wide frames, so side B is cut out at x 64 and the stereo
        // legend at x 128.
        const int frame = alg == 44 || alg == 46 ? 2 : layer;
        expectImageAt(shot, legends, 0, 0, "legend of " + std::to_string(alg),
                      juce::Rectangle<int>(64 * frame, 0, 64, 32));
        EXPECT_TRUE(
            panel->widgetAs<FxButton>(alg < 46 ? Cfxeq1borlan::lampRow : Cfxeq5borlan::lampRow)->getToggleState());
    }
}
} // namespace corvel::test
