// The user sections on a fresh mixer tree: the size, pad-slot, move and meter-map rules as tables, the layout with
// and without the mixer-strip columns, blank slots as empty gaps, the move pad from press to stored order, growth
// against rebuild on a count change, the DCA Spill's fill, width and refill, the meters, and screenshots of a User
// window and the DCA Spill on a bus-heavy state.
#include "surface/usersection.h"

#include "app/utility_popups.h"
#include "controls/colours.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "support/GuiTestSupport.h"
#include "surface/channelstrip.h"
#include "surface/mixerstrip.h"
#include "surface/section_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using corvel::test::argb;
using corvel::test::eventAt;
using corvel::test::leftButton;
using corvel::test::meterRecord;
using corvel::test::meterRow;

// Checks user sections by writing strip lists to root->localprefs->userlayer, handing the
// resulting change records to the section and comparing its slots, bounds and meters with the
// expected ones. Parameter writes collect in the fixture's sink and reach a section only when a
// test delivers them, whereas meter records go straight to processMessage. Layers 0 and 1 hold
// lists the tests store; layer 2 is the DCA Spill, which fills its own list from the active DCA.
// The shell test runs the same sections inside the main component, where drainQueue does the
// delivery.
class UserSectionTest : public corvel::test::SectionTest
{
protected:
    // Runs before the base fixture and its tree are torn down, so root is still usable. It undoes
    // the showmix flags that a test or a click on the expand button has switched off.
    ~UserSectionTest() override
    {
        for (Cuserchannels* set : root->localprefs->userlayer)
            set->showmix->setInt(1);
    }

    // Writes the entries before the count, so a section that reacts to the count finds the new
    // strips already in place. Entries past the new count keep their old values.
    static void storeLayer(int layer, const std::vector<int>& strips, bool columns = true)
    {
        Cuserchannels* set = root->localprefs->userlayer[layer];
        for (size_t j = 0; j < strips.size(); ++j)
            set->channel[j]->setInt(strips[j]);
        set->count->setInt(static_cast<int>(strips.size()));
        set->showmix->setInt(columns ? 1 : 0);
    }
    // Reads only as many entries as the count says, since those behind it may be left over from a
    // longer list.
    static std::vector<int> storedLayer(int layer)
    {
        Cuserchannels* set = root->localprefs->userlayer[layer];
        std::vector<int> strips;
        for (int j = 0; j < set->count->getInt(); ++j)
            strips.push_back(set->channel[j]->getInt());
        return strips;
    }
    // A section as its window opens it: built, filled, laid out, then every record posted so far delivered.
    std::unique_ptr<UserSection> openSection(int layer)
    {
        // The final delivery also uses up the records of the preceding storeLayer, so later steps
        // in a test start with an empty sink.
        auto s = std::make_unique<UserSection>(nullptr, layer);
        s->initUserSection();
        s->resized();
        deliver(*s);
        return s;
    }
    // Loops until the sink is empty, so records the section posts while reacting reach it too.
    // They go to this section alone; a test with two open sections has to pump to both itself.
    void deliver(UserSection& s)
    {
        pump([&](sMSG& r) { s.processMessage(&r); });
    }
    // Asks the section and not the tree, so a section that missed a record shows up as a
    // difference. Blank slots appear as 36.
    static std::vector<int> shownStrips(const UserSection& s)
    {
        std::vector<int> strips;
        for (int j = 0; j < s.getSlotCount(); ++j)
            strips.push_back(s.stripOfSlot(j));
        return strips;
    }
};
} // namespace

