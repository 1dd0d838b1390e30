// The tap-point chooser: its size and rows, the frame on the current tap, and a click on a row that stores the tap
// and closes the call-out box holding the chooser.
#include "controls/controls_fixture.h"
#include "utility/TapSelector.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct TapFixture
{
    std::unique_ptr<Cnode> node = std::make_unique<Cnode>("routing", ntGroup, 0);
    Cparam* tap = node->addInt("pos", 0, 0, 10);
};

// Whether row j of the chooser carries the accent frame (its left edge, clear of the marker).
bool framed(const juce::Image& image, int row)
{
    return image.getPixelAt(1, 1 + 21 * row + 10).getARGB() == 0xff63a9ffu;
}

TEST(TapSelector, LayoutNamesAndTheFrameOnTheCurrentTap)
{
    corvel::test::ScopedDefaultLook look;
    TapFixture f;
    f.tap->setInt(9);
    TapSelector chooser(f.tap);
    EXPECT_EQ(chooser.getWidth(), 136);
    EXPECT_EQ(chooser.getHeight(), 236);
    EXPECT_EQ(chooser.getCurrentTap(), 9);
    for (int j = 0; j < TapSelector::numTaps; ++j)
    {
        EXPECT_EQ(chooser.getRowButton(j).getBounds(), juce::Rectangle<int>(4, 4 + 21 * j, 130, 21)) << j;
        EXPECT_EQ(chooser.getRowButton(j).getName(), "tapBtn");
    }
    EXPECT_STREQ(taps_txt[9], "Pre Fader + Mute");
    EXPECT_STREQ(taps_txt[2], "Input");
    EXPECT_STREQ(taps_txt[10], "Post Fader");

    juce::Image image = corvel::test::paintComponent(chooser);
    EXPECT_EQ(image.getPixelAt(130, 5).getARGB(), 0xff111111u) << "dark background";
    for (int j = 0; j < TapSelector::numTaps; ++j)
        EXPECT_EQ(framed(image, j), j == 9) << j;
    // Row 9 ("+ Mute") has a filled marker, row 8 an outline one.
    EXPECT_EQ(image.getPixelAt(11, 4 + 21 * 9 + 7).getARGB(), 0xfffb33f4u);
    EXPECT_EQ(image.getPixelAt(11, 4 + 21 * 8 + 7).getARGB(), 0xff111111u);

    // The frame follows the parameter at the next paint.
    f.tap->setInt(0);
    image = corvel::test::paintComponent(chooser);
    EXPECT_TRUE(framed(image, 0));
    EXPECT_FALSE(framed(image, 9));
}

TEST(TapSelector, ClickOnARowStoresTheTapAndClosesTheBox)
{
    for (int row : {2, 9})
    {
        TapFixture f;
        f.tap->setInt(9);
        TapSelector chooser(f.tap);
        juce::CallOutBox box(chooser, {100, 100, 1, 1}, nullptr);
        box.enterModalState(false);
        ASSERT_TRUE(box.isCurrentlyModal());

        corvel::test::click(chooser.getRowButton(row));
        EXPECT_EQ(f.tap->getInt(), row);
        EXPECT_EQ(chooser.getCurrentTap(), row);
        EXPECT_FALSE(box.isCurrentlyModal()) << "clicking row " << row << " closes the box";
        EXPECT_FALSE(box.isVisible());
        corvel::test::drainMessages();
    }
}
} // namespace
