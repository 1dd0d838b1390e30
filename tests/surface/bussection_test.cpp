// The bus and DCA sections on a fresh mixer tree: column places and meter maps, the EQ thumbnail giving way to the
// graphic equaliser's by mode, the thumbnails' click rules, the records that reach the strips (the hard-mute
// switches included), the selection frame, the DCA strips following a rename and their meters, and screenshots of
// both sections on a bus-heavy state.
#include "surface/bussection.h"
#include "surface/dcasection.h"

#include "app/MainComponent.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "support/GuiTestSupport.h"
#include "surface/fadersection.h"
#include "surface/section_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using corvel::test::argb;
using corvel::test::clickWith;
using corvel::test::meterRecord;
using corvel::test::meterRow;

// Both sections are driven without the program around them: a test changes parameters, then
// `deliver` hands the resulting records to the section.
class BusSectionTest : public corvel::test::SectionTest
{
protected:
    std::unique_ptr<BusSection> makeSection()
    {
        auto s = std::make_unique<BusSection>(nullptr);
        // Delivers what is pending first, so that a later `deliver` in a test brings the changes
        // made after the section was built.
        deliver(*s);
        return s;
    }
    void deliver(BusSection& s)
    {
        pump([&](sMSG& r) { s.processMessage(&r); });
    }
    void deliver(DcaSection& s)
    {
        pump([&](sMSG& r) { s.processMessage(&r); });
    }
};
} // namespace

TEST_F(BusSectionTest, ColumnsLieInTheirPlacesAndTakeTheirMeterValues)
{
    struct Case
    {
        int column, strip, x, level0, level1, reduction;
    };
    // Columns 0 to 5 are the buses on strips 21 to 26. Their level entry is 26 + column, their
    // reduction entry 32 + column, and -1 means no second level. Column 6 is the main strip 31
    // with two levels, 36 and 37, and reduction 38. Buses lie at 2 + 47 * column, so the last ends
    // at 284, and the main column stands apart at 302.
    const Case cases[] = {
        {0, 21, 2, 26, -1, 32}, {1, 22, 49, 27, -1, 33}, {5, 26, 237, 31, -1, 37}, {6, 31, 302, 36, 37, 38}};
    auto section = makeSection();
    EXPECT_EQ(section->getBounds(), juce::Rectangle<int>(0, 0, 351, 467));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(bussection::stripOfColumn(c.column), c.strip);
        EXPECT_EQ(bussection::columnOfStrip(c.strip), c.column);
        EXPECT_EQ(bussection::columnX(c.column), c.x);
        const bussection::sColumnMeters m = bussection::columnMeters(c.column);
        EXPECT_EQ(m.level0, c.level0);
        EXPECT_EQ(m.level1, c.level1);
        EXPECT_EQ(m.reduction, c.reduction);

        BusSection::Column& col = section->column(c.column);
        EXPECT_EQ(col.strip.getStrip(), c.strip);
        EXPECT_EQ(col.eqCurve.getBounds(), juce::Rectangle<int>(c.x + 2, 4, 43, 32));
        EXPECT_EQ(col.compGraph.getBounds(), juce::Rectangle<int>(c.x + 2, 39, 39, 32));
        // The parts of a column close up: the compressor graph ends at x + 41, where the 4-pixel
        // reduction bar begins, and the pan ends at y = 94, where the strip begins.
        EXPECT_EQ(col.reduction.getBounds(), juce::Rectangle<int>(c.x + 41, 39, 4, 32));
        EXPECT_EQ(col.pan.getBounds(), juce::Rectangle<int>(c.x + 2, 75, 43, 19));
        EXPECT_EQ(col.strip.getBounds(), juce::Rectangle<int>(c.x, 94, 47, 370));
        EXPECT_EQ(col.pan.param, root->ch[c.strip]->mix->pan);

        // Each column shows only its own values of the level and reduction rows.
        auto levels = meterRow<40>(c.level0, -6 * 256);
        sMSG m1 = meterRecord(1, levels);
        section->processMessage(&m1);
        auto reductions = meterRow<39>(c.reduction, -4 * 256, 0);
        sMSG m6 = meterRecord(6, reductions);
        section->processMessage(&m6);
        EXPECT_FLOAT_EQ(col.strip.getFader().getShownValue(0), -6.0f);
        // The bar rests at -9 without reduction and rises by the amount reduced: -9 + 4 = -5. The
        // neighbour, whose entry is 0, stays at -9.
        EXPECT_FLOAT_EQ(col.reduction.getShownValue(0), -5.0f) << "4 dB of reduction on the 9 dB bar";
        // Wraps round, so the main column is compared with column 0. That column was lit in an
        // earlier pass and must have dropped with the newer rows.
        const int other = (c.column + 1) % bussection::numColumns;
        EXPECT_LT(section->column(other).strip.getFader().getShownValue(0), -6.0f);
        EXPECT_FLOAT_EQ(section->column(other).reduction.getShownValue(0), -9.0f);
    }
    // There are seven columns, so 7 is the first index outside. Strip 27 is an effect send and
    // strip 20 an input, and neither has a column here.
    EXPECT_EQ(bussection::stripOfColumn(7), -1);
    EXPECT_EQ(bussection::columnOfStrip(27), -1);
    EXPECT_EQ(bussection::columnOfStrip(20), -1);
}

