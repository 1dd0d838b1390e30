// Tests of the synchronisation: the request lists by model and the clock text; the background request cycle's state
// machine; and, in the Threaded suite, whole passes against a fake link with short waits (the phases by model and
// direction, the progress, unanswered reads and unconfirmed sends, Cancel, a single pass at a time, going offline, the
// analyser source taken over only when received, the background cycle held back from a pass's reservation to its end,
// the re-read of the parameter set, and a loss at the socket read again or told).
#include "link/sync_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace corvel::test
{
namespace
{
using Via = SentPacket::Via;

// Stands in for the progress window. The pass reports from its own thread while the test waits on
// another, so the start count is atomic and the results are guarded by the lock.
class FakeProgress : public CsyncProgress
{
public:
    void passStarted(OscSync&) override
    {
        // Counted before the hook runs, so code inside whileShowing already sees this pass as
        // started.
        started.fetch_add(1);
        if (whileShowing)
            whileShowing();
    }
    // Runs while the window comes up, before the pass's thread starts.
    std::function<void()> whileShowing;
    void passEnded(const sSyncResult& r) override
    {
        std::lock_guard<std::mutex> g(lock);
        // Results are kept rather than overwritten, so an end that arrives before the test begins
        // to wait is still found by waitEnded.
        results.push_back(r);
        cv.notify_all();
    }
    // The count is the total since the fixture was built, not the number of new ends: after two
    // finished passes, waiting for the next one means asking for 3. With a timeout of 0 it just
    // checks whether the end has already been reported.
    bool waitEnded(size_t count, int timeoutMs = 20000)
    {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] { return results.size() >= count; });
    }
    // Needs at least one result, because back() on an empty vector is undefined. Call it after
    // waitEnded has returned true.
    sSyncResult last()
    {
        std::lock_guard<std::mutex> g(lock);
        return results.back();
    }

    std::atomic<int> started{0};

private:
    std::mutex lock;
    std::condition_variable cv;
    std::vector<sSyncResult> results;
};

// Wires the real OscSub and OscSync to the fake link. OscSync is built on references to the link
// and the subscriptions, so both must outlive it and its thread.
class SyncBase : public ::testing::Test
{
protected:
    FakeLink link;
    FakeProgress progress;
    std::unique_ptr<OscSub> subs;
    std::unique_ptr<OscSync> sync;

    void SetUp() override
    {
        // The parameter trees are shared by all tests, so they are reset before anything is built
        // on them and again in TearDown. A sync flag left on by one test would otherwise change
        // the request list of the next.
        resetTrees();
        subs = std::make_unique<OscSub>(nullptr);
        sync = std::make_unique<OscSync>(link, *subs);
        // The two objects need each other: OscSub is built first, OscSync takes a reference to it,
        // and attach then closes the circle. The null last argument means no dialogs; a test that
        // expects a question attaches its own.
        subs->attach(&link, sync.get(), nullptr);
        subs->setRecordQueue([](const sMSG&) {});
        link.subs = subs.get();
        link.sync = sync.get();
        sync->setProgressWindow(&progress);
        OscSync::sTimings t;
        // With a resend every 20 ms and 200 ms until an entry is given up, a dropped entry is
        // resent several times yet costs a fifth of a second, which keeps whole passes of 772
        // requests short.
        t.resendMs = 20;
        t.requestTimeoutMs = 200;
        t.pauseMs = 1;
        sync->setTimings(t);
        // juce::Time counts months from 0, so the 2 here is March and the clock text becomes
        // 20260305090702.
        sync->setLocalTime([] { return juce::Time(2026, 2, 5, 9, 7, 2, 0, true); });
    }
    void TearDown() override
    {
        // The pass's thread must have stopped before anything it uses goes away. After that the
        // order is sync before subs, since sync refers to subs.
        sync->stopPass(5000);
        sync.reset();
        subs.reset();
        resetTrees();
    }

    // Runs one pass to its end.
    sSyncResult runPass()
    {
        // Relies on every earlier pass of the test having ended, so that the starts so far equal
        // the ends so far and before + 1 is this pass's result.
        const size_t before = static_cast<size_t>(progress.started.load());
        EXPECT_TRUE(sync->startPass());
        EXPECT_TRUE(progress.waitEnded(before + 1));
        // The result can be reported while the thread is still finishing. Waiting for the thread
        // as well means the link's log is complete and a following startPass is not refused.
        EXPECT_TRUE(sync->waitForThreadToExit(5000));
        return progress.last();
    }