TEST_F(UserSectionTest, SizePadSlotMoveAndMeterRules)
{
    struct SizeCase
    {
        int columns;
        bool shown;
        int w, h;
    };
    // The width is 47 per column plus 48, but at least 128: one column would give 95 and becomes
    // 128, two give 142. Showing the mixer columns adds their height of 316 to 374, making 690.
    for (const SizeCase& c : {SizeCase{0, false, 128, 374}, SizeCase{1, true, 128, 690}, SizeCase{2, true, 142, 690},
                              SizeCase{3, false, 189, 374}, SizeCase{40, true, 1928, 690}})
        EXPECT_EQ(usersection::sectionSize(c.columns, c.shown), juce::Point<int>(c.w, c.h)) << c.columns;

    // Slot j starts at 47 j in the pad: its first pixels belong to it, not to its left neighbour.
    const std::pair<int, int> pads[] = {{0, 0}, {46, 0}, {47, 1}, {48, 1}, {93, 1}, {94, 2}, {-1, -1}};
    // The -1 case matters because plain integer division of -1 by 47 gives 0, which would make a
    // point left of the pad count as slot 0.
    for (auto [x, slot] : pads)
        EXPECT_EQ(usersection::padSlotAt(x), slot) << x;

    struct MoveCase
    {
        int source, target;
        bool moved;
        std::vector<int> result;
    };
    // The target is the index the entry has afterwards: moving 0 to 2 takes out 5, closes the gap
    // and puts it last. Equal indexes, a target equal to the count and negative indexes are
    // refused and leave the order alone.
    const MoveCase moves[] = {{0, 2, true, {7, 9, 5}},  {2, 0, true, {9, 5, 7}},  {1, 2, true, {5, 9, 7}},
                              {1, 1, false, {5, 7, 9}}, {0, 3, false, {5, 7, 9}}, {0, -1, false, {5, 7, 9}},
                              {-1, 0, false, {5, 7, 9}}};
    for (const MoveCase& c : moves)
    {
        std::array<int, usersection::maxSlots> entries{};
        entries[0] = 5, entries[1] = 7, entries[2] = 9, entries[3] = 11;
        EXPECT_EQ(usersection::moveEntry(entries, 3, c.source, c.target), c.moved) << c.source << "->" << c.target;
        EXPECT_EQ(std::vector<int>(entries.begin(), entries.begin() + 3), c.result) << c.source << "->" << c.target;
        EXPECT_EQ(entries[3], 11) << "entries past the count stay";
    }

    struct LevelCase
    {
        int strip, side0, side1;
    };
    // Strips 0-15 have one level each. Strips 16-20 have pairs from index 16, so strip 20 reads 16
    // + 2 * 4 = 24 and 25. Strips 21-30 are single again from 26, the main LR has the pair 36 and
    // 37, and from 32 on there is no entry in this row, shown as -1.
    for (const LevelCase& c : {LevelCase{0, 0, -1}, LevelCase{15, 15, -1}, LevelCase{16, 16, 17}, LevelCase{20, 24, 25},
                               LevelCase{21, 26, -1}, LevelCase{30, 35, -1}, LevelCase{31, 36, 37},
                               LevelCase{32, -1, -1}, LevelCase{36, -1, -1}})
    {
        const usersection::sLevelIndexes v = usersection::levelIndexesOf(c.strip);
        EXPECT_EQ(v.side0, c.side0) << c.strip;
        EXPECT_EQ(v.side1, c.side1) << c.strip;
    }
}

