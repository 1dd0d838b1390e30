// End-to-end tests against the emulator of what the link must keep, each with its timing forced: a PC-to-mixer pass
// with subscription ticks while its window comes up (going online and the Synchronize button) leaves the console equal
// to the show; a cancelled PC-to-mixer pass keeps the editor's unsent values through the background cycle's time and
// says so; a burst of every parameter from the console arrives whole, and one the socket cannot hold is read again
// (sync on) or reported (sync off); a node whose every echo is dropped is reported as unconfirmed; and a background
// answer held back past a user's change does not undo that change.
#include "e2e/sync_harness.h"

#include "app/Dialogs.h"
#include "model/pfactory_console.h"
#include "utility/connectpage.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace corvel::test
{
namespace
{
// The console's parameter set without the effect units (a burst changes no effect type: the emulator would not retype
// the unit's slots as the editor does).
const char* const burstPrefixes = "/config /dca /ch /rtn /bus /fxsend /lr /routing /headamp";

std::vector<Cparam*> coveredWithoutEffects()
{
    std::vector<Cparam*> out;
    for (Cparam* p : coveredByNodes())
        if (std::string(p->getPath()).rfind("/fx/", 0) != 0)
            out.push_back(p);
    return out;
}

// Records each pass and runs `whileShowing` as the window comes up, before the pass's thread starts.
class ForcingProgress : public RecordingProgress
{
public:
    void passStarted(OscSync& s) override
    {
        RecordingProgress::passStarted(s);
        if (whileShowing)
            whileShowing();
    }
    std::function<void()> whileShowing;
};

class LinkKeepsValues : public SyncRig
{
protected:
    void start(const std::vector<std::string>& options = {})
    {
        ASSERT_NO_FATAL_FAILURE(startRig(options));
        sync->setProgressWindow(&forcing);
    }

    // Goes online as an accepted status answer does, and waits for the pass to end and all it sent to arrive. The
    // changes made offline are handled first (offline, none is sent).
    void goOnline()
    {
        drainQueue();
        Csetnetwork* net = local->setup->network;
        net->ipaddr->setString(emulator.address().c_str());
        net->xmodel->setString("KD40");
        const int before = forcing.ended();
        link->goonline();
        ASSERT_TRUE(link->online.load());
        ASSERT_TRUE(pumpUntil([&] { return forcing.ended() > before && !sync->isPassRunning(); }, 60000))
            << "the pass did not end";
        // The pass's last value, the clock, has reached the emulator: what a test counts from here on is its own,
        // however late a loaded machine delivers the pass's datagrams.
        markEnd();
        drainQueue();
    }

    // Runs the message loop until the subscription thread has ticked `n` more times.
    void waitTicks(int n)
    {
        const int from = listener.ticks;
        ASSERT_TRUE(pumpUntil([&] { return listener.ticks >= from + n; })) << "the subscription thread stopped";
    }

    // Every parameter but the effect types takes a value the console does not have; the types are the console's.
    std::vector<Cparam*> showParameters()
    {
        const auto store = dump();
        for (Cfxunit* u : root->fx)
            u->type->setInt(static_cast<int>(store.at(u->type->getPath()).number));
        std::vector<Cparam*> out;
        for (Cparam* p : coveredByNodes())
            if (std::none_of(std::begin(root->fx), std::end(root->fx), [&](const Cfxunit* u) { return u->type == p; }))
                out.push_back(p);
        return out;
    }

    // Waits until the emulator logged `address` at or after entry `from`; its index.
    size_t awaitLogged(size_t from, const std::string& address)
    {
        size_t at = 0;
        const bool seen = pumpUntil(
            [&]
            {
                const auto in = received();
                for (size_t k = from; k < in.size(); ++k)
                    if (in[k].address == address)
                    {
                        at = k;
                        return true;
                    }
                return false;
            });
        EXPECT_TRUE(seen) << address << " never arrived";
        return at;
    }

    // No address-only request for a node of the list among the log entries [from, to).
    void expectNoNodeRequests(size_t from, size_t to, const char* when)
    {
        const auto in = received();
        for (size_t k = from; k < std::min(to, in.size()); ++k)
            if (in[k].tags.empty() && isNodePath(in[k].address))
            {
                ADD_FAILURE() << when << ": a request for " << in[k].address;
                return;
            }
    }

    // From entry `from` on, the editor sent the console no value but those at `allowed`: only requests, the
    // subscription commands and the keep-alive.
    void expectOnlyRequestsSince(size_t from, const std::set<std::string>& allowed = {})
    {
        static const std::set<std::string> upkeep = {"/batchsubscribe", "/renew", "/unsubscribe", "/xremotenfb"};
        const auto in = received();
        int values = 0;
        for (size_t k = from; k < in.size(); ++k)
            if (!in[k].tags.empty() && upkeep.count(in[k].address) == 0 && allowed.count(in[k].address) == 0 &&
                ++values <= 5)
                ADD_FAILURE() << "the editor sent a value: " << in[k].address << " ," << in[k].tags;
    }

    // Whether every node of the list was asked for at or after entry `from`.
    bool everyNodeRequestedSince(size_t from)
    {
        std::set<std::string> asked;
        const auto in = received();
        for (size_t k = from; k < in.size(); ++k)
            if (in[k].tags.empty() && isNodePath(in[k].address))
                asked.insert(in[k].address);
        return static_cast<int>(asked.size()) == syncpaths::numNodes;
    }

    // The console changes every parameter of the set in one go; the number of leaves it pushed.
    int burst()
    {
        const auto out = emulator.command(std::string("burst ") + burstPrefixes);
        EXPECT_TRUE(out.has_value());
        return out && out->rfind("burst ", 0) == 0 ? std::atoi(out->c_str() + 6) : 0;
    }

    // The PC-to-mixer pass then leaves the console equal to the show and the show untouched, and the background
    // cycle asked for nothing between entry `from` and the clock that ends the pass.
    void expectShowSent(const std::vector<Cparam*>& covered, const std::vector<std::string>& show, size_t from)
    {
        const sSyncResult r = forcing.last();
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.transferred, syncpaths::numNodes);
        EXPECT_EQ(r.unanswered + r.unconfirmed, 0);
        EXPECT_EQ(snapshot(covered), show) << "the editor's values were overwritten";
        EXPECT_EQ(countDifferences(covered, dump()), 0);
        expectNoNodeRequests(from, awaitLogged(from, "/-action/setclock"), "before the pass ended");
    }

    // Connects (Mixer -> PC with sync on, a status-only pass with sync off) over a socket that holds a few dozen
    // datagrams, and has the console burst every parameter while the socket's reader is held: most are dropped.
    void burstIntoASmallSocket(bool syncOn)
    {
        ASSERT_NO_FATAL_FAILURE(start());
        link->getEndpoint()->setReceiveBufferRequest(16 * 1024); // for the socket the connection opens
        root->localprefs->autosync->setInt(syncOn ? 1 : 0);
        local->autoconnsync->setInt(syncOn ? 0 : 1);
        root->localprefs->syncdir->setInt(0);
        ASSERT_NO_FATAL_FAILURE(goOnline());
        ASSERT_LT(link->getEndpoint()->getReceiveBufferSize(), 256 * 1024);
        const uint64_t dropsBefore = link->droppedDatagrams();
        askedBefore = dialogs.asked.size();
        burstFrom = received().size();
        ticksAtBurst = listener.ticks;
        ASSERT_TRUE(link->getEndpoint()->holdReading(5000));
        const int pushed = burst();
        const uint64_t dropped = link->droppedDatagrams() - dropsBefore;
        link->getEndpoint()->resumeReading();
        EXPECT_GT(dropped, static_cast<uint64_t>(pushed) / 2);
    }

    ForcingProgress forcing;
    size_t askedBefore = 0, burstFrom = 0;
    int ticksAtBurst = 0;
};
} // namespace

