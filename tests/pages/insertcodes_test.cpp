// Insert codes and the insert assignment: which strips hold a position (the main LR holding both sides of its slot),
// the overwrite question covering every holder at once, Cancel writing nothing, the side-chain question, the main LR
// choosing a slot, and a box dismissed or missing counting as Cancel.
#include "pages/insertcodes.h"

#include "model/pfactory_fx.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pages_fixture.h"

namespace
{
Cparam* sel(int strip)
{
    return root->ch[strip]->insert->sel;
}
Cparam* fxMode(int slot)
{
    return root->fx[slot]->insert;
}

TEST(InsertCodes, CodesNameSlotsAndSides)
{
    struct Case
    {
        int code, slot, side;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 1, 0}, Case{6, 2, 1}, Case{8, 3, 1}})
    {
        EXPECT_EQ(inserts::slotOfCode(c.code), c.slot) << c.code;
        EXPECT_EQ(inserts::sideOfCode(c.code), c.side) << c.code;
        EXPECT_EQ(inserts::codeOf(c.slot, c.side), c.code);
    }
    EXPECT_EQ(inserts::slotOfCode(0), -1);
    EXPECT_STREQ(fxins[4], "FX2 B");
    EXPECT_STREQ(fxins_bus[3], "FX3");
}

class InsertAssignment : public corvel::test::PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (int slot = 0; slot < 4; ++slot)
            fxMode(slot)->setInt(1);
    }
    // The titles of the questions asked so far.
    juce::StringArray titles() const
    {
        juce::StringArray t;
        for (const auto& a : dialogs.asked)
            t.add(a.title);
        return t;
    }
};

TEST_F(InsertAssignment, HoldersOfAPosition)
{
    sel(23)->setInt(4); // bus 3: FX2 B
    sel(5)->setInt(4);  // channel 6: FX2 B
    sel(7)->setInt(3);  // channel 8: FX2 A, the other side
    EXPECT_EQ(inserts::holdersFor(0, 4), (std::vector<int>{5, 23}));
    EXPECT_EQ(inserts::holdersFor(5, 4), (std::vector<int>{23})) << "the choosing strip is no holder";
    sel(31)->setInt(2); // main LR: FX2, both sides
    EXPECT_EQ(inserts::holdersFor(0, 3), (std::vector<int>{7, 31}));
    // The main LR choosing FX2 meets the holders of either side.
    EXPECT_EQ(inserts::holdersFor(31, 2), (std::vector<int>{7, 5, 23}));
    EXPECT_TRUE(inserts::holdersFor(31, 1).empty());
}

TEST_F(InsertAssignment, OverwriteClearsEveryHolderAfterOneQuestion)
{
    sel(23)->setInt(4);
    sel(5)->setInt(4);
    answerWith(0);
    EXPECT_TRUE(inserts::assignInsert(0, 4, &dialogs));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const auto& q = dialogs.asked[0];
    EXPECT_EQ(q.icon, osc::Ticon::question);
    EXPECT_EQ(q.title, "Insert position already in use!");
    EXPECT_EQ(q.message, "Do you want to overwrite?");
    EXPECT_EQ(q.buttons, (juce::StringArray{"Overwrite", "Cancel"}));
    EXPECT_EQ(sel(0)->getInt(), 4);
    EXPECT_EQ(sel(5)->getInt(), 0);
    EXPECT_EQ(sel(23)->getInt(), 0);
}

TEST_F(InsertAssignment, CancelDismissOrNoDialogsWriteNothing)
{
    for (int answer : {1, -1})
    {
        sel(23)->setInt(4);
        answerWith(answer);
        EXPECT_FALSE(inserts::assignInsert(0, 4, &dialogs)) << answer;
        EXPECT_EQ(sel(0)->getInt(), 0);
        EXPECT_EQ(sel(23)->getInt(), 4);
    }
    EXPECT_FALSE(inserts::assignInsert(0, 4, nullptr));
    EXPECT_EQ(sel(23)->getInt(), 4);
}

TEST_F(InsertAssignment, TheMainLrAsHolderAndAsChooser)
{
    sel(31)->setInt(1); // FX1 on the main LR
    answerWith(0);
    EXPECT_TRUE(inserts::assignInsert(3, 2, &dialogs)) << "FX1 B on channel 4";
    EXPECT_EQ(sel(31)->getInt(), 0);
    EXPECT_EQ(sel(3)->getInt(), 2);

    // The main LR choosing FX3 while channel 5 holds FX3 A: the value written is the slot number.
    sel(4)->setInt(5);
    dialogs.asked.clear();
    EXPECT_TRUE(inserts::assignInsert(31, 3, &dialogs));
    EXPECT_EQ(titles(), juce::StringArray{"Insert position already in use!"});
    EXPECT_EQ(sel(4)->getInt(), 0);
    EXPECT_EQ(sel(31)->getInt(), 3);
}

TEST_F(InsertAssignment, ASideChainEffectAsksToSwitchToInsertMode)
{
    fxMode(1)->setInt(0);
    answerWith(1);
    EXPECT_TRUE(inserts::assignInsert(2, 3, &dialogs)) << "Cancel keeps the assignment";
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Side-chain Effect!");
    EXPECT_EQ(dialogs.asked[0].message, "Switch to Insert mode?");
    EXPECT_EQ(dialogs.asked[0].buttons, (juce::StringArray{"Insert on", "Cancel"}));
    EXPECT_EQ(sel(2)->getInt(), 3);
    EXPECT_EQ(fxMode(1)->getInt(), 0);

    answerWith(0);
    EXPECT_TRUE(inserts::assignInsert(21, 4, &dialogs)) << "bus 1 takes FX2 B";
    EXPECT_EQ(fxMode(1)->getInt(), 1);
    EXPECT_EQ(sel(21)->getInt(), 4);

    // Overwrite, then the side-chain question, in that order.
    fxMode(1)->setInt(0);
    dialogs.asked.clear();
    EXPECT_TRUE(inserts::assignInsert(9, 4, &dialogs));
    EXPECT_EQ(titles(), (juce::StringArray{"Insert position already in use!", "Side-chain Effect!"}));
    EXPECT_EQ(sel(21)->getInt(), 0);
}

TEST_F(InsertAssignment, OffIsWrittenAtOnceAndBadChoicesAreRefused)
{
    sel(6)->setInt(3);
    sel(7)->setInt(3);
    EXPECT_TRUE(inserts::assignInsert(6, 0, &dialogs));
    EXPECT_EQ(sel(6)->getInt(), 0);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_FALSE(inserts::assignInsert(16, 1, &dialogs)) << "the aux return has no insert";
    EXPECT_FALSE(inserts::assignInsert(31, 5, &dialogs)) << "the main LR has four positions";
    EXPECT_FALSE(inserts::assignInsert(6, -1, &dialogs));
    EXPECT_EQ(sel(7)->getInt(), 3);
}
} // namespace
