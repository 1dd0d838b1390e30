// The A/B mirror through a record pump: the partner indices, the copy both ways, bursts in which the user moves a
// parameter again while the mirror's copy is still on its way (both halves end at the user's last value), and a
// placeholder, which is never copied.
#include "effects_fixture.h"

#include "effects/abmirror.h"

#include <cstdlib>

namespace corvel::test
{
TEST(FxAbMirror, PartnerIsTheSameIndexInTheOtherHalf)
{
    struct Case
    {
        int index, count, partner;
    };
    const Case cases[] = {
        {3, 12, 9},   {9, 12, 3},   {0, 12, 6},   {11, 12, 5},
        {0, 64, 32},  {63, 64, 31}, {12, 12, -1}, // beyond the algorithm's parameters
        {-1, 12, -1}, {0, 1, -1},                 // its own partner
        {0, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FxAbMirror::partnerOf(c.index, c.count), c.partner) << c.index << " of " << c.count;
}

class AbMirrorTest : public EffectsTest
{
protected:
    AbMirrorTest()
    {
        for (int a = 0; a < Cfxdsp::numAlgorithms && alg < 0; ++a)
            if (fxdsp.numParams(a) == 12 && positions(a, 3) > 40 && positions(a, 9) > 40)
                alg = a;
        setAlgorithm(1, alg);
        root->fx[1]->setAbLink(true);
    }
    static int positions(int a, int k)
    {
        const sFxparcfg* row = fxdsp.getParam(a, k);
        return row->texts != nullptr ? 0 : std::abs(row->steps);
    }
    Cparam& par(int k) { return *root->fx[1]->par[k]; }
    // Runs `act` once, after the page has handled the first record of `trigger`.
    std::function<void(const sMSG&)> onceAfter(Cparam& trigger, std::function<void()> act)
    {
        auto done = std::make_shared<bool>(false);
        return [&trigger, act, done](const sMSG& r)
        {
            if (!*done && r.ptr == &trigger)
            {
                *done = true;
                act();
            }
        };
    }
    int alg = -1;
};

TEST_F(AbMirrorTest, ChangesOfEitherHalfReachTheOther)
{
    ASSERT_GE(alg, 0);
    par(3).setInt(17);
    pump();
    EXPECT_EQ(par(9).getInt(), 17);
    par(9).setInt(23);
    pump();
    EXPECT_EQ(par(3).getInt(), 23);

    root->fx[1]->setAbLink(false);
    par(3).setInt(5);
    pump();
    EXPECT_EQ(par(9).getInt(), 23) << "unlinked halves stay apart";
}

TEST_F(AbMirrorTest, BurstEndsWithBothHalvesAtTheLastValue)
{
    ASSERT_GE(alg, 0);
    // The user moves parameter 3 again after the page copied the first move, before the copy's echo came back.
    par(3).setInt(10);
    pump(onceAfter(par(3), [this] { par(3).setInt(20); }));
    EXPECT_EQ(par(3).getInt(), 20) << "the echo of the first copy did not undo the newer value";
    EXPECT_EQ(par(9).getInt(), 20);

    // A longer drag: a new value after every record.
    int next = 21;
    pump();
    par(3).setInt(next);
    pump(
        [&](const sMSG&)
        {
            if (next < 30)
                par(3).setInt(++next);
        });
    EXPECT_EQ(par(3).getInt(), 30);
    EXPECT_EQ(par(9).getInt(), 30);

    // The partner moved by the user while the copy's echo is on its way is the newer value and is mirrored back.
    par(3).setInt(12);
    pump(onceAfter(par(3), [this] { par(9).setInt(33); }));
    EXPECT_EQ(par(9).getInt(), 33);
    EXPECT_EQ(par(3).getInt(), 33);
}

TEST_F(AbMirrorTest, APlaceholderIsNeverCopied)
{
    ASSERT_GE(alg, 0);
    par(9).setInt(17);
    pump();
    // Parameter 3 back at its placeholder, as a type change made online leaves it until the mixer's value arrives,
    // while the link is still set (the type change clears it a moment later) and a record of it reaches the page.
    fxdsp.defineParam(alg, 3, &par(3));
    ASSERT_FALSE(par(3).isValid());
    sMSG record = makeMessageRecord('N', ntFxparams, 1, &par(3));
    page->processMessage(&record);
    EXPECT_EQ(par(9).getInt(), 17);
    EXPECT_TRUE(sink.take().empty()) << "the placeholder was copied";
}
} // namespace corvel::test