TEST_F(LinkKeepsValues, PcToMixerWithTicksWhileItsWindowComesUpSendsTheShowWhole)
{
    start();
    const auto covered = coveredByNodes();
    const auto changed = showParameters();
    root->localprefs->autosync->setInt(1); // going online sets sync
    root->localprefs->syncdir->setInt(1);
    forcing.whileShowing = [&] { waitTicks(3); };
    for (int run = 0; run < 4; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        scramble(changed);
        const auto show = snapshot(covered);
        const size_t from = received().size();
        ASSERT_NO_FATAL_FAILURE(goOnline());
        expectShowSent(covered, show, from);
        // The cycle is stopped and its last request logged before the next run counts what arrives.
        local->setup->network->sync->setInt(0);
        ASSERT_NO_FATAL_FAILURE(waitTicks(2));
        ASSERT_NO_FATAL_FAILURE(awaitAnswers());
        link->gooffline();
    }
}

TEST_F(LinkKeepsValues, TheSynchronizeButtonWithTicksWhileItsWindowComesUpSendsTheShowWhole)
{
    start();
    ConnectPage connectPage(&dialogs);
    connectPage.setSynchronisation(sync.get());
    juce::Button* synchronize = nullptr;
    for (juce::Component* c : connectPage.getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(c); b != nullptr && b->getButtonText() == "Synchronize")
            synchronize = b;
    ASSERT_NE(synchronize, nullptr);
    local->autoconnsync->setInt(1); // online without a synchronisation: sync stays 0
    ASSERT_NO_FATAL_FAILURE(goOnline());

    const auto covered = coveredByNodes();
    const auto changed = showParameters();
    root->localprefs->syncdir->setInt(1);
    forcing.whileShowing = [&] { waitTicks(3); };
    for (int run = 0; run < 3; ++run)
    {
        SCOPED_TRACE("run " + std::to_string(run));
        // The cycle of the run before is stopped and its last answer in.
        local->setup->network->sync->setInt(0);
        ASSERT_NO_FATAL_FAILURE(waitTicks(2));
        ASSERT_NO_FATAL_FAILURE(awaitAnswers());
        scramble(changed);
        const auto show = snapshot(covered);
        const size_t from = received().size();
        const int before = forcing.ended();
        synchronize->setEnabled(true); // the page enables it while connected
        synchronize->triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return forcing.ended() > before && !sync->isPassRunning(); }, 60000));
        drainQueue();
        expectShowSent(covered, show, from);
    }
}

