// The meter page and the main meter: which meter shows which value of which slot (bounds, stereo pairs, scales),
// the slots each ignores, the drop to the floor, and screenshots of both with their meters fed.
#include "pages/meter.h"

#include "link/OscSubscription.h"
#include "pages/pages_fixture.h"
#include "support/GuiTestSupport.h"

#include <set>

namespace
{
using corvel::test::argb;

// A full row of slot `slot` whose value i is -(i + 1) dB, so every value tells where it came from.
std::vector<int16_t> rampRow(int slot)
{
    // The length comes from the slot table, so the row has exactly the values the slot carries.
    std::vector<int16_t> row(static_cast<size_t>(meterSlots[slot].count));
    // The step is half a dB: value 0 becomes -0.5 dB, value 36 becomes -18.5 dB and value 39
    // becomes -20 dB.
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = corvel::test::dB(-static_cast<float>(i + 1) * 0.5f);
    return row;
}

// The reading expected from value i of a rampRow. Both use the same formula and must be changed
// together, or the comparisons stop meaning anything.
float valueOf(int i)
{
    return -static_cast<float>(i + 1) * 0.5f;
}

// Works on a bare page with no window and no link: records are handed straight to processMessage,
// so an expectation can follow a feed at once.
class MeterPage : public corvel::test::PageTest
{
protected:
    MeterIO page{nullptr};
    void SetUp() override
    {
        PageTest::SetUp();
        page.setSize(980, 310);
    }
    // Wraps the row in a meter record and lets the page handle it before returning. The caller
    // owns the row and keeps it alive during the call.
    void feed(int slot, std::vector<int16_t>& row)
    {
        sMSG r = meterRecord(slot, row);
        page.processMessage(&r);
    }
    // Checks both sides of each meter, the unused right side of a mono meter included. The
    // comparison is exact, so a side that is only close to its floor counts as moved.
    bool allAtFloor() const
    {
        for (int i = 0; i < meterio::numMeters; ++i)
            for (int side = 0; side < 2; ++side)
                if (page.getMeter(i)->getShownValue(side) != page.getMeter(i)->getFloor())
                    return false;
        return true;
    }
};

TEST(MeterIoLayout, MetersSitAndReadTheirSlotsAsTheTableSays)
{
    struct Case
    {
        int meter; // 1-64, 65 Mon/Solo, 66 Main
        juce::Rectangle<int> bounds;
        // A right of -1 marks a mono meter. Left and right are 0-based indexes into the slot's
        // row, while meter numbers start at 1.
        int slot, left, right;
        bool scale;
    };
    // The samples sit mostly at the ends of each block of meters, where an offset error would
    // show. Meter 16 reads value 15 alone, meter 17 reads 16 and 17 as a pair, and so meter 18
    // continues at 18 instead of 17.
    const Case cases[] = {
        {1, {8, 30, 36, 100}, 2, 0, -1, true},       {2, {44, 30, 24, 100}, 2, 1, -1, false},
        {16, {380, 30, 24, 100}, 2, 15, -1, false},  {17, {408, 30, 25, 100}, 2, 16, 17, false},
        {18, {8, 185, 36, 100}, 2, 18, -1, true},    {19, {44, 185, 24, 100}, 2, 19, -1, false},
        {33, {380, 185, 24, 100}, 2, 33, -1, false}, {34, {408, 185, 25, 100}, 2, 34, 35, false},
        {35, {560, 30, 25, 100}, 1, 18, 19, false},  {38, {644, 30, 25, 100}, 1, 24, 25, false},
        {39, {690, 30, 24, 100}, 1, 26, -1, false},  {44, {810, 30, 24, 100}, 1, 31, -1, false},
        {45, {450, 30, 24, 100}, 1, 32, -1, false},  {48, {522, 30, 24, 100}, 1, 35, -1, false},
        {49, {450, 185, 24, 100}, 5, 8, -1, false},  {64, {810, 185, 24, 100}, 5, 23, -1, false},
        {65, {850, 30, 47, 255}, 1, 38, 39, true},   {66, {910, 30, 47, 255}, 1, 36, 37, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.meter);
        const meterio::Entry& e = meterio::layout()[static_cast<size_t>(c.meter - 1)];
        EXPECT_EQ(e.bounds, c.bounds);
        EXPECT_EQ(e.slot, c.slot);
        EXPECT_EQ(e.left, c.left);
        EXPECT_EQ(e.right, c.right);
        EXPECT_EQ(e.scale, c.scale);
        EXPECT_EQ(e.kind, c.meter <= 64 ? gmLevelDark : gmLevel);
    }
    // Every value named lies inside its slot's row, and no two meters show the same value.
    std::set<std::pair<int, int>> used;
    for (const meterio::Entry& e : meterio::layout())
        for (int v : {e.left, e.right})
            if (v >= 0)
            {
                EXPECT_LT(v, meterSlots[e.slot].count);
                // insert().second is false when the slot and value pair is already in the set, so
                // a value shown twice fails here and is named in the message.
                EXPECT_TRUE(used.insert({e.slot, v}).second) << e.slot << "/" << v;
            }
    // The sum is 74: 66 meters with a left value each, plus the right values of the 8 stereo
    // meters. In slot 1 the values 18 to 39 give the 22.
    EXPECT_EQ(used.size(), 36u + 22u + 16u) << "slot 2 whole, slot 1 but its aux pair and meters 0-15, slot 5 8-23";
}

TEST_F(MeterPage, EachMeterShowsItsValuesOfSlots1_2And5)
{
    for (int slot : {1, 2, 5})
    {
        auto row = rampRow(slot);
        feed(slot, row);
    }
    for (int i = 0; i < meterio::numMeters; ++i)
    {
        SCOPED_TRACE(i + 1);
        const meterio::Entry& e = meterio::layout()[static_cast<size_t>(i)];
        const gMeter& m = *page.getMeter(i);
        EXPECT_FLOAT_EQ(m.getShownValue(0), valueOf(e.left));
        // A mono meter must leave its right side at the floor. Meter 17, a stereo one, is expected
        // to show -8.5 dB on the left and -9 dB on the right.
        EXPECT_FLOAT_EQ(m.getShownValue(1), e.right >= 0 ? valueOf(e.right) : m.getFloor());
        EXPECT_EQ(m.getBar(1)->isVisible(), e.right >= 0);
        EXPECT_EQ(m.getBounds(), e.bounds);
    }
}

TEST_F(MeterPage, OtherSlotsOtherRecordsAndTheUnshownValuesMoveNothing)
{
    for (int slot : {0, 3, 4, 6, 7, 8, 9})
    {
        auto row = rampRow(slot);
        feed(slot, row);
    }
    // Slot 5 outside values 8-23, and slot 1's aux return pair (values 16, 17).
    auto five = rampRow(5);
    // The shown values 8 to 23 are pushed down to -90 dB, which has to read as exactly the floor
    // for the final check to hold. The others keep their ramp, so a meter reading one of them
    // would give itself away.
    for (int i = 8; i <= 23; ++i)
        five[static_cast<size_t>(i)] = corvel::test::dB(-90.0f);
    feed(5, five);
    std::vector<int16_t> one(40, corvel::test::dB(-90.0f));
    // These two differ from their neighbours at -90 dB, so a meter wrongly bound to the aux return
    // pair would leave its floor.
    one[16] = one[17] = 0;
    feed(1, one);
    sMSG notAMeter = makeMessageRecord('N', 1, 1, one.data());
    page.processMessage(&notAMeter);
    EXPECT_TRUE(allAtFloor());
}

TEST_F(MeterPage, InitMetersDropsAll66ToTheirFloor)
{
    for (int slot : {1, 2, 5})
    {
        auto row = rampRow(slot);
        feed(slot, row);
    }
    // Proves that the feed moved something; without it the check after initMeters could pass on a
    // page that had never reacted.
    EXPECT_FALSE(allAtFloor());
    page.initMeters();
    EXPECT_TRUE(allAtFloor());
}

TEST_F(MeterPage, ScreenshotWithEveryMeterFed)
{
    // The rows stand in the same order as the slot list of the loop below, because n walks through
    // them in step with it.
    std::vector<int16_t> rows[3] = {rampRow(1), rampRow(2), rampRow(5)};
    int n = 0;
    for (int slot : {1, 2, 5})
        feed(slot, rows[n++]);
    const juce::Image image = corvel::test::paintComponent(page);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_meter_page.png"));
    EXPECT_EQ(argb(image, 1, 1), 0xff3e3e3eu) << "the page's edge";
    EXPECT_EQ(argb(image, 5, 160), 0xff111111u) << "the panel";
    // Meter 1 (-0.5 dB) lit near its top; its label column holds the scale.
    EXPECT_GT(image.getPixelAt(8 + 17 + 6, 30 + 12).getRed(), 150);
    int light = 0;
    // Counts bright pixels in the left 12 columns of meter 1, over its full height of 100, where
    // the scale labels are drawn.
    for (int y = 30; y < 130; ++y)
        for (int x = 8; x < 20; ++x)
            light += image.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
    EXPECT_GT(light, 20);
}

using MainMeter = corvel::test::PageTest;

TEST_F(MainMeter, ShowsSlot1AndIgnoresTheRest)
{
    MainSoloMeter meter;
    // No size is set on this component, so resized is called by hand to place the two meters.
    meter.resized();
    EXPECT_EQ(meter.getMonSoloMeter().getBounds(), juce::Rectangle<int>(14, 20, 47, 200));
    EXPECT_EQ(meter.getMainMeter().getBounds(), juce::Rectangle<int>(68, 20, 47, 200));

    // Slot 2 goes in first, while the meters still rest at their floor; after slot 1 has been fed
    // this check would no longer hold.
    auto other = rampRow(2);
    sMSG r2 = meterRecord(2, other);
    meter.processMessage(&r2);
    EXPECT_FLOAT_EQ(meter.getMainMeter().getShownValue(0), meter.getMainMeter().getFloor());

    auto row = rampRow(1);
    sMSG r1 = meterRecord(1, row);
    meter.processMessage(&r1);
    // Main takes 36 and 37, which is -18.5 and -19 dB; Mon/Solo takes 38 and 39, which is -19.5
    // and -20 dB.
    EXPECT_FLOAT_EQ(meter.getMainMeter().getShownValue(0), valueOf(36));
    EXPECT_FLOAT_EQ(meter.getMainMeter().getShownValue(1), valueOf(37));
    EXPECT_FLOAT_EQ(meter.getMonSoloMeter().getShownValue(0), valueOf(38));
    EXPECT_FLOAT_EQ(meter.getMonSoloMeter().getShownValue(1), valueOf(39));

    const juce::Image image = corvel::test::paintComponent(meter);
    EXPECT_TRUE(corvel::test::saveArtefactPng(image, "pages_main_meter.png"));
    EXPECT_EQ(argb(image, 0, 100), 0xffbdbbbau) << "the frame";
    EXPECT_EQ(argb(image, 5, 100), 0xff111111u);
    // The bar spans y 20 to 220. At -18.5 dB it is lit at y 190 and must still be dark at y 50.
    EXPECT_GT(image.getPixelAt(68 + 15 + 4, 20 + 170).getGreen(), 100) << "Main lit at its foot";
    EXPECT_EQ(argb(image, 68 + 15 + 4, 20 + 30), 0xff111111u) << "and dark above -18 dB";

    meter.initMeters();
    for (gMeter* m : {&meter.getMainMeter(), &meter.getMonSoloMeter()})
        EXPECT_FLOAT_EQ(m->getShownValue(1), m->getFloor());
}
} // namespace