TEST_F(BusSectionTest, EqualiserModeSwapsTheThumbnailsAndTheSwitchesRecolourThem)
{
    auto section = makeSection();
    BusSection::Column& bus3 = section->column(2);
    EXPECT_TRUE(bus3.eqCurve.isVisible());
    EXPECT_FALSE(bus3.geqGraph.isVisible());

    // Strip 23 is column 2. Its mode is changed after the section is built, so the swap has to
    // come from the record.
    root->ch[23]->eq->mode->setInt(1);
    deliver(*section);
    EXPECT_FALSE(bus3.eqCurve.isVisible());
    EXPECT_TRUE(bus3.geqGraph.isVisible());
    EXPECT_EQ(bus3.geqGraph.getStrip(), 23);
    EXPECT_TRUE(section->column(1).eqCurve.isVisible()) << "other buses keep their thumbnails";

    // Back to PEQ the thumbnail shows the bands changed meanwhile.
    root->ch[23]->eq->band[2]->g->setFloat(12.0f);
    root->ch[23]->eq->on->setInt(1);
    root->ch[23]->eq->mode->setInt(0);
    deliver(*section);
    EXPECT_TRUE(bus3.eqCurve.isVisible());
    EXPECT_FALSE(bus3.geqGraph.isVisible());
    // The on switch reaches two places, the look of the curve and the lit state of the overlay
    // button, and both must agree.
    EXPECT_EQ(bus3.eqCurve.eqState, 1);
    EXPECT_TRUE(bus3.eqOverlay.getToggleState());

    // A band change redraws the curve of its own column only.
    Cpeqband* band = root->ch[21]->eq->band[1];
    band->type->setInt(2);
    band->f->setFloat(1000.0f);
    band->g->setFloat(12.0f);
    deliver(*section);
    // The curve is painted before its response is read, so the value belongs to the curve as
    // drawn.
    corvel::test::paintComponent(section->column(0).eqCurve);
    // The response is asked at the frequency read back from the parameter, which is where the band
    // really sits. The expected value there is 24 for a gain of 12.
    EXPECT_NEAR(section->column(0).eqCurve.getFrequencyResponse(band->f->getFloat()), 24.0f, 1.0f);
    corvel::test::paintComponent(section->column(1).eqCurve);
    // Bus 2 has no band changed, so its curve stays flat at the frequency where bus 1 has its
    // peak.
    EXPECT_NEAR(section->column(1).eqCurve.getFrequencyResponse(band->f->getFloat()), 0.0f, 0.1f);

    root->ch[31]->dyn->on->setInt(1);
    deliver(*section);
    // The line thickness shows the state of the compressor: 2.2 when on and 1.0 when off. It is
    // checked both ways, since a strip may only ever have been drawn in one.
    EXPECT_FLOAT_EQ(section->column(6).compGraph.strokeThickness, 2.2f);
    EXPECT_TRUE(section->column(6).compOverlay.getToggleState());
    root->ch[31]->dyn->on->setInt(0);
    deliver(*section);
    EXPECT_FLOAT_EQ(section->column(6).compGraph.strokeThickness, 1.0f);
}

