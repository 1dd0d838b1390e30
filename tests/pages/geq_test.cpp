// The graphic equaliser thumbnail by pixel table: whole dB only, one pixel per dB from the centre line, the 31 lines
// centred, the frame only on a thumbnail 43 pixels wide or less, and the strips it accepts.
#include "pages/geq.h"

#include "model/pfactory_strip.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::argb;
using corvel::test::paintComponent;

constexpr juce::uint32 lineColour = 0xff2e79ff;
constexpr juce::uint32 centreColour = 0xffededed;

// The helpers read a painted column from top to bottom. Top and length together describe a line,
// because the length counts matching pixels wherever they stand in the column.
class GeqGraphTest : public corvel::test::SurfaceTest
{
protected:
    // Sets band `band` of bus 2 to `db` (positions of 0.5 dB from -15).
    static void setBand(int band, float db)
    {
        // Maps dB to the position: -15 gives 0, 0 gives 30, 0.5 gives 31 and 15 gives 60. The cast
        // truncates, so pass multiples of 0.5.
        root->ch[22]->geq->band[band]->setInt(static_cast<int>((db + 15.0f) * 2.0f));
    }
    static int lineTop(const juce::Image& image, int x, int h)
    {
        for (int y = 0; y < h; ++y)
            if (argb(image, x, y) == lineColour)
                return y;
        return -1;
    }
    static int lineLength(const juce::Image& image, int x, int h)
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            n += argb(image, x, y) == lineColour ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F(GeqGraphTest, OnePixelPerWholeDbFromTheCentre)
{
    // Levels all 31 bands first, so that the columns outside the table, such as band 14 at x 20,
    // hold no line.
    for (int j = 0; j < 31; ++j)
        setBand(j, 0.0f);
    struct Case
    {
        int band;
        float db;
        int top, length; // -1, 0: no line
    };
    // With a height of 40 the centre row is y 20, and lines start next to it. A boost of 3.5 dB is
    // cut to 3 pixels, y 17 to 19; a cut of 2.5 dB covers y 21 and 22. Half a dB in either
    // direction draws nothing, so rounding goes towards zero.
    const Case cases[] = {
        {0, 0.5f, -1, 0},  {1, -0.5f, -1, 0}, {2, 1.0f, 19, 1},  {3, -15.0f, 21, 15},
        {4, 15.0f, 5, 15}, {5, 3.5f, 17, 3},  {6, -2.5f, 21, 2}, {7, 0.0f, -1, 0},
    };
    for (const Case& c : cases)
        setBand(c.band, c.db);
    GeqGraph graph;
    graph.setParams(22);
    graph.setSize(43, 40);
    const juce::Image image = paintComponent(graph);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.band);
        const int x = 6 + c.band; // (43 - 31) / 2
        EXPECT_EQ(lineTop(image, x, 40), c.top);
        EXPECT_EQ(lineLength(image, x, 40), c.length);
    }
    EXPECT_EQ(argb(image, 20, 20), centreColour) << "the centre line at h / 2";
    // x 9 is band 3, which is cut by 15 dB, so its line must begin below the centre row and not
    // cover it.
    EXPECT_EQ(argb(image, 9, 20), centreColour) << "the centre line stays visible under a cut";
    EXPECT_EQ(argb(image, 0, 0), 0xff4b4b4bu) << "framed at 43 pixels";
    EXPECT_EQ(argb(image, 20, 5), 0xff000000u);
}

TEST_F(GeqGraphTest, CentringFrameColoursAndStrips)
{
    setBand(0, 6.0f);
    setBand(30, 6.0f);
    GeqGraph graph;
    graph.setParams(22);
    // One pixel wider than the framed case, yet (44 - 31) / 2 still truncates to 6, so bands 0 and
    // 30 stand at x 6 and 36. Their 6 dB lines cover y 14 to 19, which is why y 17 is probed.
    graph.setSize(44, 40);
    juce::Image image = paintComponent(graph);
    EXPECT_EQ(argb(image, 0, 0), 0xff000000u) << "no frame above 43 pixels";
    EXPECT_EQ(argb(image, 6, 17), lineColour);
    EXPECT_EQ(argb(image, 36, 17), lineColour);

    graph.setBackgroundColor(juce::Colour(0xff222222));
    graph.setLineColor(juce::Colour(0xff808080));
    image = paintComponent(graph);
    EXPECT_EQ(argb(image, 20, 5), 0xff222222u);
    EXPECT_EQ(argb(image, 6, 17), 0xff808080u);

    EXPECT_EQ(GeqGraph().getStrip(), 21);
    for (int s : {21, 26, 31})
    {
        graph.setParams(s);
        EXPECT_EQ(graph.getStrip(), s);
    }
    // Depends on the loop above having ended on strip 31: a rejected number leaves the last
    // accepted strip in place. The values include both edges of the gap, 27 and 30.
    for (int s : {0, 20, 27, 30, 32, -1})
    {
        graph.setParams(s);
        EXPECT_EQ(graph.getStrip(), 31) << s;
    }
}
