// End-to-end tests of the subscriptions and the loss watchdog against the emulator in the loopback-only sandbox:
// every meter slot's blobs reach the listener as meter records at the rate asked for; a silent mixer takes the
// editor offline after the watchdog's 10 s with the lost-connection notice, and auto-connect reconnects when it
// answers again; a mixer lost during the first pass is noticed and the pass ends; after going offline during a pass
// (lost or disconnected) the mixer gets nothing but the offline poll.
#include "e2e/sync_harness.h"

#include <sstream>

namespace corvel::test
{
namespace
{
// "rate" of each subscription in the emulator's "clients" listing, by slot.
std::map<int, int> subscribedRates(const std::string& clients)
{
    std::map<int, int> out;
    std::istringstream lines(clients);
    std::string word, line;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::vector<std::string> w;
        while (words >> word)
            w.push_back(word);
        if (w.size() >= 7 && w[0] == "subscription" && w[3] == "slot" && w[5] == "rate")
            out[std::stoi(w[4])] = std::stoi(w[6]);
    }
    return out;
}

class SyncMeters : public SyncRig
{
protected:
    // Connects as the "-i" option does with a mixer-to-PC pass, and returns once 50 nodes have been handled; no
    // automatic reconnection afterwards. The answers for the third channel (from node 65 on) come 3 s late, so the
    // pass is still running whatever the test does next, however fast the rest of it goes.
    void connectAndSyncFiftyNodes()
    {
        ASSERT_TRUE(emulator.command("delay /ch/03/* 3000"));
        local->setup->network->sync->setInt(1);
        root->localprefs->syncdir->setInt(0);
        root->localprefs->ipaddr->setString(emulator.address().c_str());
        local->autoconnsync->setInt(1);
        link->findDevice(emulator.address().c_str());
        link->send_text("/xinfo");
        ASSERT_TRUE(pumpUntil([&] { return sync->getParamCount() >= 50; }));
        local->autoconnsync->setInt(0);
    }

    // What the emulator received after the last bare "/unsubscribe" (the one of going offline), by address; false
    // when there was none.
    bool receivedAfterGoingOffline(std::vector<std::string>& after) const
    {
        const auto in = received();
        auto bare = in.rend();
        for (auto e = in.rbegin(); e != in.rend() && bare == in.rend(); ++e)
            if (e->address == "/unsubscribe" && e->firstArg.empty())
                bare = e;
        if (bare == in.rend())
            return false;
        after.clear();
        for (auto e = bare.base(); e != in.end(); ++e)
            after.push_back(e->address);
        return true;
    }

    // Waits for the first offline poll after going offline, then expects nothing else was sent and no slot is
    // left marked active.
    void expectOnlyThePollAfterGoingOffline()
    {
        std::vector<std::string> after;
        ASSERT_TRUE(pumpUntil([&] { return receivedAfterGoingOffline(after) && !after.empty(); }, 10000))
            << "no poll after going offline";
        for (const std::string& address : after)
            EXPECT_EQ(address, "/xinfo");
        for (int slot = 0; slot < numMeterSlots; ++slot)
            EXPECT_EQ(subs->slotState(slot), 0) << "slot " << slot;
    }
};
} // namespace

TEST_F(SyncMeters, EverySlotsBlobsReachTheListenerAtTheRequestedRate)
{
    startRig();
    connectAndSync();
    root->localprefs->updrate[1]->setInt(1); // "RTA 50%": slot 4 at half the rate
    for (int slot = 0; slot < numMeterSlots; ++slot)
        subs->meterrequest(slot);
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            for (int slot = 0; slot < numMeterSlots; ++slot)
                if (listener.meterRecords[slot] < 5)
                    return false;
            return true;
        }))
        << "a slot's meter records did not arrive";

    const auto clients = emulator.command("clients");
    ASSERT_TRUE(clients);
    const auto rates = subscribedRates(*clients);
    for (int slot = 0; slot < numMeterSlots; ++slot)
    {
        EXPECT_EQ(rates.count(slot) ? rates.at(slot) : -1, slot == 4 ? 2 : 1) << "slot " << slot;
    }

    // Over the same stretch, the half-rate slot gets about half as many records as a full-rate one.
    listener.meterRecords.clear();
    ASSERT_TRUE(pumpUntil([&] { return listener.meterRecords[0] >= 40; }));
    EXPECT_GT(listener.meterRecords[4], 10);
    EXPECT_LT(listener.meterRecords[4], 30);
    EXPECT_GT(listener.meterRecords[9], 30);

    EXPECT_TRUE(listener.inconsistentRows.empty()) << "a row did not hold one whole blob";
    int misplaced = 0;
    for (const sMSG& r : listener.records)
        misplaced += isMeterRecord(r) && r.ptr != subs->meterRow(r.id) ? 1 : 0;
    EXPECT_EQ(misplaced, 0) << "meter records point at their slot's row";
}

TEST_F(SyncMeters, SilentMixerGoesOfflineAfterTenSecondsAndAutoConnectReconnects)
{
    startRig();
    root->localprefs->autoconnect->setInt(1);
    connectAndSync();
    ASSERT_TRUE(emulator.command("silent 11"));
    ASSERT_TRUE(pumpUntil([&] { return !link->online.load(); }, 20000)) << "the loss was not noticed";
    ASSERT_TRUE(pumpUntil([&] { return !dialogs.asked.empty(); }));
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
    EXPECT_EQ(dialogs.asked[0].title, "    Lost connection!");
    EXPECT_EQ(dialogs.asked[0].message, "Auto reconnect is active.");

    // The new search finds the mixer when it answers again, and connects to it.
    ASSERT_TRUE(pumpUntil([&] { return link->online.load(); }, 20000)) << "no reconnection";
    ASSERT_TRUE(pumpUntil([&] { return progress.ended() >= 2; }, 20000));
    EXPECT_EQ(local->setup->network->status->getInt(), 2);
}

TEST_F(SyncMeters, AMixerLostDuringTheFirstPassIsNoticedAndThePassEnds)
{
    startRig({}, 2000); // a shorter watchdog keeps the test quick
    dialogs.answer = [](const linktest::sAsked& a) { return a.title == "       Lost connection!" ? 1 : -1; };
    ASSERT_NO_FATAL_FAILURE(connectAndSyncFiftyNodes());
    ASSERT_TRUE(emulator.command("silent 30"));

    ASSERT_TRUE(pumpUntil([&] { return !link->online.load(); })) << "the loss was not noticed";
    ASSERT_TRUE(pumpUntil([&] { return progress.ended() == 1 && !sync->isPassRunning(); }));
    EXPECT_TRUE(progress.last().cancelled);
    EXPECT_LT(progress.last().transferred, syncpaths::numNodes);
    ASSERT_TRUE(pumpUntil([&] { return local->setup->network->status->getInt() == 0; }));
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].message, "         Try to reconnect?");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray("Try reconnect", "Cancel"));
    expectOnlyThePollAfterGoingOffline();
}

TEST_F(SyncMeters, DisconnectingDuringAPassSendsNothingButThePoll)
{
    startRig();
    ASSERT_NO_FATAL_FAILURE(connectAndSyncFiftyNodes());

    link->gooffline();
    ASSERT_TRUE(pumpUntil([&] { return progress.ended() == 1 && !sync->isPassRunning(); }));
    EXPECT_TRUE(progress.last().cancelled);
    EXPECT_EQ(local->setup->network->status->getInt(), 1);
    expectOnlyThePollAfterGoingOffline();
}
} // namespace corvel::test
