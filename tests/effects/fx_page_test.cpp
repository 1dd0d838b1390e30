// The effects page with real trees and a record pump: the insert routing of the source boxes (the boxes following
// the strips' selections), the insert-on buttons, the meter routing of the effect meter record, and a screenshot of
// the page.
#include "effects_fixture.h"

#include "effects/effectcontent.h"
#include "effects/fxinfobox.h"
#include "images/ImageResources.h"
#include "link/OscCom.h"
#include "pages/insertcodes.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <map>
#include <utility>

namespace corvel::test
{
namespace
{
using Sels = std::map<int, int>;                  // strip -> insert/sel
using Shown = std::map<std::pair<int, int>, int>; // (slot, side) -> source index shown

constexpr int lr = inserts::mainLR;

// One user choice with the routing before and after it. Both maps list only what is not zero: a
// strip missing from `after` must have selection 0, and a box missing from `shown` must stand at
// index 0, so unwanted side effects fail too.
struct RoutingCase
{
    const char* what;
    Sels before;
    int slot, side, source;
    Sels after;
    Shown shown;
};

// Lists the strips that have an insert, in ascending order. The tests use it both to clear the
// routing and to check every strip afterwards.
std::vector<int> insertStrips()
{
    std::vector<int> strips;
    for (int s = 0; s < numStrips; ++s)
        if (inserts::hasInsert(s))
            strips.push_back(s);
    return strips;
}
} // namespace

TEST_F(EffectsTest, SourceChoicesRouteTheStripsAndTheBoxesFollowThem)
{
    // A strip's selection is 2 * slot + side + 1, so side B of slot 2 is 2 * 2 + 1 + 1 = 6. The
    // main LR takes both sides at once and counts slots alone: slot 1 is 2. In the boxes index 0
    // is OFF, channel strip 4 is source 5, strip 26 is source 22 and the main LR is 23.
    const RoutingCase cases[] = {
        {"a channel on side B of slot 2 takes code 6 from its holder, and leaves its old slot",
         {{7, 6}, {4, 1}},
         2,
         1,
         5,
         {{4, 6}},
         {{{2, 1}, 5}}},
        {"OFF clears only the holder", {{4, 6}, {21, 1}}, 2, 1, 0, {{21, 1}}, {{{0, 0}, 17}}},
        {"the main LR takes both sides of the slot from every other holder",
         {{2, 3}, {22, 4}, {5, 1}},
         1,
         0,
         23,
         {{lr, 2}, {5, 1}},
         {{{1, 0}, 23}, {{1, 1}, 23}, {{0, 0}, 6}}},
        {"a channel on one side ends the main LR's insert of the slot", {{lr, 2}}, 1, 1, 1, {{0, 4}}, {{{1, 1}, 1}}},
        {"a bus", {}, 3, 0, 22, {{26, 7}}, {{{3, 0}, 22}}},
        {"a channel moves to another slot", {{0, 1}}, 3, 1, 1, {{0, 8}}, {{{3, 1}, 1}}},
    };
    for (const RoutingCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every strip is cleared first, so that no case inherits the routing of the one before. A
        // single pump then brings the boxes to the starting state.
        for (int s : insertStrips())
            root->ch[s]->insert->sel->setInt(0);
        for (const auto& [strip, v] : c.before)
            root->ch[strip]->insert->sel->setInt(v);
        pump();

        // The choice as the user makes it: through the box.
        page->getSourceBox(c.slot, c.side).setSelectedItemIndex(c.source, juce::sendNotificationSync);
        // The choice changes the strips' selections; the boxes are compared only after the
        // resulting records have reached the page.
        pump();

        for (int s : insertStrips())
        {
            const auto it = c.after.find(s);
            EXPECT_EQ(root->ch[s]->insert->sel->getInt(), it == c.after.end() ? 0 : it->second) << "strip " << s;
        }
        for (int slot = 0; slot < ChannelEffect::numSlots; ++slot)
            for (int side = 0; side < 2; ++side)
            {
                const auto it = c.shown.find({slot, side});
                EXPECT_EQ(page->getSourceBox(slot, side).getSelectedItemIndex(), it == c.shown.end() ? 0 : it->second)
                    << "slot " << slot << " side " << side;
            }
    }
    // After the main LR case both insert-on buttons of the slot switch the main LR's insert.
    for (int s : insertStrips())
        root->ch[s]->insert->sel->setInt(0);
    // setChnInsert takes the side first and the slot second, the reverse of getInsertOnButton:
    // this is side A of slot 1. Both buttons of that slot must then hold the same parameter.
    page->setChnInsert(0, 1, inserts::sourceMainLR);
    pump();
    EXPECT_EQ(page->getInsertOnButton(1, 0).param, root->ch[lr]->insert->on);
    EXPECT_EQ(page->getInsertOnButton(1, 1).param, root->ch[lr]->insert->on);
}

TEST_F(EffectsTest, InsertOnButtonsShowOnlyWhileTheUnitIsInsertedAndFollowTheStrip)
{
    Cparam* on = root->ch[9]->insert->on;
    root->ch[9]->insert->sel->setInt(inserts::codeOf(0, 1));
    pump();
    iButton& b = page->getInsertOnButton(0, 1);
    // The button is bound to the strip's switch as soon as the strip selects the slot, even while
    // it is hidden. To be visible it also needs the slot's Insert to be on.
    EXPECT_EQ(b.param, on);
    EXPECT_FALSE(b.isVisible()) << "Insert is off";
    EXPECT_FALSE(page->getInsertOnButton(0, 0).isVisible()) << "no source on side A";

    click(page->getInsertButton(0));
    pump();
    EXPECT_EQ(root->fx[0]->insert->getInt(), 1);
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(page->getInsertOnButton(0, 0).isVisible());

    on->setInt(1);
    pump();
    EXPECT_TRUE(b.getToggleState()) << "the button follows the strip's switch";

    // Insert stays on here, so only the strip's departure can hide the button.
    root->ch[9]->insert->sel->setInt(0);
    pump();
    EXPECT_FALSE(b.isVisible()) << "the strip left the slot";
}

// The meters show the floor while the link is offline; the suite's link object is online and sends nothing.
class EffectsMeterTest : public EffectsTest
{
protected:
    // The link is created once for the suite, and only after the sandbox check has passed.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(insideSandbox());
        link = std::make_unique<osc::OscCom>(nullptr);
        osc_comm = link.get();
        osc_comm->online = true;
    }
    static void TearDownTestSuite()
    {
        // The global pointer is cleared before the object is destroyed, so it never points to a
        // dead link.
        osc_comm->online = false;
        osc_comm = nullptr;
        link.reset();
    }
    static std::unique_ptr<osc::OscCom> link;
};
std::unique_ptr<osc::OscCom> EffectsMeterTest::link;

