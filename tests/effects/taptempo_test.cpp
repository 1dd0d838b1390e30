// Tap tempo on a fake clock: the interval rules (acceptance band, history, the range and its 5000 ms cap, taps
// closer than the minimum), the conversions into ms and Hz targets, the flash of both Tap buttons and its 125 ms
// floor, and the buttons following the algorithm's target.
#include "effects_fixture.h"

#include "effects/fxinfobox.h"

#include <cmath>

namespace corvel::test
{
namespace
{
constexpr int dly = 20;  // Time, 1-3000 ms, index 1
constexpr int crs = 10;  // Speed, 0.05-5 Hz, index 0
constexpr int filt = 41; // Speed, 0.05-20 Hz, index 0
constexpr int hall = 0;  // no target
} // namespace

class TapTest : public EffectsTest
{
protected:
    // Taps slot 0 at each time in turn and hands the records to the page.
    void tapAt(std::initializer_list<uint32_t> times)
    {
        for (uint32_t t : times)
        {
            page->tapButtonPressed(0, t);
            pump();
        }
    }
    xButton& pageTap() { return page->getTapButton(0); }
    xButton& sideTap() { return *page->getInfoBox(0, Cfxinfobox::leftKind).getTapButton(); }
    // Both Tap buttons of the slot show the same; returns whether they are lit.
    bool lit()
    {
        EXPECT_EQ(pageTap().getToggleState(), sideTap().getToggleState());
        EXPECT_EQ(pageTap().isVisible(), sideTap().isVisible());
        return pageTap().getToggleState();
    }
    Cparam& par(int k) { return *root->fx[0]->par[k]; }
};

TEST_F(TapTest, IntervalsWithinTheBandWriteTheirAverageInMilliseconds)
{
    setAlgorithm(0, dly);
    ASSERT_EQ(page->getTap(0).getTarget(), &par(1));
    par(1).setFloat(1000.0f);
    pump();

    tapAt({20000}); // after a long pause: nothing is written
    EXPECT_FLOAT_EQ(par(1).getFloat(), 1000.0f);
    tapAt({20400}); // the second tap writes the interval itself
    EXPECT_FLOAT_EQ(par(1).getFloat(), 400.0f);
    tapAt({20800, 21200});
    EXPECT_FLOAT_EQ(par(1).getFloat(), 400.0f);
    tapAt({21660}); // 115 % of the average: the history is emptied, nothing written
    EXPECT_FLOAT_EQ(par(1).getFloat(), 400.0f);
    tapAt({22160}); // a new history from this interval
    EXPECT_FLOAT_EQ(par(1).getFloat(), 500.0f);
    tapAt({22600, 23040, 23480}); // 440 ms taps move the average of the last four: 470, 450, 440
    EXPECT_FLOAT_EQ(par(1).getFloat(), 440.0f);
}

TEST_F(TapTest, HertzTargetsTakePeriodsUpToTheCapAndConvertInFloatingPoint)
{
    struct Case
    {
        int alg;
        uint32_t interval;
        float hz;
    };
    const Case cases[] = {
        {crs, 500, 2.0f},
        {crs, 400, 2.5f}, // a period below 1 s
        {crs, 1600, 0.625f},
        {filt, 500, 2.0f}, // the mood filter's Speed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alg " << c.alg << ", " << c.interval << " ms");
        setAlgorithm(0, c.alg);
        ASSERT_EQ(page->getTap(0).getTarget(), &par(0));
        tapAt({100000, 100000 + c.interval, 100000 + 2 * c.interval});
        EXPECT_NEAR(par(0).getFloat(), c.hz, c.hz * 0.03f);
    }

    // 0.05 Hz would allow 20 s, but intervals above 5000 ms never count.
    setAlgorithm(0, crs);
    par(0).setFloat(1.0f);
    pump();
    const float before = par(0).getFloat();
    tapAt({200000, 206000, 212000});
    EXPECT_FLOAT_EQ(par(0).getFloat(), before);
    tapAt({217000});
    EXPECT_NEAR(par(0).getFloat(), 0.2f, 0.01f) << "5000 ms is still taken";
}

TEST_F(TapTest, TapsCloserThanTheMinimumAreIgnoredButRestartTheInterval)
{
    setAlgorithm(0, crs); // periods from 200 ms
    tapAt({50000, 50500, 51000});
    const int at500 = par(0).getInt();
    // 150 ms after the last tap: ignored, the history stays; the next interval counts from it.
    tapAt({51150});
    EXPECT_EQ(par(0).getInt(), at500);
    tapAt({51600}); // 450 ms after the ignored tap: within the band of 500; average 487 ms
    EXPECT_NE(par(0).getInt(), at500);
    EXPECT_NEAR(par(0).getFloat(), 1000.0f / 487.0f, 0.07f);
}

TEST_F(TapTest, BothTapButtonsFlashAtTheTargetsPeriodAboveTheFloor)
{
    setAlgorithm(0, dly);
    EXPECT_TRUE(pageTap().isVisible());
    EXPECT_TRUE(sideTap().isVisible());

    par(1).setFloat(100.0f);
    pump();
    EXPECT_EQ(page->getTap(0).getFlashPeriod(), 0u) << "100 ms does not flash";
    for (uint32_t t = 1000; t < 2000; t += 50)
    {
        page->fxTapFlashTimer(t);
        EXPECT_FALSE(lit()) << t;
    }

    par(1).setFloat(125.0f);
    pump();
    EXPECT_EQ(page->getTap(0).getFlashPeriod(), 125u);
    const bool expected[] = {true, true, false, true, true, false};
    uint32_t t = 3000;
    for (bool on : expected)
    {
        page->fxTapFlashTimer(t);
        EXPECT_EQ(lit(), on) << t;
        t += 50;
    }

    // Another algorithm without a target hides both and ends the flash; one with a target shows both again.
    setAlgorithm(0, hall);
    EXPECT_FALSE(pageTap().isVisible());
    EXPECT_FALSE(lit());
    EXPECT_EQ(page->getTap(0).getTarget(), nullptr);
    page->fxTapFlashTimer(t + 500);
    EXPECT_FALSE(lit());
    setAlgorithm(0, crs);
    EXPECT_TRUE(pageTap().isVisible());
    EXPECT_TRUE(sideTap().isVisible());
}

TEST(FxTap, TargetsWhoseRangeEndsBelow500MsNeverTapNorFlash)
{
    Cparam shortDelay("Time", 0, 1.0f, 400.0f, 400, "%.0f", unitMs);
    shortDelay.setFloat(200.0f);
    FxTap tap;
    EXPECT_EQ(tap.setTarget(&shortDelay), TapLight::off);
    EXPECT_FALSE(tap.isEnabled());
    for (uint32_t t : {1000u, 1200u, 1400u, 1600u})
    {
        tap.tap(t);
        EXPECT_EQ(tap.tick(t), TapLight::unchanged);
    }
    EXPECT_FLOAT_EQ(shortDelay.getFloat(), 200.0f);

    float lo = 0;
    float hi = 0;
    Cparam seconds("Decay", 0, 0.1f, 5.0f, 50, "%.1f", unitS);
    ASSERT_TRUE(FxTap::rangeInMs(seconds, lo, hi));
    EXPECT_FLOAT_EQ(lo, 100.0f);
    EXPECT_FLOAT_EQ(hi, 5000.0f);
    Cparam percent("Mix", 0, 0.0f, 100.0f, 101, "%.0f", unitPercent);
    EXPECT_FALSE(FxTap::rangeInMs(percent, lo, hi));
}
} // namespace corvel::test