TEST_F(UserSectionTest, LayoutWithAndWithoutColumnsBlankGapsAndDcaStrips)
{
    storeLayer(0, {});
    auto empty = openSection(0);
    EXPECT_EQ(empty->getBounds(), juce::Rectangle<int>(0, 0, 128, 690));
    EXPECT_EQ(empty->getNumChildComponents(), 3) << "only the three buttons";
    // The buttons hang on the right edge, 42 pixels in: 128 - 42 = 86 here, and 236 - 42 = 194 for
    // the four-slot section below.
    EXPECT_EQ(empty->getSelectButton().getBounds(), juce::Rectangle<int>(86, 6, 36, 36));
    EXPECT_EQ(empty->getExpandButton().getBounds(), juce::Rectangle<int>(86, 110, 36, 36));

    // One of each kind: an input, the blank value 36, a bus and DCA 2.
    storeLayer(1, {3, 36, 22, 33});
    auto section = openSection(1);
    EXPECT_EQ(section->getBounds(), juce::Rectangle<int>(0, 0, 236, 690));
    EXPECT_EQ(section->getMoveButton().getBounds(), juce::Rectangle<int>(194, 58, 36, 36));
    // Slot j starts at 2 + 47 j, and the blank slot 1 still takes up its 47 pixels.
    const int xs[] = {2, 49, 96, 143};
    for (int j : {0, 2, 3})
    {
        SCOPED_TRACE(j);
        ASSERT_NE(section->channelStripOf(j), nullptr);
        EXPECT_EQ(section->channelStripOf(j)->getBounds(), juce::Rectangle<int>(xs[j], 318, 47, 370));
        EXPECT_EQ(section->mixerStripOf(j)->getBounds(), juce::Rectangle<int>(xs[j], 2, 47, 316));
    }
    EXPECT_EQ(section->channelStripOf(0)->getStrip(), 3);
    EXPECT_TRUE(section->mixerStripOf(0)->isVisible());
    EXPECT_FALSE(section->mixerStripOf(3)->isVisible()) << "a DCA strip has no mixer column";
    // The blank slot is an empty gap: it shows no strip (strip 0 least of all) and holds nothing.
    EXPECT_EQ(section->stripOfSlot(1), usersection::blankSlot);
    EXPECT_EQ(section->channelStripOf(1), nullptr);
    EXPECT_EQ(section->mixerStripOf(1), nullptr);
    // A record for strip 0 is the one that would reveal a blank slot treated as strip 0, so it is
    // delivered before the slots are compared again.
    root->ch[0]->config->name->setString("Kick");
    deliver(*section);
    EXPECT_EQ(shownStrips(*section), (std::vector<int>{3, 36, 22, 33}));

    // The expand button switches the columns off through the stored flag.
    corvel::test::clickWith(section->getExpandButton(), leftButton);
    deliver(*section);
    EXPECT_EQ(root->localprefs->userlayer[1]->showmix->getInt(), 0);
    EXPECT_EQ(section->getBounds(), juce::Rectangle<int>(0, 0, 236, 374));
    // Without the columns the channel strip moves up by their 316 pixels, from y 318 to 2; its
    // size stays.
    EXPECT_EQ(section->channelStripOf(2)->getBounds(), juce::Rectangle<int>(96, 2, 47, 370));
    EXPECT_FALSE(section->mixerStripOf(0)->isVisible());
}

TEST_F(UserSectionTest, MovePadDragsAStripToItsPlaceAndEveryOpenSectionRebuilds)
{
    storeLayer(0, {5, 7, 9});
    auto section = openSection(0);
    auto other = openSection(0);
    corvel::test::clickWith(section->getMoveButton(), leftButton);
    MovePad* pad = section->getMovePad();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(section->getMoveButton().getToggleState());
    // The pad covers just the three slots, 3 * 47 = 141 wide, and so leaves the buttons at the
    // right free to be clicked.
    EXPECT_EQ(pad->getBounds(), juce::Rectangle<int>(2, 2, 141, 688));

    // Slot 0 onto slot 2: the pressed slot tinted, the red bar at the right edge of slot 2.
    pad->mouseDown(eventAt(*pad, {10, 100}, leftButton, {10, 100}));
    // x 100 lies in slot 2, which spans 94 to 140 in the pad's own coordinates.
    pad->mouseDrag(eventAt(*pad, {100, 100}, leftButton, {10, 100}));
    EXPECT_EQ(pad->getSource(), 0);
    EXPECT_EQ(pad->getTarget(), 2);
    const juce::Image shot = corvel::test::paintComponent(*pad);
    EXPECT_TRUE(corvel::test::isReddish(shot.getPixelAt(139, 50)));
    EXPECT_TRUE(corvel::test::isBluish(shot.getPixelAt(20, 50)));
    pad->mouseUp(eventAt(*pad, {100, 100}, leftButton, {10, 100}));
    EXPECT_EQ(storedLayer(0), (std::vector<int>{7, 9, 5}));
    // The release both stores the new order and ends the drag, so the source falls back to -1.
    EXPECT_EQ(pad->getSource(), -1);
    // Both sections must see each record from the same pass. Calling deliver on one would empty
    // the sink and leave the other with the old order.
    pump(
        [&](sMSG& r)
        {
            section->processMessage(&r);
            other->processMessage(&r);
        });
    EXPECT_EQ(shownStrips(*section), (std::vector<int>{7, 9, 5}));
    EXPECT_EQ(shownStrips(*other), (std::vector<int>{7, 9, 5}));
    ASSERT_EQ(section->getMovePad(), pad) << "the pad stays while moving";

    // The first pixel of slot 1 picks slot 1; a release beyond the last slot changes nothing.
    pad->mouseDown(eventAt(*pad, {47, 100}, leftButton, {47, 100}));
    EXPECT_EQ(pad->getSource(), 1);
    // x 150 gives slot 3, which equals the count and is therefore no valid target.
    pad->mouseDrag(eventAt(*pad, {150, 100}, leftButton, {47, 100}));
    pad->mouseUp(eventAt(*pad, {150, 100}, leftButton, {47, 100}));
    EXPECT_EQ(storedLayer(0), (std::vector<int>{7, 9, 5}));

    // Select switches moving off before the strip selector opens.
    corvel::test::clickWith(section->getSelectButton(), leftButton);
    EXPECT_EQ(section->getMovePad(), nullptr);
    EXPECT_FALSE(section->getMoveButton().getToggleState());
}