TEST_F(LinkKeepsValues, ACancelledPcToMixerKeepsTheEditorsValuesThroughTheCycleAndSaysSo)
{
    start();
    const auto covered = coveredByNodes();
    scramble(showParameters());
    const auto show = snapshot(covered);
    root->localprefs->autosync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    drainQueue();
    Csetnetwork* net = local->setup->network;
    net->ipaddr->setString(emulator.address().c_str());
    net->xmodel->setString("KD40");
    link->goonline();
    ASSERT_TRUE(pumpUntil([&] { return sync->getParamCount() >= 20; }));
    forcing.sync->cancel(); // the progress window's Cancel, on the GUI thread
    ASSERT_TRUE(pumpUntil([&] { return forcing.ended() == 1 && !sync->isPassRunning(); }));
    markEnd(); // the cancelled pass still sets the connected console's clock
    drainQueue();
    const sSyncResult r = forcing.last();
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.partial);
    ASSERT_LT(r.transferred, 60);
    EXPECT_EQ(
        SyncProgressWindow::endMessage(r),
        "The transfer was cancelled; the mixer now holds only part of the editor's settings, and the editor keeps "
        "its own. Synchronize PC -> Mixer to send them all.");
    EXPECT_EQ(net->sync->getInt(), 0);

    // A shortened background cycle: 60 ticks, which would have asked for the first 60 nodes, most of them not sent.
    const size_t from = received().size();
    ASSERT_NO_FATAL_FAILURE(waitTicks(60));
    ASSERT_NO_FATAL_FAILURE(awaitAnswers());
    EXPECT_EQ(snapshot(covered), show) << "the editor's unsent values were replaced";
    expectNoNodeRequests(from, received().size(), "after the cancel");
    expectOnlyRequestsSince(from);
}

TEST_F(LinkKeepsValues, ABurstOfEveryParameterFromTheConsoleArrivesWhole)
{
    start();
    root->localprefs->autosync->setInt(1);
    root->localprefs->syncdir->setInt(0);
    ASSERT_NO_FATAL_FAILURE(goOnline());
    std::printf("receive buffer reported by the system: %d bytes\n", link->getEndpoint()->getReceiveBufferSize());
    const uint64_t dropsBefore = link->droppedDatagrams();
    const size_t from = received().size();
    const int pushed = burst();
    EXPECT_GT(pushed, 2500);
    ASSERT_NO_FATAL_FAILURE(awaitAnswers());
    EXPECT_EQ(link->droppedDatagrams(), dropsBefore) << "datagrams were dropped at the editor's socket";
    EXPECT_EQ(countDifferences(coveredWithoutEffects(), dump()), 0);
    expectOnlyRequestsSince(from);
}

