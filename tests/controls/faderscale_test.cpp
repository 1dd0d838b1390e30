// The fader scale: label boxes and lines of each kind as draw lists, the caller's labels, and the colours on a dark
// and a light background.
#include "controls/controls_fixture.h"
#include "controls/faderscale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Line = Cfaderscale::Line;

// Gathers the tops in drawing order, so one comparison with a list checks the count, the order and
// the spacing of the labels together.
std::vector<int> labelTops(const Cfaderscale::Drawing& d)
{
    std::vector<int> y;
    for (const auto& l : d.labels)
        y.push_back(l.box.getY());
    return y;
}

std::vector<int> lineYs(const Cfaderscale::Drawing& d)
{
    std::vector<int> y;
    for (const auto& l : d.lines)
        y.push_back(l.y);
    return y;
}

TEST(FaderScale, KindZeroLabelsLinesAndLongLine)
{
    Cfaderscale s(fsGain60);
    s.setSize(40, 130);
    // The pitch is the distance between rows: the height less 10, divided by the steps. Seven
    // labels make six steps, so (130 - 10) / 6 = 20.
    EXPECT_FLOAT_EQ(s.getPitch(), 20.0f);
    const auto d = s.drawing();
    EXPECT_EQ(labelTops(d), (std::vector<int>{0, 20, 40, 60, 80, 100, 120}));
    ASSERT_EQ(d.labels.size(), 7u);
    EXPECT_EQ(d.labels[0].box, juce::Rectangle<int>(0, 0, 15, 11));
    EXPECT_STREQ(d.labels[0].text, "60");
    EXPECT_STREQ(d.labels[5].text, " ");
    EXPECT_STREQ(d.labels[6].text, "-12");
    EXPECT_EQ(d.labels[0].justification, juce::Justification::centredRight);
    ASSERT_EQ(d.lines.size(), 8u);
    // A Line is its y, then its left and right ends. It lies 5 below the top of its label, the
    // middle of a box 11 high, and starts at 16, just clear of the 15 pixel wide label column.
    for (int j = 0; j < 7; ++j)
        EXPECT_EQ(d.lines[static_cast<size_t>(j)], (Line{20 * j + 5, 16, 40})) << j;
    // Row 5 has its short line at 105 as well. The long one starts at 4, inside the label column,
    // where the label of that row is only a blank.
    EXPECT_EQ(d.lines.back(), (Line{105, 4, 40})) << "the long line comes last";
}

TEST(FaderScale, KindOneShiftsItsRows)
{
    Cfaderscale s(fsGain18);
    s.setSize(30, 110);
    EXPECT_FLOAT_EQ(s.getPitch(), 20.0f);
    const auto d = s.drawing();
    // The pitch is 20, yet the rows are 19 apart: row j sits at 5 + 20j - j, so row 3 is at 62 and
    // row 5 at 100. The lines keep their 5 below the labels, and the long line repeats row 3 at
    // 67.
    EXPECT_EQ(labelTops(d), (std::vector<int>{5, 24, 43, 62, 81, 100}));
    EXPECT_EQ(lineYs(d), (std::vector<int>{10, 29, 48, 67, 86, 105, 67}));
    EXPECT_EQ(d.lines.back(), (Line{67, 4, 30}));
    EXPECT_STREQ(d.labels[4].text, "-6 ");
}

TEST(FaderScale, KindSixHasAnEmptyStepWithALongLine)
{
    Cfaderscale s(fsMonitor);
    s.setSize(40, 170); // pitch 20 over 8 steps
    const auto d = s.drawing();
    ASSERT_EQ(d.labels.size(), 9u);
    ASSERT_EQ(d.lines.size(), 9u);
    EXPECT_STREQ(d.labels[2].text, "");
    EXPECT_STREQ(d.labels[8].text, "-oo");
    // Here the long line takes the place of the row's short one instead of being added, which is
    // why nine labels go with nine lines and not ten.
    EXPECT_EQ(d.lines[2], (Line{45, 4, 40}));
    EXPECT_EQ(d.lines[1], (Line{25, 16, 40}));
    EXPECT_EQ(d.lines[3], (Line{65, 16, 40}));
}

