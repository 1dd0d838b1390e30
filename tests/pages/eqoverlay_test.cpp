// The analyser overlay's rules: when a page is on screen, which signal /-stat/rta is set to, the display set-up and
// the copy of the band data.
#include "pages/eqcommon.h"

#include "controls/rta_curve.h"
#include "pages/eq_fixture.h"

#include <cstring>

namespace
{
using corvel::test::EqPageTest;
using eqoverlay::sSourceChoice;
using eqoverlay::sSourceInputs;

// The second argument is the value of chntab, and of the values tried here 4 alone puts a page on
// screen. The loop tries both neighbours, 3 and 5, and the -1 that resetLocal writes before a
// test, so a comparison such as "at least 4" would fail here.
TEST(EqOverlayRules, APageIsOnScreenOnlyAsTheCurrentTabOfTheShownEqTab)
{
    EXPECT_TRUE(eqoverlay::onScreen(true, 4));
    EXPECT_FALSE(eqoverlay::onScreen(false, 4)) << "the other equaliser page is in front";
    for (int chntab : {-1, 0, 2, 3, 5, 9})
        EXPECT_FALSE(eqoverlay::onScreen(true, chntab)) << chntab;
}

TEST(EqOverlayRules, SourceRule)
{
    struct Case
    {
        const char* what;
        sSourceInputs in;
        int source, pos;
    };
    // selected strip 7, the user's tap 1, the page's tap 0 unless said otherwise.
    const auto inputs = [](bool shown, bool on, bool follow, int localSource, bool prio, bool solo)
    {
        // All eight fields the rule is tested with are filled here, so no row depends on a default
        // of sSourceInputs. The page's tap is 0 and the user's is 1, which lets the resulting pos
        // show whose choice won.
        sSourceInputs in;
        in.onScreen = shown;
        in.overlayOn = on;
        in.followSelection = follow;
        in.tap = 0;
        in.selectedStrip = 7;
        in.localSource = localSource;
        in.localPos = 1;
        in.soloPriority = prio;
        in.soloOn = solo;
        return in;
    };
    // The rows pin an order of precedence. A page on screen with its overlay on wins, even over a
    // solo; next comes solo priority with a solo on, giving 32; then the user's source. That
    // source counts from 1 while the result counts from 0, so 17 becomes 16 and 33 becomes 32. A
    // local source of 0 or -1 yields the selected strip, 7. A result of -1 means the source is to
    // stay as it is while the tap still changes.
    const Case cases[] = {
        {"on screen, overlay on: the selected strip and the page's tap", inputs(true, true, true, 17, true, true), 7,
         0},
        {"on screen, keeping the source: only the tap", inputs(true, true, false, 17, false, false), -1, 0},
        {"overlay off: the user's source", inputs(true, false, true, 17, false, false), 16, 1},
        {"not on screen: the user's source", inputs(false, true, true, 17, false, false), 16, 1},
        {"the user's last source is the monitor", inputs(false, true, true, 33, false, false), 32, 1},
        {"the user's first source is channel 1", inputs(false, true, true, 1, false, false), 0, 1},
        {"local source 0 follows the selection", inputs(false, true, true, 0, false, false), 7, 1},
        {"local source -1 (none chosen yet) follows the selection", inputs(false, false, true, -1, false, false), 7, 1},
        {"solo priority while a solo is on: the monitor", inputs(false, false, true, 17, true, true), 32, 1},
        {"solo priority without a solo: the user's source", inputs(false, false, true, 17, true, false), 16, 1},
        {"a solo without solo priority: the user's source", inputs(false, false, true, 17, false, true), 16, 1},
        {"solo priority does not move a page on screen", inputs(true, true, true, 17, true, true), 7, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const sSourceChoice out = eqoverlay::chooseSource(c.in);
        EXPECT_EQ(out.source, c.source);
        EXPECT_EQ(out.pos, c.pos);
    }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own while each still
// starts from the reset local values.
class EqOverlay : public EqPageTest
{
};

// The three calls build on each other. The first writes the selected strip, 22, unchanged; the
// second turns the local source 5 into 4; the third must leave that 4 in place and change the tap
// alone, from 1 back to 0. Reordering them changes the expected values.
TEST_F(EqOverlay, ApplyingTheRuleWritesTheMixersAnalyserSourceAndTap)
{
    local->chan->selidx->setInt(22);
    local->rta->source->setInt(5);
    local->rta->pos->setInt(1);
    eqoverlay::applySource(true, true, true, 0);
    EXPECT_EQ(root->stat->rta->source->getInt(), 22);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 0);
    eqoverlay::applySource(false, true, true, 0);
    EXPECT_EQ(root->stat->rta->source->getInt(), 4);
    EXPECT_EQ(root->stat->rta->pos->getInt(), 1);
    eqoverlay::applySource(true, true, false, 0);
    EXPECT_EQ(root->stat->rta->source->getInt(), 4) << "the graphic page keeping the source leaves it";
    EXPECT_EQ(root->stat->rta->pos->getInt(), 0);
}

// Shared by the tests below, so each one fills it before use. The callback takes no arguments,
// which is why the buffer it hands out lives at namespace scope.
short testBuffer[eqoverlay::numBands];
short* testCallback()
{
    return testBuffer;
}

TEST_F(EqOverlay, SetUpClearsTheBandsAndConfiguresTheDisplayOnlyWithTheOverlayOn)
{
    CrtaCurve display(nullptr);
    display.setSize(700, 180);
    // A value other than noData, so that the loop after the first call proves the bands were
    // really cleared, and cleared even though the call returns false for an overlay that is off.
    std::fill(std::begin(testBuffer), std::end(testBuffer), short(-5));
    local->rta->visibility->setInt(8);
    local->rta->gain->setInt(3); // 18 dB
    local->rta->autogain->setInt(0);

    eqoverlay::sDisplaySettings off;
    EXPECT_FALSE(eqoverlay::setUpDisplay(display, testBuffer, &testCallback, off));
    for (short v : testBuffer)
        ASSERT_EQ(v, eqoverlay::noData);
    EXPECT_FLOAT_EQ(display.getOverlay(), 1.0f) << "left as it was";

    eqoverlay::sDisplaySettings on;
    on.overlayOn = true;
    on.spanDb = eqoverlay::geqSpanDb;
    EXPECT_TRUE(eqoverlay::setUpDisplay(display, testBuffer, &testCallback, on));
    EXPECT_FLOAT_EQ(display.getOverlay(), 0.5f);
    EXPECT_FALSE(display.isAutoGain());
    // With the numbers put in, the offset is 30 * 256 = 7680. The scale uses the display's height
    // of 180: 23040 / 44 is 523.6, which integer division cuts to 523, so setUpDisplay has to
    // truncate as well.
    EXPECT_EQ(display.getOffset(), (18 + 12) * 256);
    EXPECT_EQ(display.getScale(), 180 * 128 / 44);
}

TEST_F(EqOverlay, BandDataIsCopiedFromAnUnalignedRowAndOnlyFromSlotFour)
{
    CrtaCurve display(nullptr);
    std::vector<int16_t> row = bandRow(-3.0f);
    // The same values one byte off their alignment.
    std::vector<char> bytes(row.size() * sizeof(int16_t) + 1);
    // The extra byte in the vector leaves room for the shift. Its storage is aligned for int16_t,
    // so one byte further on is an odd address, where reading through a short pointer would be
    // undefined behaviour; the copy has to go byte by byte.
    std::memcpy(bytes.data() + 1, row.data(), row.size() * sizeof(int16_t));
    sMSG record = makeMeterRecord(eqoverlay::rtaSlot, row.data());
    record.ptr = bytes.data() + 1;
    std::fill(std::begin(testBuffer), std::end(testBuffer), eqoverlay::noData);
    ASSERT_TRUE(eqoverlay::takeBands(record, testBuffer, display));
    EXPECT_TRUE(display.newData);
    EXPECT_TRUE(std::equal(row.begin(), row.end(), std::begin(testBuffer)));

    // Wiped again because the first half left valid bands here. Without this, a wrongly accepted
    // slot-0 record would go unnoticed, since it carries the same row.
    std::fill(std::begin(testBuffer), std::end(testBuffer), eqoverlay::noData);
    const sMSG slotZero = makeMeterRecord(0, row.data());
    EXPECT_FALSE(eqoverlay::takeBands(slotZero, testBuffer, display));
    EXPECT_EQ(testBuffer[0], eqoverlay::noData);
}
} // namespace