TEST_F(LinkKeepsValues, ABurstTheSocketCannotHoldIsReadAgainWithSyncOn)
{
    ASSERT_NO_FATAL_FAILURE(burstIntoASmallSocket(true));
    // Noticed and mended: every node read again, sending nothing, in fewer ticks than the background cycle, which
    // asks for one node per tick, would have needed.
    ASSERT_TRUE(pumpUntil([&] { return everyNodeRequestedSince(burstFrom); }, 60000)) << "not read again";
    EXPECT_LT(listener.ticks - ticksAtBurst, syncpaths::numNodes) << "read again by the background cycle only";
    ASSERT_TRUE(pumpUntil([&] { return !sync->isRereadRunning(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(awaitAnswers());
    EXPECT_EQ(countDifferences(coveredWithoutEffects(), dump()), 0);
    EXPECT_EQ(dialogs.asked.size(), askedBefore);
    expectOnlyRequestsSince(burstFrom);
}

TEST_F(LinkKeepsValues, ABurstTheSocketCannotHoldIsReportedWithSyncOff)
{
    ASSERT_NO_FATAL_FAILURE(burstIntoASmallSocket(false));
    // Told, once, and nothing read again.
    ASSERT_TRUE(pumpUntil([&] { return dialogs.asked.size() > askedBefore; })) << "the user was not told";
    ASSERT_NO_FATAL_FAILURE(waitTicks(5));
    ASSERT_NO_FATAL_FAILURE(awaitAnswers());
    ASSERT_EQ(dialogs.asked.size(), askedBefore + 1);
    EXPECT_EQ(dialogs.asked.back().icon, osc::Ticon::warning);
    EXPECT_EQ(dialogs.asked.back().title, "Changes from the mixer");
    EXPECT_EQ(dialogs.asked.back().message,
              "Some changes from the mixer may have been missed; synchronize Mixer -> PC to bring them back.");
    expectNoNodeRequests(burstFrom, received().size(), "with sync off");
    expectOnlyRequestsSince(burstFrom);
}

TEST_F(LinkKeepsValues, ANodeWhoseEveryEchoIsDroppedIsReportedAsUnconfirmed)
{
    start({"-c", "drop /ch/05/mix 1000"});
    const auto covered = coveredByNodes();
    scramble(showParameters());
    root->localprefs->autosync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    ASSERT_NO_FATAL_FAILURE(goOnline());
    const sSyncResult r = forcing.last();
    EXPECT_EQ(r.unconfirmed, 1);
    EXPECT_EQ(r.unanswered, 0);
    EXPECT_EQ(SyncProgressWindow::endMessage(r), "1 setting was sent but the mixer did not confirm it.");
    EXPECT_EQ(countDifferences(covered, dump()), 0) << "the mixer stored it all the same";
}

TEST_F(LinkKeepsValues, ABackgroundAnswerHeldPastAUsersChangeDoesNotUndoIt)
{
    start();
    local->autoconnsync->setInt(1); // online without a synchronisation: no background cycle yet
    ASSERT_NO_FATAL_FAILURE(goOnline());
    Cparam* mine = root->config->chlink[0];
    Cparam* theirs = root->config->chlink[1];
    const int myValue = 1 - mine->getInt();
    const int theirValue = 1 - theirs->getInt();
    ASSERT_TRUE(emulator.command("set /config/chlink/3-4 ,i " + std::to_string(theirValue)));
    ASSERT_TRUE(emulator.command("hold /config/chlink"));

    // The cycle's first request is /config/chlink; its answer carries the console's values of that moment.
    const size_t from = received().size();
    local->setup->network->sync->setInt(1);
    awaitLogged(from, "/config/chlink");
    mine->setInt(myValue); // the user, after the request went out
    awaitLogged(from, "/config/chlink/1-2");
    ASSERT_TRUE(emulator.command("release /config/chlink"));
    ASSERT_NO_FATAL_FAILURE(awaitAnswers());

    EXPECT_EQ(mine->getInt(), myValue) << "the older answer undid the user's change";
    EXPECT_EQ(theirs->getInt(), theirValue) << "the rest of the answer is applied";
    EXPECT_TRUE(emulator.stores("/config/chlink/1-2", ",i " + std::to_string(myValue)));
    expectOnlyRequestsSince(from, {"/config/chlink/1-2"}); // the user's change, and nothing else
}
} // namespace corvel::test
