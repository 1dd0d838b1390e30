// The main output page: what shows for each kind of strip, the group and automix clicks, the buttons following the
// records the page provokes, the automix meter gated by the group's enable, the DCA colours, and a drawing of a
// channel, a bus and the main LR.
#include "pages/output.h"

#include "controls/colours.h"
#include "model/pfactory_console.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/onepage_fixture.h"
#include "support/GuiTestSupport.h"

namespace
{
using corvel::test::dB;

using OutputPage = corvel::test::OnePageTest<ChannelOutput>;

// Checks the page on two levels. The first test calls the outputpage rules as plain functions,
// with no mixer tree and no page; the fixture tests then check that a built page follows them.
// Those write parameters under root, bind a strip with show(), which also pumps the posted records
// into processMessage until none are left, and read the widgets. A parameter changed after that
// reaches the widgets through deliver(), which has to come before the check.
TEST(OutputRules, WhatShowsPerStripAndWhatClicksWrite)
{
    struct Case
    {
        int strip;
        bool page, mainLr, pan, automix, groups, lrPanel;
    };
    // The rows sit on both sides of each change of strip kind: 16 loses the automix, 27 keeps the
    // groups alone, 31 has the pan but no groups, and 32 and -1 show nothing. An off-by-one in a
    // range fails at one of them.
    for (const Case c :
         {Case{0, true, true, true, true, true, true}, Case{15, true, true, true, true, true, true},
          Case{16, true, true, true, false, true, true}, Case{26, true, true, true, false, true, true},
          Case{27, true, false, false, false, true, false}, Case{30, true, false, false, false, true, false},
          Case{31, true, false, true, false, false, true}, Case{32, false, false, false, false, false, false},
          Case{-1, false, false, false, false, false, false}})
    {
        SCOPED_TRACE(c.strip);
        const outputpage::Shown s = outputpage::shownFor(c.strip);
        EXPECT_EQ(s.page, c.page);
        EXPECT_EQ(s.mainLr, c.mainLr);
        EXPECT_EQ(s.pan, c.pan);
        EXPECT_EQ(s.automix, c.automix);
        EXPECT_EQ(s.groups, c.groups);
        EXPECT_EQ(s.lrPanel, c.lrPanel);
    }

    // The DCA mask has one bit per DCA, counted from 0. A click on a set bit empties the whole
    // mask, as 0b0110 with DCA 1 shows; a click on a clear bit replaces the mask, so 0b0100
    // becomes 0b0001.
    EXPECT_EQ(outputpage::dcaAfterClick(0b0100, 2), 0) << "a click on the DCA the strip is in leaves it";
    EXPECT_EQ(outputpage::dcaAfterClick(0b0100, 0), 0b0001) << "one DCA at most";
    EXPECT_EQ(outputpage::dcaAfterClick(0b0110, 1), 0);
    // Mute groups add up instead: a click flips its own bit and keeps the others, so 0b0001 with
    // group 3 gives 0b1001.
    EXPECT_EQ(outputpage::muteAfterClick(0b0001, 3), 0b1001);
    EXPECT_EQ(outputpage::muteAfterClick(0b1001, 0), 0b1000);
    // The automix group is a number, not a mask: 1 is X, 2 is Y and 0 is none. Clicking the
    // current group leaves it, clicking the other one moves the strip there.
    EXPECT_EQ(outputpage::automixAfterClick(0, 1), 1);
    EXPECT_EQ(outputpage::automixAfterClick(1, 1), 0);
    EXPECT_EQ(outputpage::automixAfterClick(1, 2), 2);

    // The two flags are the enables of X and Y. Group 1 goes by the first and group 2 by the
    // second; a strip in no group keeps its meter still even with both enabled.
    EXPECT_TRUE(outputpage::automixMeterRuns(1, true, false));
    EXPECT_FALSE(outputpage::automixMeterRuns(2, true, false));
    EXPECT_TRUE(outputpage::automixMeterRuns(2, false, true));
    EXPECT_FALSE(outputpage::automixMeterRuns(0, true, true));

    struct Colours
    {
        int id;
        uint32_t buttonOn, textOn;
    };
    // Ids from 8 up are the inverted set: 13 puts namecolours[13 - 8] on the text over a black lit
    // button, where 3 puts namecolours[3] on the button under black text. Colour 0 and its inverse
    // 8 use grey in place of black.
    for (const Colours c : {Colours{0, namecolours[0], 0xff808080u}, Colours{3, namecolours[3], 0xff000000u},
                            Colours{8, 0xff808080u, namecolours[0]}, Colours{13, 0xff000000u, namecolours[5]}})
    {
        const outputpage::DcaColours d = outputpage::dcaColours(c.id);
        EXPECT_EQ(d.buttonOn, c.buttonOn) << c.id;
        EXPECT_EQ(d.textOn, c.textOn) << c.id;
    }
}

TEST_F(OutputPage, EachKindOfStripGetsItsWidgetsAndTheGroupButtonsFollowTheRecords)
{
    Cchannel* ch = root->ch[3];
    ch->grp->dca->setInt(0b0100);
    ch->grp->mute->setInt(0b1001);
    ch->automix->group->setInt(2);
    forget();
    // The bind shows the memberships from the tree and posts none of them: online each record would be a write.
    page->setParams(3);
    // Taking the records here keeps them from the page, so the button states checked below come
    // from the bind alone.
    const std::vector<sMSG> bound = posted();
    for (const Cparam* p : {ch->grp->dca, ch->grp->mute, ch->automix->group})
        EXPECT_EQ(corvel::test::recordsOf(bound, p), 0) << p->getPath();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->mainLrButton.param, ch->mix->lr);
    EXPECT_EQ(page->panFader.param, ch->mix->pan);
    EXPECT_EQ(page->panBox.param, ch->mix->pan);
    EXPECT_EQ(page->weightFader.param, ch->automix->weight);
    EXPECT_TRUE(page->automixMeter.isVisible());
    EXPECT_FALSE(page->automixX.getToggleState());
    EXPECT_TRUE(page->automixY.getToggleState());
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ(page->dcaButtons[size_t(n)].getToggleState(), n == 2) << n;
        EXPECT_EQ(page->muteButtons[size_t(n)].getToggleState(), n == 0 || n == 3) << n;
    }
    EXPECT_EQ(page->inField.getStrip(), 3);

    // Clicks write the strip's masks; the buttons follow the records.
    corvel::test::click(page->dcaButtons[2]);
    corvel::test::click(page->muteButtons[1]);
    corvel::test::click(page->automixY);
    deliver(*page);
    EXPECT_EQ(ch->grp->dca->getInt(), 0);
    EXPECT_EQ(ch->grp->mute->getInt(), 0b1011);
    EXPECT_EQ(ch->automix->group->getInt(), 0);
    EXPECT_FALSE(page->dcaButtons[2].getToggleState());
    EXPECT_TRUE(page->muteButtons[1].getToggleState());
    EXPECT_FALSE(page->automixY.getToggleState());
    corvel::test::click(page->dcaButtons[0]);
    corvel::test::click(page->automixX);
    deliver(*page);
    EXPECT_EQ(ch->grp->dca->getInt(), 0b0001);
    EXPECT_TRUE(page->automixX.getToggleState());

    // A bus: no automix.
    show(22);
    EXPECT_TRUE(page->mainLrButton.isVisible());
    EXPECT_FALSE(page->automixX.isVisible());
    EXPECT_FALSE(page->weightFader.isVisible());
    EXPECT_FALSE(page->weightScale.isVisible());
    EXPECT_FALSE(page->automixMeter.isVisible());
    EXPECT_TRUE(page->dcaButtons[0].isVisible());

    // An effect send: the group panel only.
    root->ch[28]->grp->mute->setInt(0b0010);
    show(28);
    EXPECT_FALSE(page->mainLrButton.isVisible());
    EXPECT_FALSE(page->panFader.isVisible());
    EXPECT_FALSE(page->panBox.isVisible());
    EXPECT_TRUE(page->muteButtons[1].getToggleState());
    EXPECT_TRUE(page->dcaButtons[3].isVisible());

    // The main LR: its balance, no main-LR switch and no groups.
    show(31);
    EXPECT_FALSE(page->mainLrButton.isVisible());
    EXPECT_EQ(page->panFader.param, root->ch[31]->mix->pan);
    EXPECT_TRUE(page->panFader.isVisible());
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_FALSE(page->dcaButtons[size_t(n)].isVisible());
        EXPECT_FALSE(page->muteButtons[size_t(n)].isVisible());
    }

    show(32);
    EXPECT_FALSE(page->isVisible());
}