TEST_F(UserSectionTest, LargerCountGrowsTheLayerAndASmallerOneRebuildsIt)
{
    storeLayer(0, {1, 2});
    auto section = openSection(0);
    // The property lives on the component object itself, so it tells a strip that was kept from a
    // new one showing the same number.
    section->channelStripOf(0)->getProperties().set("kept", true);
    Cuserchannels* set = root->localprefs->userlayer[0];
    set->channel[2]->setInt(23);
    set->channel[3]->setInt(36);
    // The count goes last, when entries 2 and 3 already hold the strips that the added slots are
    // to show.
    set->count->setInt(4);
    deliver(*section);
    EXPECT_EQ(shownStrips(*section), (std::vector<int>{1, 2, 23, 36}));
    EXPECT_TRUE(section->channelStripOf(0)->getProperties().contains("kept")) << "grown, not rebuilt";
    EXPECT_EQ(section->getWidth(), 47 * 4 + 48);

    set->count->setInt(3);
    deliver(*section);
    EXPECT_EQ(shownStrips(*section), (std::vector<int>{1, 2, 23}));
    // The mark is gone although slot 0 still shows strip 1: the smaller count made new components
    // for every slot checked here.
    EXPECT_FALSE(section->channelStripOf(0)->getProperties().contains("kept"));
    EXPECT_EQ(section->getWidth(), 47 * 3 + 48);
}

TEST_F(UserSectionTest, DcaSpillShowsTheActiveDcaAndKeepsTheWidestDcasWidth)
{
    setBusHeavyState(); // strips 3, 5 and 21 in DCA 2
    // The DCA assignment is a bit mask: 1 is DCA 1, 2 is DCA 2, and 3 puts a strip in both.
    for (int s : {6, 7, 8, 9})
        root->ch[s]->grp->dca->setInt(1);
    root->ch[5]->grp->dca->setInt(3); // DCA 1 and DCA 2
    root->localprefs->activedca->setInt(1);
    auto spill = openSection(2);
    // activedca counts from 0, so 1 means DCA 2. Its master, strip 33, comes first, followed by
    // the members in rising strip order.
    EXPECT_EQ(shownStrips(*spill), (std::vector<int>{33, 3, 5, 21}));
    EXPECT_EQ(root->localprefs->userlayer[2]->count->getInt(), 4);
    // Only four slots are filled, but the width allows for the largest DCA: one master plus strips
    // 5 to 9 make 6 columns. Switching between DCAs thus keeps the width.
    EXPECT_EQ(spill->columnCount(), 6) << "DCA 1 has five members";
    EXPECT_EQ(spill->getWidth(), 47 * 6 + 48);

    root->localprefs->activedca->setInt(0);
    deliver(*spill);
    EXPECT_EQ(shownStrips(*spill), (std::vector<int>{32, 5, 6, 7, 8, 9}));
    EXPECT_EQ(spill->getWidth(), 47 * 6 + 48);

    // A new member of DCA 1 refills the spill and widens it.
    root->ch[25]->grp->dca->setInt(1);
    // DCA 1 now has six members, so the spill needs 1 + 6 = 7 columns.
    deliver(*spill);
    EXPECT_EQ(shownStrips(*spill), (std::vector<int>{32, 5, 6, 7, 8, 9, 25}));
    EXPECT_EQ(spill->getWidth(), 47 * 7 + 48);
    EXPECT_FALSE(spill->mixerStripOf(0)->isVisible()) << "the DCA master shows no mixer column";
    EXPECT_TRUE(spill->mixerStripOf(6)->isVisible());
}