    // The model does not change the order of the list, just where it stops: models 0 and 1 take
    // the first 79 entries and end at /-stat/rta, models 2 and 3 go on with /-stat/tape,
    // /-stat/usb and /-stat.
    std::vector<std::string> expectedStatus(int model)
    {
        std::vector<std::string> out;
        for (int i = 0; i < syncpaths::statusCount(model); ++i)
            out.push_back(syncpaths::status(i));
        return out;
    }
    static std::vector<std::string> expectedNodes()
    {
        std::vector<std::string> out;
        for (int i = 0; i < syncpaths::numNodes; ++i)
            out.push_back(syncpaths::node(i));
        return out;
    }
    static std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        // The first list is taken by value, so appending to it leaves the caller's list as it was.
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // What was sent after the pass's requests: the clock and the first meters.
    void expectClockAndMeters()
    {
        std::vector<std::string> tail;
        // Requests, resends and node sends are logged under other kinds and are skipped here.
        // Because the whole remaining list is compared, an extra packet or a changed order fails
        // too. Just the first argument of each packet is looked at.
        for (const auto& p : link.sent())
            if (p.via == Via::packet)
                tail.push_back(p.address + (p.args.empty() ? "" : " " + p.args[0]));
        const std::vector<std::string> expected = {"/-action/setclock s:20260305090702", "/batchsubscribe s:meters/1",
                                                   "/batchsubscribe s:meters/6"};
        EXPECT_EQ(tail, expected);
    }
};

// These tests call the path lists and the background cycle directly on the test's thread and start
// no pass; those that run one belong to SyncThreaded.
class Sync : public SyncBase
{
};
class SyncThreaded : public SyncBase
{
};
} // namespace

TEST_F(Sync, RequestListsByModel)
{
    EXPECT_EQ(syncpaths::statusCount(0), 79);
    EXPECT_EQ(syncpaths::statusCount(1), 79);
    EXPECT_EQ(syncpaths::statusCount(2), 82);
    EXPECT_EQ(syncpaths::statusCount(3), 82);

    // The indices sit at the edges of the blocks, where a missing or added entry would show. The
    // snapshots, for example, fill 12 to 75, which is 64 entries, and a parent such as /-prefs
    // comes after its children.
    const std::pair<int, const char*> status[] = {
        {0, "/-prefs/name"}, {4, "/-prefs/lan/gateway"}, {10, "/-prefs/rta"}, {11, "/-prefs"},
        {12, "/-snap/01"},   {75, "/-snap/64"},          {76, "/-snap"},      {77, "/-stat/solosw"},
        {78, "/-stat/rta"},  {79, "/-stat/tape"},        {80, "/-stat/usb"},  {81, "/-stat"},
    };
    for (const auto& [i, path] : status)
        EXPECT_STREQ(syncpaths::status(i), path) << i;

    // Picked so that a wrong block length moves a later entry. A channel takes 25 entries, so
    // channel 16 starts at 15 + 15 * 25 = 390 and its last entry, automix, is at 390 + 24 = 414. A
    // bus takes 14, so six buses fill 510 to 593.
    const std::pair<int, const char*> nodes[] = {
        {0, "/config/chlink"},
        {6, "/config/mute"},
        {7, "/dca/1/config"},
        {11, "/dca/1"},
        {15, "/ch/01/config"},
        {18, "/ch/01/gate/filter"},
        {22, "/ch/01/eq"},
        {27, "/ch/01/mix"},
        {28, "/ch/01/mix/01"},
        {37, "/ch/01/mix/10"},
        {39, "/ch/01/automix"},
        {40, "/ch/02/config"},
        {414, "/ch/16/automix"},
        {415, "/rtn/aux/config"},
        {434, "/rtn/1/config"},
        {509, "/rtn/4/grp"},
        {510, "/bus/1/config"},
        {520, "/bus/1/eq/6"},
        {593, "/bus/6/grp"},
        {594, "/fxsend/1/config"},
        {605, "/fxsend/4/grp"},
        {606, "/lr/config"},
        {618, "/lr/mix"},
        {619, "/routing/main/01"},
        {621, "/routing/aux/01"},
        {627, "/routing/dremon/01"},
        {642, "/routing/dremon/16"},
        {643, "/routing/usb/01"},
        {660, "/routing/usb/18"},
        {661, "/headamp/01"},
        {684, "/headamp/24"},
        {685, "/fx/1"},
        {692, "/fx/4/par"},
    };
    for (const auto& [i, path] : nodes)
        EXPECT_STREQ(syncpaths::node(i), path) << i;

    EXPECT_STREQ(syncpaths::recorder(0), "/-stat/usb/001");
    EXPECT_STREQ(syncpaths::recorder(199), "/-stat/usb/200");
    // An index outside the list gives null instead of reading past it. The last node is 692, so
    // 693 is the first one too far; the same edge is checked for the other two lists below.
    for (int outside : {-1, 693})
        EXPECT_EQ(syncpaths::node(outside), nullptr);
    EXPECT_EQ(syncpaths::status(82), nullptr);
    EXPECT_EQ(syncpaths::recorder(200), nullptr);
}