TEST_F(BusSectionTest, PlainClickSelectsTheColumnsStripAndCtrlOrRightClickOnlyFlips)
{
    auto section = makeSection();
    BusSection::Column& main = section->column(6);
    // Starts from a strip outside this section, so that a selection of 31 can only come from the
    // click.
    local->chan->selidx->setInt(3);

    clickWith(main.compOverlay, corvel::test::leftButton);
    EXPECT_EQ(local->chan->selidx->getInt(), 31);
    EXPECT_EQ(root->ch[31]->dyn->on->getInt(), 0);

    // Selects strip 3 again. Otherwise the final check couldn't tell a flip that selects nothing
    // from one that selects the main strip again.
    local->chan->selidx->setInt(3);
    clickWith(main.compOverlay, corvel::test::rightButton);
    EXPECT_EQ(root->ch[31]->dyn->on->getInt(), 1);
    // Covers the second gesture on the other kind of thumbnail and another strip. The selection is
    // checked once after both, so neither may have moved it.
    clickWith(section->column(1).eqOverlay, corvel::test::ctrlLeft);
    EXPECT_EQ(root->ch[22]->eq->on->getInt(), 1);
    EXPECT_EQ(local->chan->selidx->getInt(), 3) << "a flip selects nothing";
}

TEST_F(BusSectionTest, StripsFollowTheHardMuteSwitchesAndTheSelectionFrameFollowsTheSelection)
{
    auto section = makeSection();
    // Bus 2 in mute group 1, the group active; hard mutes switched on afterwards reach the strip by their own record.
    root->ch[22]->grp->mute->setInt(1);
    root->config->mute[0]->setInt(1);
    deliver(*section);
    // Membership and an active group are not enough while the hard-mute preference is off.
    EXPECT_FALSE(section->column(1).strip.isHardMuted());
    root->prefs->hardmute->setInt(1);
    // Nothing but the preference has changed since the last delivery, so the strip must work out
    // its state again from this record alone.
    deliver(*section);
    EXPECT_TRUE(section->column(1).strip.isHardMuted());
    // Bus 1 is in no mute group here, so the preference by itself mutes nothing.
    EXPECT_FALSE(section->column(0).strip.isHardMuted());

    local->chan->selidx->setInt(22);
    deliver(*section);
    juce::Image shot = corvel::test::paintComponent(*section);
    // Bus 2 begins at x = 49 and is 47 pixels wide, so its frame runs from 49 to 95. The row y =
    // 50 crosses the thumbnails above the strip.
    EXPECT_EQ(argb(shot, 49, 50), 0xff63a9ffu) << "frame at the left of bus 2";
    EXPECT_EQ(argb(shot, 95, 50), 0xff63a9ffu) << "and at its right";
    EXPECT_NE(argb(shot, 2, 50), 0xff63a9ffu);

    local->chan->selidx->setInt(3);
    deliver(*section);
    shot = corvel::test::paintComponent(*section);
    // Moving the selection to a strip outside the section must also clear the old frame.
    EXPECT_NE(argb(shot, 49, 50), 0xff63a9ffu);
    root->prefs->hardmute->setInt(0);
}

TEST_F(BusSectionTest, DcaStripsFollowARenameAndTheirMeters)
{
    // Built as main LR strips while the main LR is selected, the DCA strips must not keep its selection look.
    local->chan->selidx->setInt(31);
    DcaSection section(nullptr);
    deliver(section);
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FALSE(section.strip(j).isSelected());
        EXPECT_EQ(section.strip(j).getValueBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xffedededu);
    }
    EXPECT_EQ(section.getBounds(), juce::Rectangle<int>(0, 0, 192, 374));
    for (int j = 0; j < 4; ++j)
    {
        // The four DCA strips are numbers 32 to 35, 47 pixels apart from x = 2. The last ends at 2
        // + 3 * 47 + 47 = 190, which leaves 2 pixels of the section's 192 at the right.
        EXPECT_EQ(section.strip(j).getStrip(), 32 + j);
        EXPECT_EQ(section.strip(j).getBounds(), juce::Rectangle<int>(2 + 47 * j, 2, 47, 370));
    }
    root->dca[2]->config->name->setString("Horns");
    deliver(section);
    EXPECT_EQ(section.strip(2).getNameField().getText(), "Horns");

    // Record 8 holds one level for each DCA, counted from 0, so entry 2 moves the third strip and
    // leaves the second lower.
    auto row = meterRow<4>(2, -12 * 256);
    sMSG m = meterRecord(8, row);
    section.processMessage(&m);
    EXPECT_FLOAT_EQ(section.strip(2).getFader().getShownValue(0), -12.0f);
    EXPECT_LT(section.strip(1).getFader().getShownValue(0), -12.0f);
}

