// The multi-tap and stereo delay panels: the widget at each place and its parameter, the stereo delay's mode picture
// following Mode and its click cycle, refreshes from records, and a screenshot of each.
#include "panel_fixture.h"

#include "effects/fxstdelay.h"

namespace corvel::test
{
namespace
{
// An expected widget: the index of the parameter it drives and the top left corner where indexAt
// must find it.
struct Place
{
    int index, x, y;
};
const Place tap3Places[] = {{0, 169, 49},   {1, 131, 129},  {2, 206, 129}, {3, 320, 49},  {4, 282, 129},
                            {5, 357, 129},  {6, 471, 49},   {7, 433, 129}, {8, 508, 129}, {9, 622, 49},
                            {10, 584, 129}, {11, 659, 129}, {12, 242, 50}, {13, 242, 70}, {14, 56, 140}};
// The knob pairs run upper then lower, except that index 4 is the lower knob at (352, 129) and
// index 5 the upper one at (352, 49).
const Place tap4Places[] = {{0, 152, 49},  {1, 152, 129},  {2, 252, 49},  {3, 252, 129}, {4, 352, 129},
                            {5, 352, 49},  {6, 452, 49},   {7, 452, 129}, {8, 552, 49},  {9, 552, 129},
                            {10, 652, 49}, {11, 652, 129}, {12, 49, 78},  {13, 49, 94},  {14, 49, 120}};
// Index 2, the Mode, is left out because no widget is bound to it. The picture that shows it still
// counts as a widget, hence 11 places here against a widget count of 12.
const Place stereoPlaces[] = {{0, 111, 55},  {1, 185, 55},  {3, 453, 55},  {4, 547, 55},   {5, 641, 55},  {6, 111, 123},
                              {7, 185, 123}, {8, 435, 123}, {9, 509, 123}, {10, 583, 123}, {11, 657, 123}};
} // namespace

TEST_F(PanelTest, DelayPanelsPlaceEachIndexWhereTheFaceLabelsIt)
{
    struct Panel
    {
        int alg;
        std::vector<Place> places;
        int widgets;
    };
    for (const Panel& d : {Panel{21, {std::begin(tap3Places), std::end(tap3Places)}, 15},
                           Panel{22, {std::begin(tap4Places), std::end(tap4Places)}, 15},
                           Panel{20, {std::begin(stereoPlaces), std::end(stereoPlaces)}, 12}})
    {
        FxPanel& p = open(d.alg, 0, 3);
        EXPECT_EQ(p.getWidgetCount(), d.widgets) << d.alg;
        for (const Place& place : d.places)
            EXPECT_EQ(indexAt(place.x, place.y, 3), place.index) << "alg " << d.alg << " index " << place.index;
        // The algorithm check in the loop condition limits this to the stereo delay. The mode
        // picture has a row of its own, but no row may report Mode as its bound parameter.
        for (int row = 0; row < p.getWidgetCount() && d.alg == 20; ++row)
            EXPECT_NE(p.getBound(row), par(2, 3)) << "no widget of the stereo delay's Mode";
        if (d.alg == 21)
        {
            EXPECT_EQ(p.getWidget(rowAt(242, 50))->getBounds(), juce::Rectangle<int>(242, 50, 28, 14)) << "a switch";
            EXPECT_EQ(p.getWidget(rowAt(169, 49))->getBounds(), juce::Rectangle<int>(169, 49, 56, 56)) << "a knob";
        }
    }
}

TEST_F(PanelTest, StereoDelayModePictureFollowsModeAndAClickStepsIt)
{
    auto& dly = static_cast<Cfxstdelay&>(open(20));
    const juce::Rectangle<int> area = dly.getWidget(Cfxstdelay::modeRow)->getBounds();
    EXPECT_EQ(area, juce::Rectangle<int>(254, 57, 150, 110));
    // Compares three sample points of the painted panel with the same points of the image, shifted
    // by the picture's corner: (75, 55) in the image is (329, 112) on the panel. It returns a bool
    // so that a failure is reported at the caller's line.
    auto shows = [&](const char* picture)
    {
        const juce::Image shot = paintComponent(dly);
        const juce::Image image = corvel::getImage(picture);
        for (const auto& [x, y] : {std::pair{20, 20}, std::pair{75, 55}, std::pair{130, 90}})
            if (argb(shot, 254 + x, 57 + y) != argb(image, x, y))
                return false;
        return true;
    };

    par(2)->setInt(2); // from the mixer: "M"
    EXPECT_EQ(pump(), 1);
    EXPECT_EQ(dly.getMode(), 2);
    EXPECT_TRUE(shows("StereoDelayMonoFeedMode_png"));

    // Mode stands at 2, the last value, so the first click must wrap to 0 and three clicks cover
    // the whole cycle.
    for (const auto& [mode, picture] :
         {std::pair{0, "StereoDelayStereoFeedMode_png"}, std::pair{1, "StereoDelayCrossFeedMode_png"},
          std::pair{2, "StereoDelayMonoFeedMode_png"}})
    {
        click(*dly.getWidget(Cfxstdelay::modeRow));
        EXPECT_EQ(par(2)->getInt(), mode);
        EXPECT_EQ(dly.getMode(), mode) << "at once, before the record";
        EXPECT_TRUE(shows(picture)) << picture;
        // Delivers the click's record before the next round starts.
        pump();
    }

    // Time moves its knob at (185, 55); the record's result says so.
    auto* time = dly.widgetAs<FxRotary>(rowAt(185, 55));
    par(1)->setInt(par(1)->getNumSteps() - 1);
    // Built by hand because the test needs the result of processMessage for this one record;
    // take() then drops what setInt posted. Time is at its last step, so the knob must show frame
    // 64.
    sMSG r = makeRecord('N', ntFxparams, 0, par(1));
    sink.take();
    EXPECT_EQ(dly.processMessage(&r), 1);
    EXPECT_EQ(time->getFrame(), 64);
}

TEST_F(PanelTest, ScreenshotsOfTheDelayPanels)
{
    ScopedDefaultLook look;
    shoot(21, 0, 15);
    shoot(22, 0, 15);
    const juce::Image shot = shoot(20, 0, 11, [this] { par(2)->setInt(1); });
    const juce::Image cross = corvel::getImage("StereoDelayCrossFeedMode_png");
    EXPECT_EQ(argb(shot, 254 + 75, 57 + 55), argb(cross, 75, 55)) << "the X mode's picture";
}
} // namespace corvel::test
