// The LAN setup page's APPLY against the emulator, on the program's real queue, link and subscription object: of the
// working copy only the network values reach the mixer (the copy's older clock rate and analyser detector stay
// home), followed by one /-action/updnet "LAN".
#include "e2e/sync_harness.h"

#include "model/pfactory_local.h"
#include "utility/lansetup.h"

namespace corvel::test
{
namespace
{
class LanApplyE2E : public SyncRig
{
protected:
    void TearDown() override
    {
        osc_comm = savedComm;
        osc_subs = savedSubs;
        SyncRig::TearDown();
    }

    osc::OscCom* savedComm = osc_comm;
    OscSub* savedSubs = osc_subs;
};

bool isPreferenceOrAction(const std::string& address)
{
    return address.rfind("/-prefs", 0) == 0 || address.rfind("/-action", 0) == 0;
}
} // namespace

TEST_F(LanApplyE2E, ApplySendsOnlyTheNetworkValuesAndThenTakesThemOver)
{
    startRig();
    connectAndSync();
    osc_comm = link.get();
    osc_subs = subs.get();

    Cprefs* copy = local->setup->prefs;
    copy->copy(root->prefs);
    copy->setLocal_lanip();
    copy->setLocal_isip();
    ASSERT_EQ(copy->lanMode->getInt(), 0) << "the emulator's LAN is STATIC";
    const std::string clockBefore = emulator.command("get /-prefs/clockrate").value_or("");
    const std::string detBefore = emulator.command("get /-prefs/rta/det").value_or("");
    // The copy's other settings are older than the mixer's: a whole copy would send them back.
    copy->clockrate->setInt(1 - root->prefs->clockrate->getInt());
    copy->rta->det->setInt(1 - root->prefs->rta->det->getInt());
    // The new gateway, as typed into the page.
    local->setup->network->lanip[2]->setString("127.0.0.1");
    drainQueue();
    const size_t before = received().size();

    LanSetup page(0);
    page.setSize(596, 380);
    page.apply();
    drainQueue();
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            for (const LoggedIn& in : received())
                if (in.address == "/-action/updnet")
                    return true;
            return false;
        }))
        << "the take-over never reached the mixer";

    const std::vector<LoggedIn> all = received();
    std::vector<std::string> sent;
    for (size_t k = before; k < all.size(); ++k)
        if (isPreferenceOrAction(all[k].address))
            sent.push_back(all[k].address + " " + all[k].firstArg);
    const std::vector<std::string> expected = {"/-prefs/lan/gateway/0 127", "/-prefs/lan/gateway/3 1",
                                               "/-action/updnet 1"};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(emulator.command("get /-prefs/clockrate").value_or(""), clockBefore);
    EXPECT_EQ(emulator.command("get /-prefs/rta/det").value_or(""), detBefore);
    const auto stored = emulator.command("get /-prefs/lan/gateway/0");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("127"), std::string::npos) << *stored;
    EXPECT_TRUE(dialogs.asked.empty());
}
} // namespace corvel::test