TEST_F(Sync, EveryListedPathIsANodeOfTheMixerTreeAndListedOnce)
{
    std::set<std::string> seen;
    // An ASSERT inside the lambda leaves just the lambda, so one bad path does not keep the
    // remaining paths from being checked. The null check has to come first because path + 1 is
    // used right after it.
    const auto check = [&](const char* path)
    {
        ASSERT_NE(path, nullptr);
        // locateChild starts at the root and takes the path without its leading slash, hence the +
        // 1.
        const Cnode* n = root->locateChild(path + 1);
        ASSERT_NE(n, nullptr) << path;
        EXPECT_STREQ(n->getPath(), path);
        // One set serves all three lists, so a path that stands in two different lists is reported
        // as well as one repeated within a list.
        EXPECT_TRUE(seen.insert(path).second) << path << " twice";
    };
    for (int i = 0; i < syncpaths::numStatus; ++i)
        check(syncpaths::status(i));
    for (int i = 0; i < syncpaths::numNodes; ++i)
    {
        check(syncpaths::node(i));
        // An entry of the node list must be a group of parameters and not a single one. The status
        // and recorder lists are not held to this.
        EXPECT_FALSE(root->locateChild(syncpaths::node(i) + 1)->isParam()) << syncpaths::node(i);
    }
    for (int i = 0; i < syncpaths::numRecorder; ++i)
        check(syncpaths::recorder(i));
}

TEST_F(Sync, ClockTextIsFourteenDigits)
{
    // Fourteen digits and the terminating zero.
    char text[15];
    makeClockText(text, 2026, 3, 5, 9, 7, 2);
    EXPECT_STREQ(text, "20260305090702");
    // The overload with separate numbers takes the month as 1 to 12, while juce::Time holds 0 to
    // 11. The 11 here therefore has to come out as 12.
    makeClockText(text, juce::Time(1999, 11, 31, 23, 59, 58, 0, true));
    EXPECT_STREQ(text, "19991231235958");
}

TEST_F(Sync, BackgroundCycleResendsEveryTwentyTicksAndGivesUpAfterAHundred)
{
    link.answers = [](const std::string&, bool) { return false; };
    sync->sendNextNodeRequest();
    EXPECT_EQ(link.addresses(Via::request), std::vector<std::string>{"/config/chlink"});

    std::vector<int> resentAt;
    int tick = 1;
    // The limit of 200 ends the loop if the request were never given up; the tick checks below
    // would then fail instead of the test hanging.
    while (link.requestPending() && tick < 200)
    {
        // Comparing the number of resends before and after the call ties each resend to the tick
        // that caused it.
        const size_t before = link.addresses(Via::resend).size();
        sync->sendNextNodeRequest();
        if (link.addresses(Via::resend).size() > before)
            resentAt.push_back(tick);
        ++tick;
    }
    // The first tick after the request resends at once, then every twentieth does, up to 101. Tick
    // 102 drops the request, which leaves the counter at 103, hence the tick - 1 below.
    EXPECT_EQ(resentAt, (std::vector<int>{1, 21, 41, 61, 81, 101}));
    EXPECT_EQ(tick - 1, 102) << "given up on the 102nd tick after the request";
    EXPECT_EQ(link.repeatCount().load(), 0);

    // Giving up moves on to the next node; the unanswered one is not asked again until the cycle
    // comes round.
    sync->sendNextNodeRequest();
    EXPECT_EQ(link.addresses(Via::request).back(), "/config/buslink");
}

TEST_F(Sync, BackgroundCycleWrapsToTheFirstNode)
{
    // The link answers everything here, so each call finds the previous request settled and asks
    // for the next node. That makes 695 calls: 0 to 692 cover the list, 693 and 694 are its first
    // two nodes again.
    for (int i = 0; i < syncpaths::numNodes + 2; ++i)
        sync->sendNextNodeRequest();
    const auto requested = link.addresses(Via::request);
    ASSERT_EQ(requested.size(), static_cast<size_t>(syncpaths::numNodes + 2));
    EXPECT_EQ(requested[692], "/fx/4/par");
    EXPECT_EQ(requested[693], "/config/chlink");
    EXPECT_EQ(requested[694], "/config/buslink");

    link.online = false;
    sync->sendNextNodeRequest();
    EXPECT_EQ(link.addresses(Via::request).size(), requested.size()) << "offline, nothing is asked";
}