TEST_F(EffectsMeterTest, EffectMeterRowFeedsThePageMetersAndTheOpenWindowsSidePanel)
{
    // One block of effectMeterValues per slot, in units of 1/256. Each entry is one unit lower
    // than the one before: entry 0 is -512 and shows as -2, entry 12 is -3584 and shows as -14. A
    // meter fed from a wrong index therefore shows a wrong number.
    int16_t row[4 * effectMeterValues] = {};
    for (int i = 0; i < 4 * effectMeterValues; ++i)
        row[i] = static_cast<int16_t>(-256 * (2 + i));
    // Only slot 1 gets a window, so the loop below can tell the side panel that is fed from those
    // that must stay at the floor.
    page->showEffectWindow(1, true);
    sMSG meter = makeRecord('M', 1, effectMeterSlot, row);
    page->processMessage(&meter);

    for (int s = 0; s < ChannelEffect::numSlots; ++s)
    {
        SCOPED_TRACE(s);
        // Within a slot's block, values 0 and 1 feed the page's first meter and values 12 and 13
        // its second. The side panel's meter repeats values 0 and 1.
        const int16_t* block = row + effectMeterValues * s;
        EXPECT_FLOAT_EQ(page->getMeter(s, 0).getShownValue(0), block[0] / 256.0f);
        EXPECT_FLOAT_EQ(page->getMeter(s, 0).getShownValue(1), block[1] / 256.0f);
        EXPECT_FLOAT_EQ(page->getMeter(s, 1).getShownValue(0), block[12] / 256.0f);
        EXPECT_FLOAT_EQ(page->getMeter(s, 1).getShownValue(1), block[13] / 256.0f);
        gMeter& side = *page->getInfoBox(s, Cfxinfobox::leftKind).getMeter();
        if (s == 1)
        {
            EXPECT_FLOAT_EQ(side.getShownValue(0), block[0] / 256.0f);
            EXPECT_FLOAT_EQ(side.getShownValue(1), block[1] / 256.0f);
        }
        else
            EXPECT_FLOAT_EQ(side.getShownValue(0), side.getFloor()) << "a closed window's panel gets no meters";
    }

    // Other meter slots are not the page's.
    int16_t other[56] = {};
    // This record is all zeros. Had the page accepted it, the first meter would have jumped from
    // -2 to 0.
    sMSG notOurs = makeRecord('M', 1, 2, other);
    page->processMessage(&notOurs);
    EXPECT_FLOAT_EQ(page->getMeter(0, 0).getShownValue(0), row[0] / 256.0f);
}

