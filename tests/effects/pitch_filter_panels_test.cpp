// The pitch, modulation, filter and dimension panels: which parameter each widget shows on every algorithm and layer,
// the rotary speaker's slow and fast switches on one parameter, the mood filter's LEDs, the suboctaver's range
// switches and labels, the dimensional chorus's Off selector, that opening a panel writes nothing, and a screenshot of
// every algorithm and layer.
#include "panel_fixture.h"

#include "effects/fxdimc.h"

namespace corvel::test
{
namespace
{
struct Place
{
    int x, y, index; // -1: a widget bound to no parameter
};
struct PanelPlaces
{
    int alg;
    std::vector<int> layers;
    std::vector<Place> places;
};

std::vector<PanelPlaces> panelPlaces()
{
    std::vector<PanelPlaces> all{
        {12, {0}, {{106, 128, 0}, {167, 128, 1}, {228, 128, 2}, {289, 128, 3}, {350, 128, 4}, {44, 30, 5}}},
        {13, {0}, {{650, 81, 5}, {57, 81, 11}}},
        {28, {0}, {{176, 165, 7}, {252, 165, 7}, {365, 165, 6}}},
        {40, {0}, {{475, 138, 8}}},
        {41, {0}, {{642, 110, 12}, {642, 164, 13}, {630, 114, -1}, {688, 114, -1}, {688, 168, -1}}},
        {57, {0, 1}, {}},
        {29, {0, 1}, {{140, 37, 0}, {220, 37, 1}, {300, 37, 2}, {466, 37, 3}, {546, 37, 4}, {626, 37, 5}}},
        {58,
         {0},
         {{638, 48, 0},
          {97, 28, 1},
          {97, 83, 2},
          {193, 28, 3},
          {225, 28, 4},
          {257, 28, 5},
          {289, 28, 6},
          {161, 28, -1}}},
    };
    for (int k = 0; k < 5; ++k)
    {
        all[1].places.push_back({157 + 99 * k, 24, k});
        all[1].places.push_back({157 + 99 * k, 120, 6 + k});
    }
    for (int k = 0; k < 6; ++k)
        all[2].places.push_back({154 + 76 * k, 74, k});
    for (int k = 0; k < 4; ++k)
    {
        all[3].places.push_back({167 + 77 * k, 43, k});
        all[3].places.push_back({167 + 77 * k, 138, 4 + k});
    }
    for (int k = 0; k < 12; ++k)
        all[4].places.push_back({58 + 99 * (k % 6), k < 6 ? 44 : 127, k});
    for (int c = 0; c < 2; ++c)
        for (const Place& p : {Place{166, 52, 0}, {343, 43, 1}, {254, 44, 2}, {394, 44, 3}, {464, 44, 4}})
            all[5].places.push_back({p.x, p.y + 86 * c, p.index + 5 * c});
    return all;
}

juce::Image imageNamed(const char* name)
{
    return corvel::getImage(name);
}
} // namespace

TEST_F(PanelTest, PitchModulationAndFilterPanelsShowEveryParameterAtItsPlaceOnEveryLayer)
{
    for (const PanelPlaces& panelCase : panelPlaces())
        for (int layer : panelCase.layers)
        {
            FxPanel& p = open(panelCase.alg, layer, 2);
            EXPECT_EQ(p.getWidgetCount(), static_cast<int>(panelCase.places.size())) << "alg " << panelCase.alg;
            for (const Place& place : panelCase.places)
            {
                EXPECT_EQ(indexAt(place.x, place.y, 2), place.index)
                    << "alg " << panelCase.alg << " layer " << layer << " at " << place.x << "," << place.y;
                const int row = rowAt(place.x, place.y);
                ASSERT_GE(row, 0);
                EXPECT_TRUE(p.getWidget(row)->isVisible()) << "alg " << panelCase.alg << " row " << row;
            }
        }
}

TEST_F(PanelTest, OnlyTheTremoloPanelHidesAKnobOfASinglePosition)
{
    // Under the stereo pitch shifter's six parameters, the tremolo's knobs 6-8 have nothing to show.
    FxPanel& pan = open(40);
    root->fx[0]->type->setInt(typeOf(12));
    ASSERT_EQ(par(6)->getNumSteps(), 1);
    pan.setParams(0, 0, 12);
    EXPECT_EQ(indexAt(321, 138), -1);
    EXPECT_FALSE(pan.getWidget(rowAt(475, 138))->isVisible());
    EXPECT_TRUE(pan.getWidget(rowAt(244, 138))->isVisible()) << "EnvDepth";

    // The dual pitch panel keeps a knob left without a parameter as it was.
    FxPanel& dual = open(13);
    Cparam* kept = dual.getBound(rowAt(57, 81));
    root->fx[0]->type->setInt(typeOf(12));
    dual.setParams(0, 0, 12);
    EXPECT_TRUE(dual.getWidget(rowAt(57, 81))->isVisible());
    EXPECT_EQ(dual.getBound(rowAt(57, 81)), kept);
}

TEST_F(PanelTest, OpeningAnyOfThesePanelsWritesNothingEvenOverZeroedSlots)
{
    for (int alg : {12, 13, 28, 40, 41, 57, 29, 58})
    {
        FxPanel& p = open(alg);
        EXPECT_TRUE(sink.take().empty()) << "alg " << alg;
        // As after an online type change, before the mixer's values arrive.
        for (int k = 0; k < 64; ++k)
            par(k)->setInt(0);
        pump();
        p.setParams(0, 1, alg);
        p.setParams(0, 0, alg);
        EXPECT_TRUE(sink.take().empty()) << "alg " << alg;
    }
}

TEST_F(PanelTest, RotarySlowAndFastSwitchesShareFastAndMoveTogether)
{
    ScopedDefaultLook look;
    FxPanel& p = open(28);
    auto* slow = p.widgetAs<FxButton>(rowAt(176, 165));
    auto* fast = p.widgetAs<FxButton>(rowAt(252, 165));
    auto* stop = p.widgetAs<FxButton>(rowAt(365, 165));
    ASSERT_TRUE(slow != nullptr && fast != nullptr && stop != nullptr);
    const juce::Image up = imageNamed("RotarySpeakerSwitch_Up_png");
    const juce::Image down = imageNamed("RotarySpeakerSwitch_Down_png");
    auto expectPressed = [&](bool slowPressed, const std::string& what)
    {
        const juce::Image shot = paintComponent(p);
        expectImageAt(shot, slowPressed ? down : up, 176, 165, what + ": slow");
        expectImageAt(shot, slowPressed ? up : down, 252, 165, what + ": fast");
    };

    par(7)->setInt(0); // "SLOW"
    pump();
    expectPressed(true, "SLOW");

    click(*slow);
    EXPECT_EQ(par(7)->getInt(), 1);
    pump();
    expectPressed(false, "FAST after a click on slow");

    click(*fast);
    EXPECT_EQ(par(7)->getInt(), 0);
    pump();
    expectPressed(true, "SLOW after a click on fast");

    // A record of Fast from the mixer moves both; Stop has its own switch.
    par(7)->setInt(1);
    EXPECT_EQ(pump(), 1);
    expectPressed(false, "FAST from the mixer");
    const bool stopped = stop->getToggleState();
    click(*stop);
    pump();
    EXPECT_EQ(stop->getToggleState(), !stopped);
    EXPECT_EQ(par(6)->getInt(), stopped ? 0 : 1);
    EXPECT_EQ(par(7)->getInt(), 1);
}

TEST_F(PanelTest, MoodLedsFollowThePolesAndSideChainSwitches)
{
    ScopedDefaultLook look;
    FxPanel& p = open(41);
    auto led = [&](int x, int y) { return p.widgetAs<FxButton>(rowAt(x, y))->getToggleState(); };
    const juce::Image on = imageNamed("Mood_RedLED_On_png");
    const juce::Image off = imageNamed("Mood_RedLED_Off_png");

    par(12)->setInt(1);
    par(13)->setInt(0);
    pump();
    EXPECT_FALSE(led(630, 114));
    EXPECT_TRUE(led(688, 114));
    EXPECT_FALSE(led(688, 168));

    // To "2POL": the LED left of the poles switch lights, the one right of it darkens.
    par(12)->setInt(0);
    pump();
    const juce::Image shot = paintComponent(p);
    expectImageAt(shot, on, 630, 114, "2-pole LED");
    expectImageAt(shot, off, 688, 114, "4-pole LED");
    expectImageAt(shot, off, 688, 168, "side-chain LED");

    // A click on a switch flips its parameter; its record lights the LEDs.
    click(*p.widgetAs<FxButton>(rowAt(642, 164)));
    EXPECT_EQ(par(13)->getInt(), 1);
    pump();
    EXPECT_TRUE(led(688, 168));
    click(*p.widgetAs<FxButton>(rowAt(642, 110)));
    pump();
    EXPECT_TRUE(led(688, 114));
    EXPECT_FALSE(led(630, 114));

    // The LEDs take no clicks and opening lights them from the parameters.
    click(*p.widgetAs<FxButton>(rowAt(688, 168)));
    EXPECT_TRUE(sink.take().empty());
    par(13)->setInt(0);
    sink.take();
    p.setParams(0, 0, 41);
    EXPECT_FALSE(led(688, 168));
}

TEST_F(PanelTest, SuboctaverRangeSwitchesFollowTheirOwnChannelAndTheLabelsArePainted)
{
    ScopedDefaultLook look;
    FxPanel& p = open(57, 1);
    auto* upper = p.widgetAs<FxRotary>(rowAt(343, 43));
    auto* lower = p.widgetAs<FxRotary>(rowAt(343, 129));
    ASSERT_TRUE(upper != nullptr && lower != nullptr);
    par(1)->setInt(0);
    par(6)->setInt(0);
    pump();
    EXPECT_EQ(upper->getFrame(), 0);
    EXPECT_EQ(lower->getFrame(), 0);

    par(6)->setInt(2); // RangeB "HI"
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(lower->getFrame(), 2);
    EXPECT_EQ(upper->getFrame(), 0);
    par(6)->setInt(1);
    pump();
    EXPECT_EQ(lower->getFrame(), 1);

    const juce::Image shot = paintComponent(p);
    expectImageAt(shot, imageNamed("SubOctaver_ALabel_png"), 200, 50, "A label");
    expectImageAt(shot, imageNamed("SubOctaver_BLabel_png"), 200, 136, "B label");

    // The on button of channel B flips OnB.
    const int onB = par(5)->getInt();
    click(*p.widgetAs<FxButton>(rowAt(166, 138)));
    EXPECT_EQ(par(5)->getInt(), onB == 0 ? 1 : 0);
}

TEST_F(PanelTest, DimensionOffStandsForNoModeSwitchOn)
{
    FxPanel& p = open(58);
    auto* dimc = dynamic_cast<Cfxdimc*>(&p);
    ASSERT_NE(dimc, nullptr);
    auto* offSwitch = p.widgetAs<FxButton>(rowAt(161, 28));
    auto mode = [&](int k) { return p.widgetAs<FxButton>(rowAt(193 + 32 * k, 28)); };
    for (int k = 0; k < 7; ++k)
        par(k)->setInt(k == 4 ? 1 : 0); // Sw2 the only mode switch on
    pump();
    EXPECT_FALSE(offSwitch->getToggleState());

    // Turning Sw2 off from the mixer lights Off.
    par(4)->setInt(0);
    EXPECT_EQ(pump(), 1);
    EXPECT_TRUE(offSwitch->getToggleState());

    // A click on a mode switch darkens Off.
    click(*mode(0));
    EXPECT_EQ(par(3)->getInt(), 1);
    pump();
    EXPECT_FALSE(offSwitch->getToggleState());

    // With Sw1 and Sw3 on, a click on Off turns both off (each sent as a change of its own) and lights Off.
    par(5)->setInt(1);
    pump();
    click(*offSwitch);
    EXPECT_EQ(par(3)->getInt(), 0);
    EXPECT_EQ(par(5)->getInt(), 0);
    auto written = sink.take();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].ptr, par(3));
    EXPECT_EQ(written[1].ptr, par(5));
    EXPECT_TRUE(offSwitch->getToggleState());
    for (sMSG& r : written)
        p.processMessage(&r);
    EXPECT_FALSE(mode(0)->getToggleState());
    EXPECT_FALSE(mode(2)->getToggleState());

    // A click on a lit Off changes nothing; records of On, Mode and Dry leave Off alone.
    click(*offSwitch);
    EXPECT_TRUE(sink.take().empty());
    EXPECT_TRUE(offSwitch->getToggleState());
    offSwitch->set(0);
    par(1)->setInt(1);
    par(0)->setInt(1);
    pump();
    EXPECT_FALSE(offSwitch->getToggleState());
    dimc->setoffswitch();
    EXPECT_TRUE(offSwitch->getToggleState());
}