TEST_F(SyncThreaded, WithoutSyncOnlyStatusAndRecorderByModel)
{
    struct Case
    {
        int model, usbCount, recorderRequests;
    };
    // Models 0 and 1 ask for no recorder entries although the USB count is 3, model 2 has a count
    // of 0, and model 3 asks for exactly as many as the count says.
    for (const Case c : {Case{0, 3, 0}, Case{1, 3, 0}, Case{2, 0, 0}, Case{3, 3, 3}})
    {
        link.take();
        link.model = c.model;
        root->stat->usbCount->setInt(c.usbCount);
        root->stat->rta->source->setInt(5);
        root->stat->rta->pos->setInt(1);
        const sSyncResult r = runPass();
        // The recorder entries follow the complete status list, because their number depends on
        // the count held in the tree.
        std::vector<std::string> expected = expectedStatus(c.model);
        for (int l = 0; l < c.recorderRequests; ++l)
            expected.push_back(syncpaths::recorder(l));
        EXPECT_EQ(link.addresses(Via::request), expected) << "model " << c.model;
        EXPECT_TRUE(link.addresses(Via::node).empty());
        EXPECT_EQ(r.unanswered, 0);
        EXPECT_EQ(r.transferred, 0);
        EXPECT_FALSE(r.cancelled);
        expectClockAndMeters();
        // The editor's own source number is one higher than the mixer's, so 5 arrives as 6, while
        // the position is taken over unchanged.
        EXPECT_EQ(local->rta->source->getInt(), 6);
        EXPECT_EQ(local->rta->pos->getInt(), 1);
        EXPECT_EQ(subs->slotState(1), 1);
        EXPECT_EQ(subs->slotState(6), 1);
    }
}

TEST_F(SyncThreaded, MixerToPcAsksForEveryNodeInOrderWithProgress)
{
    local->setup->network->sync->setInt(1);
    // The hook fills this during the pass and the test reads it after runPass has waited for the
    // thread, so it needs no lock. An entry still at -1 would mean its node was never asked for.
    std::vector<double> progressAt(syncpaths::numNodes, -1.0);
    link.onRequest = [&](const std::string& path, bool)
    {
        for (int i = 0; i < syncpaths::numNodes; ++i)
            if (path == syncpaths::node(i))
                progressAt[static_cast<size_t>(i)] = sync->getProgress();
    };
    const sSyncResult r = runPass();
    EXPECT_EQ(link.addresses(Via::request), concat(expectedStatus(1), expectedNodes()));
    EXPECT_EQ(r.transferred, 693);
    EXPECT_EQ(r.requests, 79 + 693);
    // When entry n is asked for, n entries are done: the progress moves every ten entries, last at 690.
    EXPECT_DOUBLE_EQ(progressAt[10], 10.0 / 693);
    // Node 19 still shows the step reached at node 10, as the next one comes at 20.
    EXPECT_DOUBLE_EQ(progressAt[19], 10.0 / 693);
    EXPECT_DOUBLE_EQ(progressAt[690], 690.0 / 693);
    EXPECT_DOUBLE_EQ(progressAt[692], 690.0 / 693);
    EXPECT_EQ(sync->getProgress(), 0.0);
    expectClockAndMeters();
}

TEST_F(SyncThreaded, PcToMixerSendsEveryNodeWithItsValues)
{
    local->setup->network->sync->setInt(1);
    // syncdir chooses the direction: 0 reads the nodes from the mixer, 1 sends them to it. The
    // status list is read from the mixer either way.
    root->localprefs->syncdir->setInt(1);
    std::atomic<int> flaggedSends{0};
    link.onRequest = [&](const std::string&, bool node)
    {
        if (node && link.syncingToMixer.load())
            flaggedSends.fetch_add(1);
    };
    const sSyncResult r = runPass();
    EXPECT_EQ(link.addresses(Via::request), expectedStatus(1));
    EXPECT_EQ(link.addresses(Via::node), expectedNodes());
    EXPECT_EQ(flaggedSends.load(), 693) << "the /pan filter is on while the nodes go out";
    EXPECT_FALSE(link.syncingToMixer.load());
    EXPECT_EQ(r.transferred, 693);
    expectClockAndMeters();
}

TEST_F(SyncThreaded, UnansweredEntriesAreResentGivenUpAndCounted)
{
    local->setup->network->sync->setInt(1);
    // One entry from each phase is dropped, so both the status loop and the node loop have to
    // survive a missing answer.
    link.answers = [](const std::string& path, bool) { return path != "/-snap/05" && path != "/ch/03/eq/2"; };
    const sSyncResult r = runPass();
    EXPECT_EQ(r.unanswered, 2);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(link.addresses(Via::request), concat(expectedStatus(1), expectedNodes())) << "the pass goes on";
    const auto resent = link.addresses(Via::resend);
    // A lower bound, because the exact number of resends within 200 ms depends on how the threads
    // are scheduled. Resends are logged apart, which is why the request list above still shows the
    // path once.
    EXPECT_GE(std::count(resent.begin(), resent.end(), "/-snap/05"), 2);
    EXPECT_GE(std::count(resent.begin(), resent.end(), "/ch/03/eq/2"), 2);
}