TEST_F(OutputPage, TheAutomixMeterRunsOnlyWhileTheChannelsGroupIsEnabled)
{
    root->ch[6]->automix->group->setInt(2);
    root->config->amixEnableX->setInt(1);
    root->config->amixEnableY->setInt(0);
    show(6);
    // The row has to outlive the record, which is handed to the page three times. Entry 6 belongs
    // to strip 6 and holds -9 dB as -9 * 256 = -2304.
    std::vector<int16_t> row(16, 0);
    row[6] = dB(-9);
    sMSG amix = meterRecord(7, row);
    page->processMessage(&amix);
    EXPECT_FLOAT_EQ(page->automixMeter.getShownValue(0), page->automixMeter.getFloor()) << "group Y is off";

    // Group X was on all along; the meter waits for Y because the strip is in group 2. The enable
    // is delivered first, so the page knows it when the same meter record comes again.
    root->config->amixEnableY->setInt(1);
    deliver(*page);
    page->processMessage(&amix);
    EXPECT_FLOAT_EQ(page->automixMeter.getShownValue(0), page->automixMeter.getFloor() + 9.0f)
        << "9 dB of reduction above the floor";

    // Both groups are enabled by now, so the drop to the floor comes from the strip's own group of
    // 0.
    root->ch[6]->automix->group->setInt(0);
    deliver(*page);
    page->processMessage(&amix);
    EXPECT_FLOAT_EQ(page->automixMeter.getShownValue(0), page->automixMeter.getFloor()) << "in no group";
}

