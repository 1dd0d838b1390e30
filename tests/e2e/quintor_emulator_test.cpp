// The multiband compressor panel against the emulator, with the real queue and link: opening the panel on a unit
// whose mixer solos a band and shows the spectrum balance, and opening it again right after an online type change
// (zeros until the mixer's values arrive, with the slot's local switches left lit), sends the mixer no solo and no
// meter mode; only the user's click on the band selector moves the solo on the mixer.
#include "e2e/effects_page_rig.h"

#include "controls/controls_fixture.h"
#include "effects/fxquintor.h"
#include "model/pfactory_local.h"

namespace corvel::test
{
namespace
{
constexpr int stereo = 59; // "Stereo Quintor": 29 parameters
constexpr int dual = 60;   // "Dual Quintor": side B from 29

class QuintorOnTheMixer : public EffectsPageRig
{
protected:
    void push(int index, int position)
    {
        char command[48];
        std::snprintf(command, sizeof command, "push /fx/1/par/%02d ,i %d", index + 1, position);
        ASSERT_TRUE(emulator.command(command));
    }
    Cfxquintor* panel() const { return dynamic_cast<Cfxquintor*>(page->getPanel(0)); }
};
} // namespace

TEST_F(QuintorOnTheMixer, OpeningThePanelSendsNeitherSoloNorMeterModeAndAClickSendsTheSolo)
{
    startRig();
    connectAndSync();
    page = std::make_unique<ChannelEffect>(nullptr);
    page->setSize(989, 306);
    fed = listener.records.size();
    Cfxnode& slot = *local->effects[0];
    setAlgorithm(stereo);
    Cfxunit& unit = *root->fx[0];

    // The mixer solos band 2 and shows the spectrum balance; the slot's selection is stale at band 5.
    slot.fxquintorsel->setInt(4);
    slot.fxbtn[0]->setInt(0);
    push(1, 2);
    push(28, 2);
    ASSERT_TRUE(pumpFeeding([&] { return unit.par[1]->getInt() == 2 && unit.par[28]->getInt() == 2; }));
    settle();
    page->showEffectWindow(0, true);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(slot.fxquintorsel->getInt(), 1) << "the selection follows the soloed band";
    EXPECT_EQ(slot.fxbtn[2]->getInt(), 1);
    EXPECT_EQ(slot.fxbtn[0]->getInt(), 1);
    EXPECT_EQ(panel()->getMode(), Cfxquintor::spectrumBalance);

    // An online type change with the window open: zeros until the mixer answers, the local switches still lit.
    setAlgorithm(dual);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(slot.fxbtn[2]->getInt(), 0);
    EXPECT_EQ(slot.fxbtn[0]->getInt(), 0);
    push(1, 4);
    push(28, 1);
    ASSERT_TRUE(pumpFeeding([&] { return unit.par[1]->getInt() == 4 && unit.par[28]->getInt() == 1; }));
    settle();
    EXPECT_EQ(slot.fxquintorsel->getInt(), 3);
    EXPECT_EQ(slot.fxbtn[2]->getInt(), 1);
    EXPECT_EQ(slot.fxbtn[1]->getInt(), 1);

    drainQueue();
    for (int index : {1, 28, 29 + 1, 29 + 28})
        EXPECT_TRUE(setsOf(index).empty()) << "parameter " << index << " was sent back";

    // The user picks the top band while band 4 is soloed: the mixer gets "Bd5" once.
    click(*panel()->getWidget(Cfxquintor::firstBandSelect));
    settle();
    ASSERT_TRUE(pumpUntil([&] { return setsOf(1).size() == 1; })) << "the user's solo never reached the mixer";
    EXPECT_EQ(unit.par[1]->getInt(), 5);
    EXPECT_EQ(juce::String(stored(1)).trim(), ",i 5") << "\"Bd5\", the last of six texts";
    EXPECT_TRUE(setsOf(28).empty());

    page->showEffectWindow(0, false);
    settle();
    page.reset();
}
} // namespace corvel::test