TEST_F(UserSectionTest, MetersReachTheStripsOfTheirSlots)
{
    // Holds the main LR twice, a blank and a DCA, so meters have to be matched by each slot's
    // strip and not by its position.
    storeLayer(0, {31, 17, 33, 0, 36, 31});
    auto section = openSection(0);
    // Values are in 1/256 dB. Indexes 36 and 37 are the two sides of the main LR, 18 and 19 those
    // of strip 17; the others stay at -90 dB.
    auto levels = meterRow<40>(36, -3 * 256);
    levels[37] = -4 * 256;
    levels[18] = -5 * 256;
    levels[19] = -6 * 256;
    // The record only points into the array, which must therefore stay alive until processMessage
    // has returned.
    sMSG m1 = meterRecord(1, levels);
    section->processMessage(&m1);
    EXPECT_FLOAT_EQ(section->channelStripOf(0)->getFader().getShownValue(0), -3.0f);
    EXPECT_FLOAT_EQ(section->channelStripOf(0)->getFader().getShownValue(1), -4.0f);
    EXPECT_FLOAT_EQ(section->channelStripOf(5)->getFader().getShownValue(1), -4.0f) << "a second main LR meters too";
    EXPECT_FLOAT_EQ(section->channelStripOf(1)->getFader().getShownValue(0), -5.0f);
    EXPECT_FLOAT_EQ(section->channelStripOf(1)->getFader().getShownValue(1), -6.0f);
    // Strip 0 reads index 0, which was left at the floor, so no other strip's level may turn up
    // here.
    EXPECT_LT(section->channelStripOf(3)->getFader().getShownValue(0), -6.0f);

    // This row has one entry per DCA: index 1 is DCA 2, shown as strip 33 in slot 2.
    auto dcas = meterRow<4>(1, -7 * 256);
    sMSG m8 = meterRecord(8, dcas);
    section->processMessage(&m8);
    EXPECT_FLOAT_EQ(section->channelStripOf(2)->getFader().getShownValue(0), -7.0f);

    // The automix row rests at 0, meaning no reduction. Index 0 belongs to strip 0, which sits in
    // slot 3, and its 2 dB appear as -20 + 2 = -18.
    auto automix = meterRow<16>(0, -2 * 256, 0);
    sMSG m7 = meterRecord(7, automix);
    section->processMessage(&m7);
    EXPECT_FLOAT_EQ(section->channelStripOf(3)->getFader().getAmixShownValue(), -18.0f) << "2 dB on the 20 dB bar";
}

TEST_F(UserSectionTest, ScreenshotsOfAUserLayerAndTheDcaSpillOnABusHeavyState)
{
    setBusHeavyState();
    root->ch[3]->config->name->setString("Kick");
    local->chan->selidx->setInt(22);
    storeLayer(0, {21, 22, 36, 23, 31, 33, 3});
    auto user = openSection(0);
    // Index 26 is strip 21, 27 is strip 22, 36 and 37 are the main LR, and 3 is strip 3.
    auto levels = meterRow<40>(26, -8 * 256);
    levels[27] = -4 * 256;
    levels[36] = -2 * 256;
    levels[37] = -3 * 256;
    levels[3] = -10 * 256;
    sMSG m1 = meterRecord(1, levels);
    user->processMessage(&m1);
    juce::Image shot = user->createComponentSnapshot(user->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "user_section.png"));
    EXPECT_EQ(shot.getWidth(), 47 * 7 + 48);
    EXPECT_EQ(shot.getHeight(), 690);
    EXPECT_EQ(argb(shot, 0, 0), 0xffbdbbbau);
    // The blank slot is black from top to bottom; the select button is drawn at the right.
    EXPECT_EQ(
        corvel::test::countPixels(shot, {97, 4, 45, 680}, [](juce::Colour c) { return c.getARGB() != 0xff000000u; }),
        0);
    // The button covers 36 * 36 = 1296 pixels. Asking for more than 500 that are not black proves
    // it is drawn without fixing its exact look.
    EXPECT_GT(corvel::test::countPixels(shot, {shot.getWidth() - 42, 6, 36, 36},
                                        [](juce::Colour c) { return c.getARGB() != 0xff000000u; }),
              500);

    root->localprefs->activedca->setInt(1);
    auto spill = openSection(2);
    juce::Image spillShot = spill->createComponentSnapshot(spill->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(spillShot, "dca_spill_section.png"));
    EXPECT_EQ(shownStrips(*spill), (std::vector<int>{33, 3, 5, 21}));
    // In this state only DCA 2 has members, three of them, so the widest DCA needs 1 + 3 = 4
    // columns.
    EXPECT_EQ(spillShot.getWidth(), 47 * 4 + 48);
}