TEST_F(EffectsTest, PageScreenshotShowsTheColumnsThumbnailsAndRouting)
{
    ScopedDefaultLook look;
    const int algs[] = {0, 20, 10, 59};
    for (int s = 0; s < 4; ++s)
        setAlgorithm(s, algs[s]);
    root->fx[1]->insert->setInt(1);
    page->setChnInsert(0, 1, 3);
    page->setChnInsert(1, 1, 18);
    pump();
    page->resized();

    const juce::Image shot = paintComponent(*page);
    ASSERT_TRUE(saveArtefactPng(shot, "effects-page.png"));
    const juce::Image rack = corvel::getImage("FxRack240x67_png");
    // Integer division gives columns of 247 pixels, starting at 0, 247, 494 and 741.
    const int c = pageWidth / 4;
    for (int s = 0; s < 4; ++s)
    {
        SCOPED_TRACE(s);
        EXPECT_EQ(argb(shot, 3 + s * c + 2, pageHeight - 6), 0xff111111u) << "the column's panel";
        // The rack image stacks the thumbnails 67 pixels apart in algorithm order. For slot 1 with
        // algorithm 20, the point (20, 20) is read at (271, 80) on the page and at (20, 1360) in
        // the rack.
        for (const auto& [x, y] : {std::pair{20, 20}, std::pair{120, 33}, std::pair{200, 50}})
            EXPECT_EQ(argb(shot, 4 + s * c + x, 60 + y), rack.getPixelAt(x, 67 * algs[s] + y).getARGB())
                << "thumbnail of algorithm " << algs[s];
    }
    EXPECT_EQ(argb(shot, 1, 1), 0xff3e3e3eu);
    EXPECT_EQ(page->getTypeBox(1).getText(), "Stereo Delay");
    EXPECT_EQ(page->getSourceBox(1, 0).getText(), "Ch 03");
    EXPECT_EQ(page->getSourceBox(1, 1).getText(), "Bus 2");
    // Slot 1 meets both conditions: its Insert was switched on above and side A has a source.
    EXPECT_TRUE(page->getInsertOnButton(1, 0).isVisible());
    EXPECT_FALSE(page->getTapButton(0).isVisible()) << "the hall reverb takes no taps";
    EXPECT_TRUE(page->getTapButton(1).isVisible());
}
} // namespace corvel::test
