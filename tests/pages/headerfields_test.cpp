// The page header columns: mono and stereo meters and the words of the slot-0 row each column shows, the name field
// (a blank for an unnamed strip, whose default name stands under the meter) and a drawing of both columns.
#include "pages/inputfield.h"
#include "pages/outputfield.h"

#include "model/pfactory_strip.h"
#include "pages/pages_fixture.h"
#include "support/GuiTestSupport.h"

namespace
{
using corvel::test::dB;

class HeaderColumns : public corvel::test::PageTest
{
protected:
    ChannelInputField in{nullptr, 0};
    ChannelOutputField out{nullptr, 0};
    // Words 0-7 of a slot-0 row: input L/R, gate and compressor reduction, output L/R, two threshold levels.
    std::vector<short> row = {dB(-3), dB(-6), dB(-9), dB(-12), dB(-15), dB(-18), dB(-21), dB(-24)};

    void SetUp() override
    {
        PageTest::SetUp();
        in.setBounds(headercolumn::leftBounds);
        out.setBounds(headercolumn::rightBounds);
    }
};

TEST_F(HeaderColumns, StereoStripsShowBothWordsOfEachPairAndMonoStripsOnlyTheFirst)
{
    struct Case
    {
        int strip;
        bool stereo;
    };
    for (const Case c : {Case{5, false}, Case{15, false}, Case{16, true}, Case{17, true}, Case{20, true},
                         Case{21, false}, Case{30, false}, Case{31, true}})
    {
        SCOPED_TRACE(c.strip);
        in.setParams(c.strip);
        out.setParams(c.strip);
        EXPECT_EQ(in.getMeter().getBar(1)->isVisible(), c.stereo);
        EXPECT_EQ(out.getMeter().getBar(1)->isVisible(), c.stereo);
        in.setMeter(row.data());
        out.setMeter(row.data());
        EXPECT_FLOAT_EQ(in.getMeter().getShownValue(0), -3.0f);
        EXPECT_FLOAT_EQ(out.getMeter().getShownValue(0), -15.0f);
        const float floor = in.getMeter().getFloor();
        EXPECT_FLOAT_EQ(in.getMeter().getShownValue(1), c.stereo ? -6.0f : floor);
        EXPECT_FLOAT_EQ(out.getMeter().getShownValue(1), c.stereo ? -18.0f : floor);
    }
}

TEST_F(HeaderColumns, RetargetingDropsTheMetersToTheirFloor)
{
    in.setParams(17);
    out.setParams(17);
    in.setMeter(row.data());
    out.setMeter(row.data());
    in.setParams(18);
    out.setParams(18);
    for (int side = 0; side < 2; ++side)
    {
        EXPECT_FLOAT_EQ(in.getMeter().getShownValue(side), in.getMeter().getFloor());
        EXPECT_FLOAT_EQ(out.getMeter().getShownValue(side), out.getMeter().getFloor());
    }
}

TEST_F(HeaderColumns, TheNameFieldShowsTheNameOrABlankAndTheStripColour)
{
    root->ch[5]->config->name->setString("Kick In");
    root->ch[5]->config->color->setInt(3);
    in.setParams(5);
    EXPECT_EQ(in.getNameField().getText(), juce::String("Kick In"));
    EXPECT_EQ(in.getNameField().getColourId(), 3);
    EXPECT_EQ(in.getNameField().getStrip(), 5);

    in.setParams(6);
    EXPECT_EQ(in.getNameField().getText(), juce::String(" ")) << "the default name \"07\" stands under the meter instead";
    EXPECT_EQ(in.getNameField().getStrip(), 6);
    EXPECT_STREQ(defaultStripName(6), "07");
}

TEST_F(HeaderColumns, ScreenshotOfAFedStereoPair)
{
    root->ch[17]->config->name->setString("Vocal Verb");
    root->ch[17]->config->color->setInt(6);
    in.setParams(17);
    out.setParams(17);
    in.setMeter(row.data());
    out.setMeter(row.data());
    juce::Component frame;
    frame.setSize(882, 333);
    frame.addAndMakeVisible(in);
    frame.addAndMakeVisible(out);
    const juce::Image image = corvel::test::paintComponent(frame, juce::Colour(0xff3e3e3e));
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_header_columns.png"));

    // The dark backs behind the meters, the name field in colour 6 and a lit bar at -3 dB in the input meter.
    EXPECT_EQ(corvel::test::argb(image, 1 + 14, 1 + 300), 0xff111111u);
    EXPECT_EQ(corvel::test::argb(image, 801 + 14, 1 + 2), 0xff111111u);
    EXPECT_EQ(corvel::test::argb(image, 1 + 38, 1 + 10), 0xff80e0ffu);
    const juce::Colour bar = image.getPixelAt(1 + 15 + 15 + 4, 1 + 75 + 150);
    EXPECT_GT(bar.getGreen(), 100) << "the input meter shows its level";
}
} // namespace
