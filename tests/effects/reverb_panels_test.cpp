// The reverb, chorus and chamber panels: which parameter each fader or knob shows on every algorithm and page and
// which are hidden, the page labels and the lit type button of the paged reverbs, refreshes from records, and a
// screenshot of every algorithm and page.
#include "panel_fixture.h"

namespace corvel::test
{
namespace
{
const int hallFaderX[6] = {26, 156, 287, 417, 548, 678};

// The knob panels' places by parameter index.
struct KnobPanel
{
    std::vector<int> algs;
    std::vector<juce::Point<int>> places;
};
const KnobPanel knobPanels[] = {
    {{4},
     {{46, 128},
      {107, 128},
      {168, 128},
      {229, 128},
      {290, 128},
      {46, 30},
      {351, 128},
      {412, 128},
      {473, 128},
      {534, 128},
      {595, 128},
      {656, 128}}},
    {{6},
     {{81, 130},
      {154, 130},
      {228, 130},
      {301, 130},
      {375, 130},
      {81, 30},
      {449, 130},
      {522, 130},
      {596, 130},
      {669, 130}}},
    {{7}, {{154, 130}, {227, 130}, {301, 130}, {374, 130}, {448, 130}, {81, 30}, {522, 130}, {595, 130}, {669, 130}}},
    {{14, 15, 16},
     {{44, 128},
      {112, 128},
      {180, 128},
      {248, 128},
      {316, 128},
      {44, 28},
      {452, 128},
      {520, 128},
      {588, 128},
      {656, 128},
      {380, 28},
      {451, 28}}},
    {{10, 11, 27},
     {{167, 43},
      {244, 43},
      {321, 43},
      {398, 43},
      {475, 43},
      {552, 43},
      {167, 137},
      {244, 137},
      {321, 137},
      {398, 137},
      {475, 137},
      {552, 137}}},
};
} // namespace

TEST_F(PanelTest, PagedReverbFadersShowTheirPageAndHideWhatThePageLacks)
{
    // Algorithm, parameter count, pages.
    for (const auto& [alg, count, pages] :
         {std::array{0, 12, 2}, std::array{1, 16, 3}, std::array{2, 16, 3}, std::array{3, 16, 3}, std::array{5, 10, 2}})
        for (int layer = 0; layer < pages; ++layer)
        {
            open(alg, layer, 2);
            for (int j = 0; j < 6; ++j)
            {
                const int index = layer * 6 + j;
                EXPECT_EQ(indexAt(hallFaderX[j], 60, 2), index < count ? index : -1)
                    << "alg " << alg << " page " << layer << " fader " << j;
            }
        }

    // Back from the short last page to a full one, the hidden faders come back.
    FxPanel& p = open(2, 2);
    p.setParams(0, 0, 2);
    EXPECT_EQ(indexAt(548, 60), 4);
    EXPECT_EQ(indexAt(678, 60), 5);
}

TEST_F(PanelTest, KnobPanelsBindKnobJToParameterJAndOnlyTheChorusHidesAKnob)
{
    for (const KnobPanel& k : knobPanels)
        for (int alg : k.algs)
        {
            open(alg, 0, 1);
            for (size_t j = 0; j < k.places.size(); ++j)
            {
                const int expected = alg == 10 && j == 11 ? -1 : static_cast<int>(j);
                EXPECT_EQ(indexAt(k.places[j].x, k.places[j].y, 1), expected) << "alg " << alg << " knob " << j;
            }
        }

    // A knob panel never hides: a knob left without a parameter keeps what it showed.
    FxPanel& chorus = open(11);
    EXPECT_TRUE(chorus.getWidget(rowAt(552, 137))->isVisible());
    root->fx[0]->type->setInt(typeOf(10));
    chorus.setParams(0, 0, 10);
    EXPECT_FALSE(chorus.getWidget(rowAt(552, 137))->isVisible()) << "CRS has 11 parameters";
    FxPanel& plate = open(4);
    Cparam* kept = plate.getBound(11);
    root->fx[0]->type->setInt(typeOf(7)); // nine parameters under the plate panel
    plate.setParams(0, 0, 4);
    EXPECT_TRUE(plate.getWidget(11)->isVisible());
    EXPECT_EQ(plate.getBound(11), kept);
}

TEST_F(PanelTest, ARecordMovesEveryWidgetBoundToItsParameterAndNothingElse)
{
    FxPanel& p = open(14);
    auto* speed = p.widgetAs<FxRotary>(rowAt(44, 128));
    ASSERT_NE(speed, nullptr);
    pump();
    par(0)->setInt(par(0)->getNumSteps() - 1); // as from the mixer
    const int before = speed->getFrame();
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(speed->getFrame(), 64);
    EXPECT_NE(before, 64);

    // Another slot's parameter or a parameter of no widget concerns the panel not.
    sMSG other = makeRecord('N', 21, 1, par(0, 1));
    EXPECT_EQ(p.processMessage(&other), 0);
    sMSG none = makeRecord('N', 21, 0, par(40));
    EXPECT_EQ(p.processMessage(&none), 0);

    // A fader of the hidden page does not move; the shown page's fader of the same place does.
    FxPanel& hall = open(0, 1);
    auto* fader = hall.widgetAs<FxFader>(rowAt(26, 60));
    const int offset = fader->getCapOffset();
    par(0)->setInt(0);
    pump();
    EXPECT_EQ(fader->getCapOffset(), offset) << "PreDelay is on page 1";
    par(6)->setInt(par(6)->getNumSteps() - 1);
    pump();
    EXPECT_EQ(fader->getCapOffset(), 0) << "LoCut at the top";
}

TEST_F(PanelTest, PagedReverbDrawsThePageLabelsAndItsTypeButton)
{
    struct Case
    {
        int alg, layer;
        const char* labels;
        const char* type;
        int typeX;
    };
    for (const Case& c : {Case{2, 2, "Fx_ContentArea_RoomSet_png", "Reverbactivebuttons_room_png", 401},
                          Case{5, 0, "Fx_ContentArea_AmbienceSet_png", "Reverbactivebuttons_ambience_png", 139},
                          Case{1, 1, "Fx_ContentArea_ChamberSet_png", "Reverbactivebuttons_chamber_png", 532},
                          Case{0, 1, "Fx_ContentArea_HallSet_png", "Reverbactivebuttons_hall_png", 8},
                          Case{3, 0, "Fx_ContentArea_RPlateSet_png", "Reverbactivebuttons_plate_png", 270}})
    {
        open(c.alg, c.layer);
        const juce::Image shot = paintComponent(*panel);
        expectImageAt(shot, corvel::getImage(c.labels), 9, 28, c.labels, {0, 13 * c.layer, 735, 13});
        expectImageAt(shot, corvel::getImage(c.type), c.typeX, 175, c.type);
    }

    // An algorithm of no paged reverb draws the face alone.
    open(4);
    auto hall = makeEffectContent(0);
    hall->setSize(EffectContent::panelWidth, EffectContent::panelHeight);
    hall->setParams(0, 0, 4);
    const juce::Image bare = paintComponent(*hall);
    const juce::Image face = corvel::getImage("Effects_Devices_HallReverb_png");
    EXPECT_EQ(argb(bare, 139 + 60, 175 + 13), argb(face, 139 + 60, 175 + 13));
}

TEST_F(PanelTest, ScreenshotsOfEveryReverbChorusAndChamberAlgorithmAndPage)
{
    ScopedDefaultLook look;
    for (const auto& [alg, layer] :
         {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0},  {2, 1},  {2, 2},  {3, 0},  {3, 1},  {3, 2},
          {5, 0},          {5, 1}, {4, 0}, {6, 0}, {7, 0}, {14, 0}, {15, 0}, {16, 0}, {10, 0}, {11, 0}, {27, 0}})
        shoot(alg, layer, 4);
}
} // namespace corvel::test