TEST_F(SyncThreaded, CancelStopsTheParameterSetButNotTheClockAndMeters)
{
    struct Case
    {
        const char* name;
        int syncdir;
        std::string cancelAt; // the request during which Cancel is pressed
        int nodesSent;        // of the parameter set, with values (PC -> mixer)
        int requested;        // address-only requests in all
        bool partial;         // the mixer holds only part of the editor's set: sync is cleared, the user told
    };
    // /-snap/10 is status entry 21, so 22 requests have gone out when it is cancelled, and the
    // mixer to PC case adds one node request to make 23. Cancelling at node 100 leaves nodes 0 to
    // 100 sent or asked for, which is 101.
    const Case cases[] = {
        {"status phase, PC to mixer", 1, "/-snap/10", 0, 22, true},
        {"PC to mixer at node 100", 1, syncpaths::node(100), 101, 79, true},
        // A request-only phase still makes its first request after a cancel, without waiting for it.
        {"status phase, mixer to PC", 0, "/-snap/10", 0, 23, false},
        {"mixer to PC at node 100", 0, syncpaths::node(100), 0, 79 + 101, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        link.online = true;
        // Set again for each case because a partial cancel clears it, and with sync off the next
        // pass would skip the nodes.
        local->setup->network->sync->setInt(1);
        root->localprefs->syncdir->setInt(c.syncdir);
        link.take();
        // The entry cancelled at gets no answer, so the pass would resend it if it went on waiting.
        link.answers = [&](const std::string& path, bool) { return path != c.cancelAt; };
        link.onRequest = [&](const std::string& path, bool)
        {
            if (path == c.cancelAt)
                sync->cancel();
        };
        const sSyncResult r = runPass();
        EXPECT_TRUE(r.cancelled);
        EXPECT_EQ(r.partial, c.partial);
        // After a PC -> mixer cancel the background cycle stays off until the user synchronises again; after a
        // mixer -> PC cancel it goes on reading the mixer.
        EXPECT_EQ(local->setup->network->sync->getInt(), c.partial ? 0 : 1);
        EXPECT_EQ(static_cast<int>(link.addresses(Via::node).size()), c.nodesSent);
        EXPECT_EQ(static_cast<int>(link.addresses(Via::request).size()), c.requested);
        // Nothing of the parameter set after the cancel: the last node sent is the one cancelled at.
        const auto sent = link.sent();
        // The flag is raised after the checks, so the entry at which Cancel was pressed does not
        // fail itself. Plain requests are not checked here, since a request-only phase may still
        // make its first one; their number is fixed by c.requested.
        bool afterCancel = false;
        for (const auto& p : sent)
        {
            if (afterCancel)
            {
                EXPECT_NE(p.via, Via::node) << p.address;
                EXPECT_NE(p.via, Via::resend) << p.address;
            }
            if (p.address == c.cancelAt && p.via != Via::resend)
                afterCancel = true;
        }
        expectClockAndMeters();
        link.onRequest = nullptr;
        link.answers = nullptr;
    }
}

TEST_F(SyncThreaded, OnePassAtATimeAndGoingOfflineEndsIt)
{
    OscSync::sTimings slow;
    // With these times the pass stays on its first unanswered request for the whole test, so what
    // follows does not race against a resend or a timeout.
    slow.resendMs = 10000;
    slow.requestTimeoutMs = 60000;
    sync->setTimings(slow);
    link.answers = [](const std::string&, bool) { return false; };
    ASSERT_TRUE(sync->startPass());
    ASSERT_TRUE(link.waitFor([](const std::vector<SentPacket>& log) { return !log.empty(); }));
    EXPECT_FALSE(sync->startPass()) << "never a second pass";
    EXPECT_FALSE(sync->runPassBlocking());

    // While the pass waits (it resent its request once at once), the background cycle leaves the request alone.
    ASSERT_TRUE(link.waitFor([](const std::vector<SentPacket>& log) { return log.size() >= 2; }));
    local->setup->network->sync->setInt(1);
    uint32_t t = 100000;
    // Fifty ticks are far more than the cycle needs to act: on a request of its own it would have
    // resent at ticks 1, 21 and 41. The log must still hold the pass's single request and single
    // resend.
    for (int i = 0; i < 50; ++i)
        subs->poll(t += 55);
    EXPECT_EQ(link.addresses(Via::request), std::vector<std::string>{"/-prefs/name"});
    EXPECT_EQ(link.addresses(Via::resend), std::vector<std::string>{"/-prefs/name"});

    // Going offline (whatever the path) ends the pass.
    link.goOffline();
    // Checked without waiting: when goOffline returns, the pass has already stopped.
    EXPECT_FALSE(sync->isPassRunning());
    EXPECT_TRUE(progress.waitEnded(1));
    EXPECT_TRUE(progress.last().cancelled);
}

TEST_F(SyncThreaded, GoingOfflineDuringAPassSendsNothingAfterTheUnsubscribe)
{
    struct Case
    {
        const char* name;
        int syncdir;
        std::string offlineAt; // the request left unanswered while the link goes offline
    };
    const Case cases[] = {
        {"status phase", 0, "/-snap/10"},
        {"mixer to PC at node 100", 0, syncpaths::node(100)},
        {"PC to mixer at node 100", 1, syncpaths::node(100)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        link.online = true;
        local->setup->network->sync->setInt(1);
        root->localprefs->syncdir->setInt(c.syncdir);
        subs->meterrequest(3); // a page's subscription, made before the pass
        link.take();
        // The missing answer keeps the pass waiting at this entry, so the link goes offline in a
        // known phase.
        link.answers = [&](const std::string& path, bool) { return path != c.offlineAt; };
        const size_t before = static_cast<size_t>(progress.started.load());
        ASSERT_TRUE(sync->startPass());
        ASSERT_TRUE(link.waitFor(
            [&](const std::vector<SentPacket>& log) {
                return std::any_of(log.begin(), log.end(),
                                   [&](const SentPacket& p) { return p.address == c.offlineAt; });
            }));

        // The loss watchdog takes the link offline from another thread than the pass's.
        link.goOffline();
        ASSERT_TRUE(progress.waitEnded(before + 1));
        EXPECT_TRUE(sync->waitForThreadToExit(5000));
        EXPECT_TRUE(progress.last().cancelled);

        // The log is copied after the thread has exited, so a packet sent late by the pass would
        // be in it.
        const auto sent = link.sent();
        const auto bare =
            std::find_if(sent.begin(), sent.end(),
                         [](const SentPacket& p) { return p.via == Via::text && p.address == "/unsubscribe"; });
        ASSERT_NE(bare, sent.end());
        for (auto p = bare + 1; p != sent.end(); ++p)
            ADD_FAILURE() << "sent after the unsubscribe: " << p->address;
        // Covers the page's slot 3 as well as slots 1 and 6, which a pass subscribes at its end: a
        // cancelled pass must not subscribe them again once the link is offline.
        for (int slot = 0; slot < numMeterSlots; ++slot)
            EXPECT_EQ(subs->slotState(slot), 0) << "slot " << slot;
        link.answers = nullptr;
    }
}

TEST_F(SyncThreaded, BackgroundCycleRunsOnceThePassHasEnded)
{
    local->setup->network->sync->setInt(1);
    runPass();
    link.take();
    uint32_t t = 100000;
    // One tick gives one request here, since each is answered before the next. The cycle starts at
    // the first node because the pass's own walk through the list does not move the cycle's
    // position.
    for (int i = 0; i < 3; ++i)
        subs->poll(t += 55);
    EXPECT_EQ(link.addresses(Via::request),
              (std::vector<std::string>{"/config/chlink", "/config/buslink", "/config/linkcfg"}));
}

TEST_F(SyncThreaded, BlockingRunReturnsWhenThePassHasEnded)
{
    EXPECT_TRUE(sync->runPassBlocking());
    EXPECT_FALSE(sync->isPassRunning());
    // A timeout of 0 means the result must already be there when the blocking call returns.
    EXPECT_TRUE(progress.waitEnded(1, 0));
    EXPECT_EQ(link.addresses(Via::request).size(), 79u);
}

TEST_F(SyncThreaded, GoingOnlineArmsTheWatchdogAndStartsAPass)
{
    EXPECT_EQ(subs->watchdogTime(), 0u);
    subs->startSynchronisation();
    EXPECT_NE(subs->watchdogTime(), 0u);
    EXPECT_TRUE(progress.waitEnded(1));
    EXPECT_EQ(progress.started.load(), 1);
}
TEST_F(SyncThreaded, SendsTheMixerDidNotConfirmAreCountedApartFromReads)
{
    local->setup->network->sync->setInt(1);
    root->localprefs->syncdir->setInt(1);
    // The same two paths as in the mixer to PC test, where both count as unanswered. In this
    // direction the node is sent and not read, so its missing answer goes into the other counter,
    // and it alone does not make the pass partial.
    link.answers = [](const std::string& path, bool) { return path != "/-snap/05" && path != "/ch/03/eq/2"; };
    const sSyncResult r = runPass();
    EXPECT_EQ(r.unanswered, 1) << "the read of /-snap/05";
    EXPECT_EQ(r.unconfirmed, 1) << "the send of /ch/03/eq/2";
    EXPECT_FALSE(r.partial);
    EXPECT_EQ(link.addresses(Via::node), expectedNodes()) << "the pass goes on";
}

TEST_F(SyncThreaded, TheAnalyserSourceIsCopiedOnlyWhenThePassReceivedIt)
{
    struct Case
    {
        const char* name;
        std::function<bool(const std::string&, bool)> answers;
        std::string cancelAt;
        bool copied;
    };
    // /-stat/rta is the last status entry for this model, at 78, so a cancel at /-snap/30, entry
    // 41, comes well before it is asked for.
    const Case cases[] = {
        {"answered", nullptr, "", true},
        {"its answer dropped until given up", [](const std::string& p, bool) { return p != "/-stat/rta"; }, "", false},
        {"cancelled before it", nullptr, "/-snap/30", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting values that the copy cannot produce from 30 and 1, so an untouched setting is
        // told apart from a copied one. The mixer tree holds 30 in all three cases: having a value
        // there is not enough, the pass must have received it.
        local->rta->source->setInt(-1);
        local->rta->pos->setInt(0);
        root->stat->rta->source->setInt(30);
        root->stat->rta->pos->setInt(1);
        link.answers = c.answers;
        link.onRequest = [&](const std::string& path, bool)
        {
            if (path == c.cancelAt)
                sync->cancel();
        };
        runPass();
        EXPECT_EQ(local->rta->source->getInt(), c.copied ? 31 : -1);
        EXPECT_EQ(local->rta->pos->getInt(), c.copied ? 1 : 0);
    }
    link.onRequest = nullptr;
    link.answers = nullptr;
}

TEST_F(SyncThreaded, AReservedPassHoldsTheBackgroundCycleUntilItHasEnded)
{
    local->setup->network->sync->setInt(1);
    uint32_t t = 100000;
    const auto ticks = [&](int n)
    {
        for (int i = 0; i < n; ++i)
            subs->poll(t += 55);
    };

    // Reserved (as going online and Synchronize do before they set sync): nothing of the cycle.
    sync->reservePass();
    ticks(5);
    EXPECT_TRUE(link.addresses(Via::request).empty());

    // Ticks while the window comes up, before the pass's thread runs, send nothing either.
    progress.whileShowing = [&] { ticks(5); };
    const sSyncResult r = runPass();
    progress.whileShowing = nullptr;
    // An exact comparison, so a single request from the five ticks in the hook would show up as an
    // extra entry.
    EXPECT_EQ(link.addresses(Via::request), concat(expectedStatus(1), expectedNodes()));
    EXPECT_EQ(r.transferred, syncpaths::numNodes);

    link.take();
    ticks(1);
    EXPECT_EQ(link.addresses(Via::request), std::vector<std::string>{"/config/chlink"}) << "the pass has ended";

    // A reservation whose pass never starts ends with going offline (stopPass).
    sync->reservePass();
    link.take();
    ticks(3);
    EXPECT_TRUE(link.addresses(Via::request).empty());
    // Succeeds although no pass is running, and lifts the reservation. The cycle then goes on with
    // /config/buslink, right after the node it asked for before: held ticks skip nothing.
    EXPECT_TRUE(sync->stopPass(1000));
    ticks(1);
    EXPECT_EQ(link.addresses(Via::request), std::vector<std::string>{"/config/buslink"});
}

TEST_F(SyncThreaded, AReReadAsksForEveryNodeSendingNothingAndGivesWayToAPass)
{
    // The re-read: the node list at the pass's pace, no window, no clock, no meters, the cycle held meanwhile.
    std::atomic<int> polledDuring{0};
    link.onRequest = [&](const std::string& path, bool)
    {
        // Node 300 lies well inside the list, so these checks run while the re-read is under way.
        // The counter proves afterwards that they ran exactly once.
        if (path == syncpaths::node(300))
        {
            EXPECT_FALSE(sync->startReread()) << "one at a time";
            EXPECT_TRUE(sync->holdsBackground());
            polledDuring.fetch_add(1);
        }
    };
    local->setup->network->sync->setInt(1);
    ASSERT_TRUE(sync->startReread());
    // A re-read reports nothing to the progress window, so its end can be seen only by waiting for
    // the thread.
    ASSERT_TRUE(sync->waitForThreadToExit(20000));
    link.onRequest = nullptr;
    EXPECT_EQ(polledDuring.load(), 1);
    EXPECT_EQ(link.addresses(Via::request), expectedNodes());
    EXPECT_TRUE(link.addresses(Via::packet).empty()) << "no value, no clock, no meters";
    EXPECT_TRUE(link.addresses(Via::node).empty());
    EXPECT_EQ(progress.started.load(), 0) << "no window";
    EXPECT_FALSE(sync->holdsBackground());

    // A pass asked for while a re-read waits on an answer takes over at once.
    OscSync::sTimings slow;
    slow.resendMs = 10000;
    slow.requestTimeoutMs = 60000;
    slow.pauseMs = 1;
    link.take();
    // The rule stays in place while the thread asks; only the flag it reads changes.
    std::atomic<bool> dropNode5{true};
    link.answers = [&](const std::string& path, bool) { return !(dropNode5.load() && path == syncpaths::node(5)); };
    sync->setTimings(slow);
    ASSERT_TRUE(sync->startReread());
    ASSERT_TRUE(link.waitFor(
        [](const std::vector<SentPacket>& log) {
            return std::any_of(log.begin(), log.end(),
                               [](const SentPacket& p) { return p.address == syncpaths::node(5); });
        }));
    dropNode5 = false;
    EXPECT_FALSE(sync->startReread());
    // With sync off the pass reads just the status entries, which keeps this part short.
    local->setup->network->sync->setInt(0);
    ASSERT_TRUE(sync->startPass());
    // The re-read adds no result, so the first one must be the pass's.
    EXPECT_TRUE(progress.waitEnded(1));
    EXPECT_FALSE(sync->isRereadRunning());
    ASSERT_TRUE(sync->waitForThreadToExit(20000));
    link.answers = nullptr;
}

TEST_F(SyncThreaded, ALossIsReadAgainWithSyncOnAndToldOnceWithSyncOff)
{
    FakeDialogs dialogs;
    subs->attach(&link, sync.get(), &dialogs);
    uint32_t t = 100000;
    const auto tick = [&] { subs->poll(t += 55); };
    local->setup->network->sync->setInt(1);
    tick();
    link.take();

    // Losses while offline are not the mixer's changes, and the count is the baseline when the link comes back.
    link.online = false;
    link.drops += 7;
    tick();
    link.online = true;
    local->setup->network->sync->setInt(1);
    tick();
    ASSERT_TRUE(sync->waitForThreadToExit(5000));
    EXPECT_FALSE(sync->isRereadRunning());
    // A re-read would have asked for all 693 nodes; a single request means the seven losses
    // counted offline were not charged to the new connection.
    const auto cycleOnly = link.addresses(Via::request);
    EXPECT_EQ(cycleOnly.size(), 1u) << "one background request, no re-read";

    // Sync on: the whole set is read again, once no pass is reserved.
    sync->reservePass();
    link.drops += 3;
    tick();
    EXPECT_FALSE(sync->isRereadRunning()) << "held while a pass is reserved";
    ASSERT_TRUE(sync->stopPass(1000));
    link.take();
    // No further loss is added before this tick. The three counted during the reservation were
    // remembered and start the re-read now.
    tick();
    ASSERT_TRUE(sync->waitForThreadToExit(20000));
    EXPECT_EQ(link.addresses(Via::request), expectedNodes());
    EXPECT_TRUE(dialogs.questions().empty());

    // Sync off: the user is told, once for one loss.
    local->setup->network->sync->setInt(0);
    link.take();
    link.drops += 1;
    tick();
    // The second tick sees the same drop count and must not ask again.
    tick();
    // Behind whatever the ticks posted to the GUI thread.
    std::atomic<bool> fence{false};
    // Messages to the GUI thread run in the order they were posted, so once the fence has run, a
    // question posted by either tick has been shown. It captures a local by reference, so the test
    // has to wait for it.
    juce::MessageManager::callAsync([&] { fence = true; });
    ASSERT_TRUE(dispatchUntil([&] { return fence.load(); }));
    const auto q = dialogs.questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].icon, osc::Ticon::warning);
    EXPECT_EQ(q[0].title, "Changes from the mixer");
    EXPECT_EQ(q[0].message,
              "Some changes from the mixer may have been missed; synchronize Mixer -> PC to bring them back.");
    EXPECT_EQ(q[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(link.addresses(Via::request).empty()) << "nothing read again with sync off";
    // The dialogs live on this test's stack while subs lasts until TearDown, so the pointer is
    // taken back before they go.
    subs->attach(&link, sync.get(), nullptr);
}
} // namespace corvel::test