TEST_F(PanelTest, ScreenshotsOfEveryPitchModulationFilterAndDimensionAlgorithmAndLayer)
{
    ScopedDefaultLook look;
    for (const auto& [alg, layer, probes] :
         {std::array{12, 0, 6}, std::array{13, 0, 12}, std::array{28, 0, 9}, std::array{40, 0, 9},
          std::array{41, 0, 14}, std::array{57, 0, 10}, std::array{57, 1, 10}, std::array{29, 0, 6},
          std::array{29, 1, 6}, std::array{58, 0, 7}})
        shoot(alg, layer, probes,
              [this, alg = alg]
              {
                  // Light a few switches so that both images of each kind show somewhere.
                  if (alg == 58)
                      for (int k : {0, 2, 4})
                          par(k)->setInt(1);
                  if (alg == 57)
                      par(0)->setInt(1);
                  if (alg == 41)
                      par(13)->setInt(1);
              });
}
} // namespace corvel::test

namespace corvel::test
{
TEST_F(EffectsTest, TheOpenWindowsPanelTakesItsRecordsThroughTheEffectsPage)
{
    setAlgorithm(1, 58);
    page->showEffectWindow(1, true);
    pump();
    auto* dimc = dynamic_cast<Cfxdimc*>(page->getPanel(1));
    ASSERT_NE(dimc, nullptr);
    auto* offSwitch = dynamic_cast<FxButton*>(dimc->getWidget(7));
    ASSERT_NE(offSwitch, nullptr);
    Cparam* sw4 = root->fx[1]->par[6];
    for (int k = 3; k < 7; ++k)
        root->fx[1]->par[k]->setInt(0);
    pump();
    EXPECT_TRUE(offSwitch->getToggleState());
    sw4->setInt(1); // as from the mixer
    pump();
    EXPECT_FALSE(offSwitch->getToggleState());
    click(*offSwitch);
    pump();
    EXPECT_EQ(sw4->getInt(), 0);
    EXPECT_TRUE(offSwitch->getToggleState());

    // The rotary speaker on another slot: a record of Fast reaches both of its switches.
    setAlgorithm(2, 28);
    page->showEffectWindow(2, true);
    pump();
    auto* rotary = dynamic_cast<FxPanel*>(page->getPanel(2));
    ASSERT_NE(rotary, nullptr);
    root->fx[2]->par[7]->setInt(1);
    pump();
    EXPECT_TRUE(dynamic_cast<FxButton*>(rotary->getWidget(6))->getToggleState());
    EXPECT_TRUE(dynamic_cast<FxButton*>(rotary->getWidget(7))->getToggleState());
    root->fx[2]->par[7]->setInt(0);
    pump();
    EXPECT_FALSE(dynamic_cast<FxButton*>(rotary->getWidget(6))->getToggleState());
    EXPECT_FALSE(dynamic_cast<FxButton*>(rotary->getWidget(7))->getToggleState());
}
} // namespace corvel::test