// Inside the program: the strip selector's writes refit the window with its right edge kept; Select and the DCA
// Spill's DCA button open their call-outs.
using UserSectionShellTest = corvel::test::SectionShellTest;

TEST_F(UserSectionShellTest, CountChangesRefitTheWindowAndTheButtonsOpenTheirCallOuts)
{
    Cuserchannels* set = root->localprefs->userlayer[0];
    for (int k = 0; k < 3; ++k)
        set->channel[k]->setInt(k);
    set->count->setInt(2);
    mc->showUserWindow(0);
    juce::DocumentWindow* w = mc->userWindow[0].get();
    ASSERT_NE(w, nullptr);
    // Deals with the records from setting up and opening first, so the refit seen later comes from
    // the count change alone.
    ASSERT_TRUE(drainQueue());
    w->setTopLeftPosition(500, 100);
    // Taken after the window is placed. Going from two to three slots adds 47 pixels, so the left
    // edge has to move 47 to the left for this value to hold.
    const int right = w->getRight();

    set->count->setInt(3);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(pUserModule[0]->getSlotCount(), 3);
    // The window is 2 pixels wider than the section it holds.
    EXPECT_EQ(w->getWidth(), 47 * 3 + 48 + 2);
    EXPECT_EQ(w->getRight(), right);

    corvel::test::clickWith(pUserModule[0]->getMoveButton(), corvel::test::leftButton);
    ASSERT_NE(pUserModule[0]->getMovePad(), nullptr);
    corvel::test::clickWith(pUserModule[0]->getSelectButton(), corvel::test::leftButton);
    corvel::test::drainMessages();
    EXPECT_EQ(pUserModule[0]->getMovePad(), nullptr);
    EXPECT_NE(corvel::test::shownCallOut<Cuserchnselect>(), nullptr);
    // Closes the strip selector before the DCA Spill's button is tried.
    corvel::test::closeCallOuts();

    mc->showDcaSpillWindow();
    ASSERT_TRUE(drainQueue());
    // The same button that switches moving on in a user section opens the DCA choice in the DCA
    // Spill.
    corvel::test::clickWith(pDcaSpillModule->getMoveButton(), corvel::test::leftButton);
    corvel::test::drainMessages();
    EXPECT_NE(corvel::test::shownCallOut<UserDcaSelect>(), nullptr);
    EXPECT_EQ(pDcaSpillModule->getMovePad(), nullptr) << "the DCA Spill has no move pad";
}

TEST_F(UserSectionTest, ColumnsFollowTheirHeadampAndTheColourOfEveryBus)
{
    // Two inputs, whose columns have the send rows looked at below, and bus 2 itself.
    storeLayer(0, {4, 9, 22});
    auto section = openSection(0);

    // The headamp a column's gain fader shows is not the column's strip: its record reaches every column.
    MixerStrip& column = *section->mixerStripOf(0);
    xFader& gain = *column.getGainFader();
    ASSERT_NE(gain.param, nullptr);
    gain.param->setInt(gain.param->getInt() + 40);
    deliver(*section);
    // The fader is compared with the parameter only after delivery, so it must have followed the
    // record.
    EXPECT_EQ(static_cast<int>(gain.getValue()), gain.param->getInt());
    Cparam* phantom = column.getPhantomButton()->param;
    ASSERT_NE(phantom, nullptr);
    phantom->setInt(1);
    deliver(*section);
    EXPECT_TRUE(column.getPhantomButton()->getToggleState());

    // Bus 2 recoloured: the send-2 rows of both input columns take its colour.
    root->ch[22]->config->color->setInt(5);
    // Sends count from 0, so getSendFader(1) is the send to bus 2, which is strip 22.
    deliver(*section);
    for (int j : {0, 1})
        EXPECT_EQ(
            section->mixerStripOf(j)->getSendFader(1)->findColour(juce::Slider::rotarySliderFillColourId).getARGB(),
            namecolours[5])
            << "column " << j;
}
