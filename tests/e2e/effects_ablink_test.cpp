// The A/B link of a dual effect against the emulator, with the real queue and link: the effects page, handed the
// program's records, mirrors an edit of side A onto side B, and the mixer receives the partner once with the edited
// value; when the user moves side A again while the copy is on its way, both halves end at the last value on the
// mixer too, and an answer of the console to an older value, held back past the next one, changes and sends nothing.
#include "e2e/effects_page_rig.h"

namespace corvel::test
{
namespace
{
constexpr int geq2 = 24;  // "Dual Graphic EQ": 64 parameters, side B from 32
constexpr int edited = 3; // a band of side A
constexpr int partner = 35;

class EffectsAbLink : public EffectsPageRig
{
protected:
    // Connected, with the page fed from here on and effect unit 1 a linked dual graphic EQ.
    Cfxunit& startLinkedDualEq()
    {
        startRig();
        connectAndSync();
        page = std::make_unique<ChannelEffect>(nullptr);
        fed = listener.records.size();
        Cfxunit& unit = *root->fx[0];
        setAlgorithm(geq2);
        unit.setAbLink(true);
        return unit;
    }
};
} // namespace

TEST_F(EffectsAbLink, AnEditOfSideAReachesTheMixerForThePartnerOnceWithTheLastValue)
{
    Cfxunit& unit = startLinkedDualEq();
    ASSERT_FALSE(HasFatalFailure());

    // One edit: the partner is sent once, with the edited value, and nothing comes back onto the edited band.
    unit.par[edited]->setInt(40);
    ASSERT_TRUE(pumpFeeding([&] { return unit.par[partner]->getInt() == 40; }));
    settle();
    ASSERT_TRUE(pumpUntil([&] { return setsOf(partner).size() == 1; })) << "the partner never reached the mixer";
    EXPECT_EQ(setsOf(edited).size(), 1u);
    EXPECT_EQ(setsOf(partner), setsOf(edited));
    EXPECT_FALSE(stored(partner).empty());
    EXPECT_EQ(stored(partner), stored(edited));

    // A second move of the band while the first copy's echo is still queued: both end at the last value.
    unit.par[edited]->setInt(12);
    ASSERT_TRUE(pumpFeeding([&] { return unit.par[partner]->getInt() == 12; }));
    unit.par[edited]->setInt(52);
    ASSERT_TRUE(pumpFeeding([&] { return unit.par[partner]->getInt() == 52; }))
        << "band " << unit.par[edited]->getInt() << ", partner " << unit.par[partner]->getInt() << "; the mixer got "
        << ::testing::PrintToString(setsOf(edited)) << " and " << ::testing::PrintToString(setsOf(partner));
    settle();
    EXPECT_EQ(unit.par[edited]->getInt(), 52);
    ASSERT_TRUE(pumpUntil([&] { return setsOf(partner).size() == 3; }));
    const auto editedSets = setsOf(edited);
    const auto partnerSets = setsOf(partner);
    ASSERT_EQ(editedSets.size(), 3u) << "an echo was sent back onto the edited band";
    EXPECT_EQ(partnerSets, editedSets);
    EXPECT_FALSE(stored(partner).empty());
    EXPECT_EQ(stored(partner), stored(edited));

    page.reset();
}

// The console answers each value it is sent. The answer to the band's first value is held back until the user has
// moved the band again, and the second value's answer is lost: the older answer comes alone after the second value
// went out, and must neither put the band back nor make the mirror send the older value to the partner.
TEST_F(EffectsAbLink, AnAnswerToTheBandsOlderValueHeldPastItsNextOneChangesAndSendsNothing)
{
    Cfxunit& unit = startLinkedDualEq();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(emulator.command("hold /fx/1/par/04"));

    unit.par[edited]->setInt(12);
    ASSERT_TRUE(pumpFeeding([&] { return setsOf(edited).size() == 1 && setsOf(partner).size() == 1; }));
    // The partner's own answer is applied before the band moves again: this test is about the band's answer.
    ASSERT_NO_FATAL_FAILURE(awaitAnswers([&] { feed(); }));
    ASSERT_TRUE(emulator.command("drop /fx/1/par/04 1"));
    unit.par[edited]->setInt(52);
    ASSERT_TRUE(pumpFeeding([&] { return setsOf(edited).size() == 2 && setsOf(partner).size() == 2; }));
    ASSERT_TRUE(emulator.command("release /fx/1/par/04"));
    std::vector<int> bandSeen;
    ASSERT_NO_FATAL_FAILURE(awaitAnswers(
        [&]
        {
            feed();
            if (bandSeen.empty() || bandSeen.back() != unit.par[edited]->getInt())
                bandSeen.push_back(unit.par[edited]->getInt());
        }));
    settle();

    EXPECT_EQ(bandSeen, std::vector<int>{52}) << "the older answer put the band back";
    EXPECT_EQ(unit.par[partner]->getInt(), 52);
    EXPECT_EQ(setsOf(edited).size(), 2u);
    EXPECT_EQ(setsOf(partner), setsOf(edited)) << "the mirror sent the older value again";
    EXPECT_EQ(stored(partner), stored(edited));
    page.reset();
}
} // namespace corvel::test
