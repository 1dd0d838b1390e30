// End-to-end tests of the synchronisation against the emulator in the loopback-only sandbox: a mixer-to-PC pass
// leaves the editor's tree equal to the emulator's store, a PC-to-mixer pass leaves the store equal to the tree (and
// the background cycle does not overwrite the editor's values meanwhile), the requests of a pass by model, and Cancel
// during a PC-to-mixer pass.
#include "e2e/sync_harness.h"

#include <algorithm>
#include <set>

namespace corvel::test
{
namespace
{
std::vector<Cparam*> coveredByStatus(int model)
{
    std::vector<Cparam*> out;
    for (int i = 0; i < syncpaths::statusCount(model); ++i)
        for (Cparam* p : coveredBy(syncpaths::status(i)))
            out.push_back(p);
    return out;
}

class SyncEmulator : public SyncRig
{
protected:
    // The address-only requests the emulator received after the status check, the immediate resend of each folded
    // in, without the periodic messages of the subscription thread.
    std::vector<std::string> requestsAfterStatus() const
    {
        std::vector<std::string> out;
        bool afterStatus = false;
        for (const auto& e : received())
        {
            if (e.address == "/status")
            {
                afterStatus = true;
                continue;
            }
            if (!afterStatus || !e.tags.empty() || e.address == "/xremotenfb" || e.address == "/xinfo" ||
                e.address == "/unsubscribe")
                continue;
            if (out.empty() || out.back() != e.address)
                out.push_back(e.address);
        }
        return out;
    }