TEST(FaderScale, RightHandKinds)
{
    struct
    {
        FaderScaleType kind;
        size_t labels;
        juce::Rectangle<int> firstBox;
        const char* firstText;
        Line firstLine;
        size_t lines;
        // All are drawn 50 wide, with labels against the right edge and lines starting at 0. In
        // fsTrim the extra line crosses the full width at row 3, 20 * 3 + 5 = 65. In fsFreq row 0
        // has no label, so the first box is at 20 and the line at 5 comes last. fsFive has five
        // steps, so its pitch is (130 - 10) / 5 = 24.
        Line last;
    } const cases[] = {
        {fsTrim, 7, {35, 0, 15, 11}, "18", {5, 0, 35}, 8, {65, 0, 50}},
        {fsFreq, 6, {20, 20, 30, 11}, "230 Hz", {25, 0, 20}, 7, {5, 0, 35}},
        {fsGate, 7, {35, 0, 15, 11}, "60", {5, 0, 35}, 7, {125, 0, 35}},
        {fsFive, 6, {44, 0, 6, 11}, "5", {5, 0, 42}, 6, {5 + 24 * 5, 0, 42}},
        {fsOutput, 7, {35, 0, 15, 11}, "+12", {5, 0, 35}, 7, {125, 0, 35}},
        {fsLines, 0, {}, nullptr, {5, 0, 50}, 7, {125, 0, 50}},
    };
    for (const auto& c : cases)
    {
        Cfaderscale s(c.kind);
        s.setSize(50, 130);
        const auto d = s.drawing();
        // These two must stop the test on failure, because front, back and the first label are
        // read from the lists below.
        ASSERT_EQ(d.labels.size(), c.labels) << c.kind;
        ASSERT_EQ(d.lines.size(), c.lines) << c.kind;
        // fsLines has no labels, so there is no first box or text to compare.
        if (c.labels > 0)
        {
            EXPECT_EQ(d.labels[0].box, c.firstBox) << c.kind;
            EXPECT_STREQ(d.labels[0].text, c.firstText) << c.kind;
        }
        EXPECT_EQ(d.lines.front(), c.firstLine) << c.kind;
        EXPECT_EQ(d.lines.back(), c.last) << c.kind;
    }
    Cfaderscale none(static_cast<FaderScaleType>(11));
    none.setSize(50, 130);
    EXPECT_TRUE(none.drawing().labels.empty());
    EXPECT_TRUE(none.drawing().lines.empty());
}

TEST(FaderScale, CallersLabels)
{
    static const char* const labels[] = {"0", "-10", "-20", "-30", "-40", "-50"};
    Cfaderscale s(fsGain60);
    s.setSize(200, 130);
    // The arguments are the count, the labels and the label width. A width of 20 in 200 puts the
    // boxes at 180 and ends the lines at 179. The call also switches the kind to fsUser.
    s.setUser(6, labels, 20);
    EXPECT_EQ(s.getType(), fsUser);
    const auto d = s.drawing();
    ASSERT_EQ(d.labels.size(), 6u);
    for (int j = 0; j < 6; ++j)
    {
        const auto& l = d.labels[static_cast<size_t>(j)];
        EXPECT_EQ(l.box, juce::Rectangle<int>(180, 20 * j, 20, 11));
        EXPECT_EQ(l.justification, juce::Justification::centredLeft);
        // On plain C strings this compares addresses, so the drawing has to carry the caller's own
        // pointers. The labels must therefore outlive the scale's use of them.
        EXPECT_EQ(l.text, labels[j]);
        EXPECT_EQ(d.lines[static_cast<size_t>(j)], (Line{20 * j + 5, 0, 179}));
    }
    // A count of 6 still gives a pitch of (130 - 10) / 6 = 20, which leaves a row 6 at 20 * 6 + 5
    // = 125 that has a line but no label.
    EXPECT_EQ(d.lines.back(), (Line{125, 0, 185}));

    // Choosing the caller's kind again keeps the caller's count, and a fixed kind brings its own labels back.
    s.setType(fsUser);
    EXPECT_EQ(s.drawing().labels.size(), 6u);
    s.setType(fsGain60);
    EXPECT_EQ(s.drawing().labels.size(), 7u);
    // Chosen without setUser, the caller's kind has no labels to show.
    Cfaderscale empty(fsUser);
    empty.setSize(50, 130);
    EXPECT_TRUE(empty.drawing().labels.empty());
}

TEST(FaderScale, ColoursOnDarkAndLightBackgrounds)
{
    using corvel::test::paintComponent;
    corvel::test::ScopedDefaultLook look;
    Cfaderscale s(fsGain60);
    s.setSize(40, 130);
    juce::Image dark = paintComponent(s, juce::Colours::black);
    // Row 1 has its line at y 25 from x 16 to 40, so this pixel lies on it.
    EXPECT_EQ(dark.getPixelAt(30, 25).getARGB(), 0xff8a8a8au) << "grey line";
    // Searches the first label's box for one bright pixel, since the exact pixels of a glyph
    // depend on the font. The lines begin at 16, outside the box, so only text can be found.
    bool lightText = false;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 11; ++y)
            lightText = lightText || dark.getPixelAt(x, y).getBrightness() > 0.8f;
    EXPECT_TRUE(lightText);

    s.setBackgroundDark(false);
    juce::Image light = paintComponent(s, juce::Colours::white);
    EXPECT_EQ(light.getPixelAt(30, 25).getARGB(), 0xff111111u);
    bool darkText = false;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 11; ++y)
            darkText = darkText || light.getPixelAt(x, y).getBrightness() < 0.5f;
    EXPECT_TRUE(darkText);
}
} // namespace