TEST_F(BusSectionTest, ScreenshotsOfBothSectionsOnABusHeavyState)
{
    // The state is set before the section is built, so the first delivery already carries it.
    setBusHeavyState();
    local->chan->selidx->setInt(31);
    auto buses = makeSection();
    auto levels = meterRow<40>(36, -3 * 256);
    // The six buses step down by 5 dB, from -4 for bus 1 to -29 for bus 6, so each bar in the
    // picture has its own height. The main pair gets -3 and -5 dB.
    for (int c = 0; c < 6; ++c)
        levels[static_cast<size_t>(26 + c)] = static_cast<int16_t>((-4 - 5 * c) * 256);
    levels[37] = -5 * 256;
    sMSG m1 = meterRecord(1, levels);
    buses->processMessage(&m1);
    auto reductions = meterRow<39>(38, -6 * 256, 0);
    // Only bus 1, entry 32, and the main strip, entry 38, show reduction. The other entries stay
    // at 0.
    reductions[32] = -4 * 256;
    sMSG m6 = meterRecord(6, reductions);
    buses->processMessage(&m6);

    juce::Image shot = buses->createComponentSnapshot(buses->getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(shot, "bus_section.png"));
    EXPECT_EQ(shot.getWidth(), 351);
    EXPECT_EQ(argb(shot, 0, 0), 0xffbdbbbau);
    EXPECT_EQ(argb(shot, 302, 50), 0xff63a9ffu) << "the main column is selected";
    // Bus 3 shows its graphic equaliser, the others their curve fill; bus 1's compressor curve is drawn lit.
    EXPECT_GT(corvel::test::countPixels(shot, {98, 4, 43, 32}, corvel::test::isBluish), 20);
    // The probe areas are the thumbnail bounds: bus 1 begins at x = 2 and its curve 2 pixels
    // further in, at 4. For bus 3 the same sum gives 96 + 2 = 98.
    EXPECT_GT(corvel::test::countPixels(shot, {4, 4, 43, 32}, corvel::test::isBluish), 20);
    EXPECT_GT(corvel::test::countPixels(shot, {4, 39, 39, 32}, corvel::test::isBluish), 20);

    DcaSection dcas(nullptr);
    deliver(dcas);
    auto dcaLevels = meterRow<4>(0, -10 * 256);
    dcaLevels[3] = -2 * 256;
    sMSG m8 = meterRecord(8, dcaLevels);
    dcas.processMessage(&m8);
    juce::Image dcaShot = dcas.createComponentSnapshot(dcas.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(corvel::test::saveArtefactPng(dcaShot, "dca_section.png"));
    EXPECT_EQ(dcaShot.getHeight(), 374);
    EXPECT_EQ(argb(dcaShot, 1, 1), 0xffbdbbbau);
    EXPECT_EQ(dcas.strip(1).getNameField().getText(), "Vocals");
}

// The click on a thumbnail inside the program: the Comp tab opens on the main LR.
using BusSectionShellTest = corvel::test::SectionShellTest;

TEST_F(BusSectionShellTest, PlainClickOnTheMainCompressorOpensTheCompTab)
{
    mc->showBusesWindow();
    // The global pointer is used below without another check, so the test stops if opening the
    // window did not set it.
    ASSERT_NE(pBusesModule, nullptr);
    clickWith(pBusesModule->column(6).compOverlay, corvel::test::leftButton);
    // The click takes effect through the queue, which must be drained before the tab and the
    // selection are read.
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(mc->faderSection->pageTabs->getCurrentTabIndex(), 5);
    EXPECT_EQ(local->chan->selidx->getInt(), 31);
    // A second click on another kind of thumbnail and another strip proves that both the tab and
    // the selection follow: tab 4 with strip 21 instead of tab 5 with strip 31.
    clickWith(pBusesModule->column(0).eqOverlay, corvel::test::leftButton);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(mc->faderSection->pageTabs->getCurrentTabIndex(), 4);
    EXPECT_EQ(local->chan->selidx->getInt(), 21);
    local->chan->selidx->setInt(0);
}