    void expectRequestList(int model, int recorderEntries)
    {
        connectAndSync();
        std::vector<std::string> expected;
        for (int i = 0; i < syncpaths::statusCount(model); ++i)
            expected.push_back(syncpaths::status(i));
        for (int l = 0; l < recorderEntries; ++l)
            expected.push_back(syncpaths::recorder(l));
        EXPECT_EQ(requestsAfterStatus(), expected);
        EXPECT_EQ(progress.last().unanswered, 0);

        // Then the clock and the first meters.
        const auto in = received();
        const auto at = [&](const std::string& address, const std::string& arg)
        {
            for (size_t k = 0; k < in.size(); ++k)
                if (in[k].address == address && (arg.empty() || in[k].firstArg == arg))
                    return static_cast<long>(k);
            return -1L;
        };
        const long clock = at("/-action/setclock", "");
        ASSERT_GE(clock, 0) << "no clock";
        EXPECT_EQ(in[static_cast<size_t>(clock)].firstArg.size(), 14u);
        EXPECT_LT(clock, at("/batchsubscribe", "meters/1"));
        EXPECT_LT(clock, at("/batchsubscribe", "meters/6"));
    }
};
} // namespace

TEST_F(SyncEmulator, MixerToPcLeavesTheTreeEqualToTheMixer)
{
    startRig();
    std::vector<Cparam*> covered = coveredByStatus(1);
    const auto nodes = coveredByNodes();
    covered.insert(covered.end(), nodes.begin(), nodes.end());
    ASSERT_GT(covered.size(), 3000u);
    scramble(covered);
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(0);

    connectAndSync();
    const sSyncResult r = progress.last();
    EXPECT_EQ(r.unanswered, 0);
    EXPECT_EQ(r.transferred, syncpaths::numNodes);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(countDifferences(covered, dump()), 0);
}

TEST_F(SyncEmulator, PcToMixerLeavesTheMixerEqualToTheTreeAndNothingOverwritesIt)
{
    startRig();
    const auto covered = coveredByNodes();
    // Every value but the effect types, which are the emulator's: it keeps the slot types of its fixture's
    // algorithms, so it cannot follow a change of algorithm.
    const auto store = dump();
    for (Cfxunit* u : root->fx)
        u->type->setInt(static_cast<int>(store.at(u->type->getPath()).number));
    std::vector<Cparam*> changed;
    for (Cparam* p : covered)
        if (std::none_of(std::begin(root->fx), std::end(root->fx), [&](const Cfxunit* u) { return u->type == p; }))
            changed.push_back(p);
    scramble(changed);
    const auto before = snapshot(covered);
    local->setup->network->sync->setInt(1); // the background cycle would run, were it not held back
    root->localprefs->syncdir->setInt(1);

    connectAndSync();
    const sSyncResult r = progress.last();
    EXPECT_EQ(r.unanswered, 0);
    EXPECT_EQ(r.transferred, syncpaths::numNodes);
    EXPECT_EQ(snapshot(covered), before) << "the editor's values were overwritten during the transfer";
    EXPECT_EQ(countDifferences(covered, dump()), 0);

    // No address-only request for a node of the list while the nodes went out.
    const auto in = received();
    long first = -1, last = -1;
    for (size_t k = 0; k < in.size(); ++k)
        if (!in[k].tags.empty() && isNodePath(in[k].address))
        {
            first = first < 0 ? static_cast<long>(k) : first;
            last = static_cast<long>(k);
        }
    ASSERT_GE(first, 0);
    std::vector<std::string> background;
    for (long k = first; k <= last; ++k)
        if (in[static_cast<size_t>(k)].tags.empty() && isNodePath(in[static_cast<size_t>(k)].address))
            background.push_back(in[static_cast<size_t>(k)].address);
    EXPECT_TRUE(background.empty()) << background.size() << " background requests, the first for "
                                    << (background.empty() ? "" : background[0]);
}

TEST_F(SyncEmulator, RequestsOfAModelWithoutRecorder)
{
    startRig({"-m", "KD40"});
    expectRequestList(1, 0);
}

TEST_F(SyncEmulator, RequestsOfAModelWithRecorder)
{
    startRig({"-m", "PV20"});
    expectRequestList(3, 3); // the fixture's recorder lists three entries
}

TEST_F(SyncEmulator, CancelDuringPcToMixerSendsNoFurtherParameters)
{
    startRig();
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    root->localprefs->ipaddr->setString(emulator.address().c_str());
    local->autoconnsync->setInt(1);
    link->findDevice(emulator.address().c_str());
    link->send_text("/xinfo");
    ASSERT_TRUE(pumpUntil([&] { return sync->getParamCount() >= 100; }));
    progress.sync->cancel(); // the progress window's Cancel, on the GUI thread
    ASSERT_TRUE(pumpUntil([&] { return progress.ended() == 1 && !sync->isPassRunning(); }));
    drainQueue();
    const sSyncResult r = progress.last();
    EXPECT_TRUE(r.cancelled);
    ASSERT_LT(r.transferred, syncpaths::numNodes);

    // The nodes that reached the mixer are the first ones of the list, each once apart from its immediate resend,
    // and as many as the pass counted; the clock and the meters follow.
    // The emulator logs what it received on its own thread: wait until the meter subscription that ends the pass
    // is there.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            for (const auto& e : received())
                if (e.address == "/batchsubscribe" && e.firstArg == "meters/6")
                    return true;
            return false;
        }));
    std::vector<std::string> sets;
    long lastSet = -1, clock = -1, meters = -1;
    const auto in = received();
    for (size_t k = 0; k < in.size(); ++k)
    {
        if (!in[k].tags.empty() && isNodePath(in[k].address))
        {
            if (sets.empty() || sets.back() != in[k].address)
                sets.push_back(in[k].address);
            lastSet = static_cast<long>(k);
        }
        if (in[k].address == "/-action/setclock")
            clock = static_cast<long>(k);
        if (in[k].address == "/batchsubscribe" && in[k].firstArg == "meters/6")
            meters = static_cast<long>(k);
    }
    ASSERT_EQ(static_cast<int>(sets.size()), r.transferred);
    for (size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(sets[i], syncpaths::node(static_cast<int>(i)));
    EXPECT_GT(clock, lastSet);
    EXPECT_GT(meters, lastSet);
}
} // namespace corvel::test