TEST_F(OutputPage, DcaButtonsTakeTheirDcasColours)
{
    root->dca[1]->config->color->setInt(3);
    show(0);
    EXPECT_EQ(page->dcaButtons[1].findColour(juce::TextButton::buttonOnColourId).getARGB(), namecolours[3]);
    // This colour changes after the bind, so it reaches the button through its record. 12 is in
    // the inverted set: black button, text in namecolours[12 - 8].
    root->dca[2]->config->color->setInt(12);
    deliver(*page);
    EXPECT_EQ(page->dcaButtons[2].findColour(juce::TextButton::buttonOnColourId).getARGB(), 0xff000000u);
    EXPECT_EQ(page->dcaButtons[2].findColour(juce::TextButton::textColourOnId).getARGB(), namecolours[4]);
}

TEST_F(OutputPage, ScreenshotsOfAChannelABusAndTheMainLr)
{
    root->ch[2]->grp->dca->setInt(0b0010);
    root->ch[2]->grp->mute->setInt(0b0101);
    root->ch[2]->automix->group->setInt(1);
    root->ch[2]->mix->pan->setInt(30);
    root->dca[1]->config->color->setInt(2);
    root->ch[2]->config->name->setString("Tom 1");
    show(2);
    juce::Image image = corvel::test::paintComponent(*page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_output_channel.png"));
    EXPECT_EQ(corvel::test::argb(image, 90, 300), 0xff111111u) << "the main output panel";
    EXPECT_EQ(corvel::test::argb(image, 438, 300), 0xff3e3e3eu) << "between the panels";
    EXPECT_EQ(corvel::test::argb(image, 470 + 5, 144 + 12), namecolours[2]) << "DCA 2 lit in its colour";
    EXPECT_GT(corvel::test::lightPixels(image, {662, 70, 80, 18}), 20) << "\"Auto Mix\"";
    EXPECT_GT(corvel::test::lightPixels(image, {232, 56, 120, 18}), 20) << "\"Main Stereo\"";

    show(24);
    image = corvel::test::paintComponent(*page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_output_bus.png"));
    // The rectangle that held the text on the channel has to be empty now, because one page object
    // is reused and must drop what the bus lacks.
    EXPECT_EQ(corvel::test::lightPixels(image, {662, 70, 80, 18}), 0) << "no automix for a bus";
    EXPECT_GT(corvel::test::lightPixels(image, {236, 124, 100, 18}), 20) << "\"Panorama\"";

    show(31);
    image = corvel::test::paintComponent(*page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_output_main.png"));
    EXPECT_EQ(corvel::test::lightPixels(image, {232, 56, 120, 18}), 0) << "no \"Main Stereo\"";
    EXPECT_EQ(corvel::test::lightPixels(image, {452, 70, 60, 32}), 0) << "no \"DCA\" label";
    EXPECT_GT(corvel::test::lightPixels(image, {546, 16, 140, 18}), 20) << "\"Group Assignments\" stays";

    show(29);
    image = corvel::test::paintComponent(*page);
    // This point had the panel colour on the channel; now it shows the background also found
    // between the panels.
    EXPECT_EQ(corvel::test::argb(image, 90, 300), 0xff3e3e3eu) << "an effect send has no main output panel";
}
} // namespace
