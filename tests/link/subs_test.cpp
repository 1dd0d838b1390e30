// Tests of the subscription object with an injected clock: the subscription messages and their arguments, the renewal
// schedule, the keep-alive and the offline poll with the status refresh, the loss watchdog with its boxes, the meter
// slots and records, and the parameter send path. The Threaded suite runs the real "OSC subs" thread.
#include "link/sync_fixture.h"

#include "link/MyMessage.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <thread>

namespace corvel::test
{
namespace
{
using Via = SentPacket::Via;

// Receives the records posted to the GUI thread.
class RecordListener : public juce::MessageListener
{
public:
    // Runs on the message thread, so records grows only while a test lets the message loop run, as
    // dispatchUntil does. Messages of other types, and those getRecord refuses, are passed over.
    void handleMessage(const juce::Message& message) override
    {
        sMSG r;
        if (const auto* m = dynamic_cast<const MyMessage*>(&message); m != nullptr && m->getRecord(r))
            records.push_back(r);
    }
    std::vector<sMSG> records; // message thread only
};

// Drives an OscSub without network or real time. Tests advance clock and call poll themselves,
// then look at what FakeLink logged, what FakeDialogs was asked and which records came out.
// Records leave by two ways: posted to listener, or handed to the queue function that fills
// queued. The subscription object is declared last because it is given pointers to the members
// above it.
class Subs : public ::testing::Test
{
protected:
    // Well above 0, so that a real time cannot be confused with the 0 that slotTime gives for a
    // cleared slot.
    static constexpr uint32_t start = 100000;

    FakeLink link;
    FakeDialogs dialogs;
    RecordListener listener;
    std::atomic<uint32_t> clock{start};
    // Guards queued, since the queue function can be called from the subscription thread while a
    // test reads.
    std::mutex queuedLock;
    std::vector<sMSG> queued;
    std::unique_ptr<OscSub> subs;

    void SetUp() override
    {
        resetTrees();
        subs = std::make_unique<OscSub>(&listener);
        subs->attach(&link, nullptr, &dialogs);
        // The clock is atomic because the threaded tests move it forward while the thread is
        // reading it.
        subs->setClock([this] { return clock.load(); });
        subs->setRecordQueue(
            [this](const sMSG& r)
            {
                std::lock_guard<std::mutex> g(queuedLock);
                queued.push_back(r);
            });
        // Lets the fake goOffline call back into the object to clear its slots, stop the watchdog
        // and clear the meters, so a lost connection runs through both sides.
        link.subs = subs.get();
    }
    void TearDown() override
    {
        subs.reset();
        resetTrees();
    }

    // Drives the schedule in 5 ms steps up to `until`, as the thread does.
    void runUntil(uint32_t until)
    {
        // The signed difference keeps the comparison right when the 32-bit clock wraps. A target
        // that is not a multiple of 5 ms away is overshot by up to 4 ms, and one already reached
        // runs nothing.
        while (static_cast<int32_t>(until - clock.load()) > 0)
        {
            clock += 5;
            subs->poll(clock.load());
        }
    }

    // Runs until the next keep-alive or poll went out; false when none did within 3 s.
    bool runUntilPolled()
    {
        const uint32_t before = subs->keepaliveTime();
        // 600 steps of 5 ms are the 3 s limit, comfortably more than one interval of about 2 s.
        for (int i = 0; i < 600 && subs->keepaliveTime() == before; ++i)
        {
            clock += 5;
            subs->poll(clock.load());
        }
        return subs->keepaliveTime() != before;
    }

    // Every packet sent while running up to `until`, with the clock value it went out at.
    struct Timed
    {
        uint32_t at;
        SentPacket packet;
    };
    std::vector<Timed> runCollecting(uint32_t until)
    {
        std::vector<Timed> out;
        // Throws away what was sent before the run, so that the result holds only packets of this
        // period.
        link.take();
        while (static_cast<int32_t>(until - clock.load()) > 0)
        {
            clock += 5;
            subs->poll(clock.load());
            // The log is emptied after every step, which is what ties each packet to its clock
            // value within 5 ms.
            for (auto& p : link.take())
                out.push_back({clock.load(), p});
        }
        return out;
    }

    int queuedOfKind(char kind)
    {
        // The mutex is not recursive, so a test must not hold queuedLock when it calls this.
        std::lock_guard<std::mutex> g(queuedLock);
        int n = 0;
        for (const auto& r : queued)
            n += r.kind == kind ? 1 : 0;
        return n;
    }
};

std::vector<std::string> args(std::initializer_list<const char*> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}
} // namespace

TEST_F(Subs, MeterRequestCarriesTheSelectedStripAndTheSlotsRate)
{
    struct Case
    {
        int slot, strip, meter50, rta50;
        std::vector<std::string> expected;
    };
    // The strip appears twice and the last argument follows the rate setting of the slot. Slot 4
    // reads updrate[1]: with that at 1 it sends 2, and with only updrate[0] at 1 it sends 1. Slots
    // 0 and 9 read updrate[0] instead.
    const Case cases[] = {
        {4, 7, 0, 1, args({"s:meters/4", "s:/meters/4", "i:7", "i:7", "i:2"})},
        {4, 7, 1, 0, args({"s:meters/4", "s:/meters/4", "i:7", "i:7", "i:1"})},
        {0, 3, 1, 0, args({"s:meters/0", "s:/meters/0", "i:3", "i:3", "i:2"})},
        {9, 31, 0, 1, args({"s:meters/9", "s:/meters/9", "i:31", "i:31", "i:1"})},
    };
    for (const auto& c : cases)
    {
        local->chan->selidx->setInt(c.strip);
        root->localprefs->updrate[0]->setInt(c.meter50);
        root->localprefs->updrate[1]->setInt(c.rta50);
        // Emptied after the parameters are set, so that only the packet of meterrequest is
        // counted.
        link.take();
        subs->meterrequest(c.slot);
        const auto sent = link.take();
        ASSERT_EQ(sent.size(), 1u) << "slot " << c.slot;
        EXPECT_EQ(sent[0].address, "/batchsubscribe");
        EXPECT_EQ(sent[0].args, c.expected) << "slot " << c.slot;
        EXPECT_EQ(subs->slotState(c.slot), 1);
        EXPECT_EQ(subs->slotTime(c.slot), clock.load());
    }
}

TEST_F(Subs, SubscriptionsChangeNothingOfflineOrOutsideTheSlots)
{
    // Slot 3 is subscribed while still online, so that the offline calls have a state they could
    // wrongly change.
    subs->meterrequest(3);
    link.take();
    link.online = false;
    subs->meterrequest(5);
    subs->send_unsubscribe(3);
    subs->send_renew(3);
    subs->sendAllMeterRequests();
    EXPECT_TRUE(link.take().empty());
    EXPECT_EQ(subs->slotState(3), 1) << "unsubscribing offline leaves the slot as it was";
    EXPECT_EQ(subs->slotState(5), 0);

    link.online = true;
    // Valid slots run from 0 to 9, so 10 is the first one past the end. The link is online again
    // here, which leaves the slot number as the only reason for sending nothing.
    for (int slot : {-1, 10, 99})
    {
        subs->meterrequest(slot);
        subs->send_unsubscribe(slot);
        subs->send_renew(slot);
        subs->send_metersrequest(slot, "/meters/1", 0, 0, 1);
    }
    EXPECT_TRUE(link.take().empty());
}

TEST_F(Subs, UnsubscribingOneSlotOrAll)
{
    subs->meterrequest(2);
    // Slot 6 stays subscribed through the single unsubscribe and is there for the bare form to
    // clear.
    subs->meterrequest(6);
    link.take();
    subs->send_unsubscribe(2);
    auto sent = link.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, "/unsubscribe");
    EXPECT_EQ(sent[0].args, args({"s:meters/2"}));
    EXPECT_EQ(subs->slotState(2), 0);
    EXPECT_EQ(subs->slotTime(2), 0u);

    // The bare form goes to the current target even offline, and clears every slot.
    link.online = false;
    subs->unsubscribe_all();
    sent = link.take();
    ASSERT_EQ(sent.size(), 1u);
    // The route matters: the fake link drops an offline sendPacket but records sendText in either
    // state.
    EXPECT_EQ(sent[0].via, Via::text);
    EXPECT_EQ(sent[0].address, "/unsubscribe");
    EXPECT_TRUE(sent[0].args.empty());
    EXPECT_EQ(subs->slotState(6), 0);
}

TEST_F(Subs, SendAllMeterRequestsRenewsOnlyTheSlotsInUse)
{
    subs->meterrequest(1);
    subs->meterrequest(4);
    // Strip and rate change after the slots were subscribed, so the repeated requests must read
    // the current values. Only slot 4 follows updrate[1] and goes to 2, while slot 1 stays at 1.
    root->localprefs->updrate[1]->setInt(1);
    local->chan->selidx->setInt(12);
    // Moves time on, so that the slot time checked at the end can only come from the second
    // request.
    clock += 300;
    link.take();
    subs->sendAllMeterRequests();
    const auto sent = link.take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].args, args({"s:meters/1", "s:/meters/1", "i:12", "i:12", "i:1"}));
    EXPECT_EQ(sent[1].args, args({"s:meters/4", "s:/meters/4", "i:12", "i:12", "i:2"}));
    EXPECT_EQ(subs->slotTime(4), clock.load());
}

TEST_F(Subs, RenewsEveryTwoSecondsAndSubscribesInFullEveryFifthTime)
{
    subs->meterrequest(3);
    const uint32_t t0 = clock.load();
    // With gaps above 2000 and at most 2060 ms, 16 sends take at most 32960 ms and a 17th needs
    // more than 34000, so 33 s holds exactly 16.
    const auto timed = runCollecting(t0 + 33000);

    std::string kinds;
    uint32_t last = t0;
    for (const auto& t : timed)
    {
        // Keep-alives run on the same schedule and are left out. The test for empty arguments must
        // come first, as it guards the access to args[0].
        if (t.packet.args.empty() || t.packet.args[0] != "s:meters/3")
            continue;
        kinds += t.packet.address == "/renew" ? 'R' : t.packet.address == "/batchsubscribe" ? 'B' : '?';
        const uint32_t gap = t.at - last;
        // A renewal is due once more than 2000 ms have passed, but it goes out only at the next
        // pass, up to 55 ms later in these 5 ms steps.
        EXPECT_GT(gap, 2000u) << "send " << kinds.size();
        EXPECT_LE(gap, 2000u + 60u) << "send " << kinds.size();
        last = t.at;
    }
    // Renewals at about 2, 4, 6, 8 and 10 s, a full subscription at about 12 s, then one every 10 s.
    EXPECT_EQ(kinds, "RRRRRBRRRRBRRRRB");
    // The scheduled full subscription leaves the slot at 2, where a direct meterrequest leaves 1.
    // That matches the pattern above: five renewals follow the first request, but only four follow
    // each later full one.
    EXPECT_EQ(subs->slotState(3), 2);
}

TEST_F(Subs, KeepAliveOnlineEveryTwoSeconds)
{
    subs->begin(clock.load());
    const uint32_t t0 = clock.load();
    // Three keep-alives fit by 6180 ms at the latest and the fourth cannot come before 8000. No
    // slot is in use, so nothing else may be sent.
    const auto timed = runCollecting(t0 + 6600);
    std::vector<uint32_t> at;
    for (const auto& t : timed)
    {
        ASSERT_EQ(t.packet.address, "/xremotenfb");
        at.push_back(t.at - t0);
    }
    ASSERT_EQ(at.size(), 3u);
    for (size_t i = 0; i < at.size(); ++i)
    {
        EXPECT_GT(at[i], 2000u * (i + 1));
        // Each interval counts from the previous send, so the delays add up: the third may come as
        // late as 6180 ms.
        EXPECT_LE(at[i], 2000u * (i + 1) + 60u * (i + 1));
    }
}

TEST_F(Subs, OfflinePollNotifiesTheStatusWhileSearchingOrUnanswered)
{
    RecordingSink sink;
    Cparam* status = local->setup->network->status;
    // Counts the status records since the sink was last emptied, because taking them also removes
    // them.
    const auto statusRecords = [&]
    {
        int n = 0;
        for (const auto& r : sink.take())
            n += r.ptr == status ? 1 : 0;
        return n;
    };
    link.online = false;
    subs->begin(clock.load());

    // Searching (status 0): every poll makes the connection page search again.
    auto timed = runCollecting(clock.load() + 4100);
    ASSERT_EQ(timed.size(), 2u);
    EXPECT_EQ(timed[0].packet.address, "/xinfo");
    EXPECT_EQ(timed[0].packet.via, Via::text);
    EXPECT_EQ(statusRecords(), 2);

    // Disconnected (status 1), no answer: the status is refreshed about a second after each poll.
    status->setInt(1);
    // Drops any record that setting the status made itself, so that only the refresh is counted
    // below.
    sink.take();
    ASSERT_TRUE(runUntilPolled());
    // The poll stamps both times alike, so the refresh is measured from the moment the poll went
    // out.
    const uint32_t polledAt = subs->refreshTime();
    ASSERT_EQ(polledAt, subs->keepaliveTime());
    runUntil(polledAt + 1000);
    EXPECT_EQ(statusRecords(), 0);
    runUntil(polledAt + 1060);
    EXPECT_EQ(statusRecords(), 1);

    // An answer to the poll cancels the refresh.
    ASSERT_TRUE(runUntilPolled());
    subs->discoveryAnswer();
    sink.take();
    // 1500 ms reaches past the refresh at about 1 s but ends before the next poll at about 2 s,
    // which would start a new wait.
    runUntil(clock.load() + 1500);
    EXPECT_EQ(statusRecords(), 0);
}

TEST_F(Subs, WatchdogKeepsALiveMixerAndIsOffUntilArmed)
{
    // Far beyond the 10 s limit, yet nothing happens because reload_subscribe_time has not been
    // called.
    runUntil(clock.load() + 25000);
    EXPECT_EQ(link.goOfflineCalls.load(), 0) << "not armed";

    subs->reload_subscribe_time();
    // Six rounds of 9 s make 54 s in all, but no single silence reaches 10 s, since each datagram
    // restarts the wait.
    for (int i = 0; i < 6; ++i)
    {
        runUntil(clock.load() + 9000);
        subs->mixerDatagram(); // any datagram of the mixer, not only meter blobs
    }
    EXPECT_EQ(link.goOfflineCalls.load(), 0);

    link.online = false;
    runUntil(clock.load() + 10100);
    EXPECT_EQ(link.goOfflineCalls.load(), 0) << "offline, the watchdog only re-arms";
    // The time has moved along with the clock, so coming back online starts with a full 10 s
    // rather than an expired wait.
    EXPECT_GT(subs->watchdogTime(), clock.load() - 100);
}

TEST_F(Subs, LostConnectionWithAutoReconnect)
{
    root->localprefs->autoconnect->setInt(1);
    local->setup->network->status->setInt(2);
    local->setup->network->sync->setInt(1);
    subs->meterrequest(1);
    subs->reload_subscribe_time();
    const uint32_t armedAt = clock.load();

    // Exactly 10000 ms is still within the limit. The loss is noticed by the first pass after it,
    // hence the extra 60 ms.
    runUntil(armedAt + 10000);
    EXPECT_EQ(link.goOfflineCalls.load(), 0);
    runUntil(armedAt + 10060);
    ASSERT_EQ(link.goOfflineCalls.load(), 1);
    EXPECT_FALSE(link.isOnline());
    // The fake goOffline leaves the status at 1, so 0 shows that the object set it afterwards.
    EXPECT_EQ(local->setup->network->status->getInt(), 0) << "a new search";
    EXPECT_EQ(local->setup->network->sync->getInt(), 0);
    EXPECT_EQ(subs->slotState(1), 0);
    EXPECT_NE(subs->watchdogTime(), 0u);

    // This notice is waited for through the message loop, whereas the question in the next test
    // has already been asked when poll returns.
    ASSERT_TRUE(dispatchUntil([&] { return !dialogs.questions().empty(); }));
    const auto q = dialogs.questions();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].icon, osc::Ticon::warning);
    EXPECT_EQ(q[0].title, "    Lost connection!");
    EXPECT_EQ(q[0].message, "Auto reconnect is active.");
    EXPECT_EQ(q[0].buttons.size(), 1u);
}

TEST_F(Subs, LostConnectionAsksWhetherToReconnect)
{
    // 0 "Try reconnect", 1 "Cancel", -1 the box was closed: each ends offline, searching again.
    for (const int answer : {0, 1, -1})
    {
        dialogs.answer = answer;
        // The previous round ended offline with its watchdog spent, so each round has to connect
        // and arm again.
        link.online = true;
        local->setup->network->status->setInt(2);
        subs->reload_subscribe_time();
        // FakeDialogs keeps all its questions, so each round checks for exactly one more than
        // before.
        const int before = static_cast<int>(dialogs.questions().size());
        runUntil(clock.load() + 10060);
        const auto q = dialogs.questions();
        ASSERT_EQ(static_cast<int>(q.size()), before + 1) << "answer " << answer;
        EXPECT_EQ(q.back().icon, osc::Ticon::question);
        EXPECT_EQ(q.back().title, "       Lost connection!");
        EXPECT_EQ(q.back().message, "         Try to reconnect?");
        EXPECT_EQ(q.back().buttons, (std::vector<std::string>{"Try reconnect", "Cancel"}));
        EXPECT_FALSE(link.isOnline());
        EXPECT_EQ(local->setup->network->status->getInt(), 0) << "answer " << answer;
    }
}

TEST_F(Subs, AQuestionClosedByAnAutomaticReconnectionUndoesNothing)
{
    Csetnetwork* net = local->setup->network;
    net->status->setInt(2);
    subs->reload_subscribe_time();
    // While the question is open the mixer answers a poll and the link connects again, closing every box.
    dialogs.answer = -1;
    // Runs inside ask, after goOffline has set status 1 and sync 0 and before the answer is
    // returned. What follows the box must therefore notice that the link is online and leave the
    // new values alone, although the same answer of -1 starts a search in the test above.
    dialogs.whileOpen = [&]
    {
        link.online = true;
        net->status->setInt(2);
        net->sync->setInt(1);
    };
    runUntil(clock.load() + 10060);
    ASSERT_EQ(dialogs.questions().size(), 1u);
    EXPECT_EQ(link.goOfflineCalls.load(), 1);
    EXPECT_EQ(net->status->getInt(), 2) << "the new connection stays";
    EXPECT_EQ(net->sync->getInt(), 1);
}

TEST_F(Subs, MeterValuesAreStoredPerSlotWhenTheCountIsTheSlots)
{
    // One longer than the largest slot needs, so that passing one value too many still reads
    // inside the array.
    int16_t values[maxMeterValues + 1];
    for (int i = 0; i <= maxMeterValues; ++i)
        values[i] = static_cast<int16_t>(-256 * (i + 1));
    int expectedRecords = 0;
    for (int slot = 0; slot < numMeterSlots; ++slot)
    {
        const int n = meterSlots[slot].count;
        // Both wrong counts come before the right one. The first value is -256, so a 0 at the
        // start of the row proves that neither was stored.
        subs->meterValues(slot, values, n - 1);
        subs->meterValues(slot, values, n + 1);
        EXPECT_EQ(subs->meterRow(slot)[0], 0) << "slot " << slot << ": wrong counts are not stored";
        subs->meterValues(slot, values, n);
        EXPECT_EQ(std::memcmp(subs->meterRow(slot), values, static_cast<size_t>(n) * 2), 0) << "slot " << slot;
        ++expectedRecords;
    }
    subs->meterValues(10, values, 4);
    EXPECT_EQ(subs->meterRow(10), nullptr);

    ASSERT_TRUE(dispatchUntil([&] { return static_cast<int>(listener.records.size()) >= expectedRecords; }));
    // The wait above ends at ten or more records, so this equality is what shows that rejected
    // calls posted none.
    ASSERT_EQ(static_cast<int>(listener.records.size()), expectedRecords);
    for (int slot = 0; slot < numMeterSlots; ++slot)
    {
        const sMSG& r = listener.records[static_cast<size_t>(slot)];
        EXPECT_TRUE(isMeterRecord(r));
        EXPECT_EQ(r.id, slot);
        // The record points at the row itself and carries no copy, so a reader sees whatever the
        // row holds when it looks.
        EXPECT_EQ(r.ptr, subs->meterRow(slot));
    }
}

TEST_F(Subs, ClearingZeroesEveryRowAndQueuesOneRecordPerSlot)
{
    int16_t values[maxMeterValues];
    std::fill(std::begin(values), std::end(values), int16_t{-1000});
    for (int slot = 0; slot < numMeterSlots; ++slot)
        subs->meterValues(slot, values, meterSlots[slot].count);
    subs->clear_guilevelmeter();
    // Called on the GUI thread, clearing is finished on return, so no message loop is needed. Its
    // records go to the queue function, not to the listener that receives those of meterValues.
    ASSERT_EQ(queuedOfKind('M'), numMeterSlots);
    for (int slot = 0; slot < numMeterSlots; ++slot)
    {
        EXPECT_EQ(queued[static_cast<size_t>(slot)].id, slot);
        EXPECT_EQ(queued[static_cast<size_t>(slot)].ptr, subs->meterRow(slot));
        for (int i = 0; i < meterSlots[slot].count; ++i)
            ASSERT_EQ(subs->meterRow(slot)[i], 0);
    }
}

TEST_F(Subs, EveryPassQueuesOneTick)
{
    runUntil(clock.load() + 1100);
    // A pass is due after 51 ms, which 5 ms steps meet at 55, and 1100 / 55 is 20.
    EXPECT_EQ(queuedOfKind('T'), 20) << "one tick per 55 ms at 5 ms steps";
    // Taken only after queuedOfKind has returned, since that locks the same mutex.
    std::lock_guard<std::mutex> g(queuedLock);
    EXPECT_TRUE(isTickRecord(queued.front()));
    EXPECT_EQ(queued.front().ptr, nullptr);
}

TEST_F(Subs, TheThreadSleepsUntilTheNextPassIsDue)
{
    uint32_t t = clock.load() + 1000;
    // The jump of 1000 ms makes a pass certain to be due, and the waits below count from it.
    ASSERT_TRUE(subs->poll(t));
    EXPECT_EQ(subs->msUntilNextPass(t), 51);
    EXPECT_EQ(subs->msUntilNextPass(t + 50), 1);
    EXPECT_EQ(subs->msUntilNextPass(t + 51), 0);
    EXPECT_EQ(subs->msUntilNextPass(t + 400), 0) << "overdue: at once";
    EXPECT_FALSE(subs->poll(t + 50));

    // Sleeping as the thread does gives one pass every 51 ms, within the 51 to 55 ms of a 5 ms step.
    int passes = 0;
    const uint32_t end = t + 51 * 20;
    while (static_cast<int32_t>(end - t) > 0)
    {
        // At least 1 ms is added each time, so the loop moves on even when the wait is 0.
        t += static_cast<uint32_t>(std::max(subs->msUntilNextPass(t), 1));
        passes += subs->poll(t) ? 1 : 0;
    }
    EXPECT_EQ(passes, 20);
}

TEST_F(Subs, ParameterSendsOnlineOnlyAndMixerPathsOnlyForChanges)
{
    Cparam* fader = root->ch[0]->mix->fader;
    subs->paramChange(fader);
    // Three calls, two packets: a change of this local parameter is not sent to the mixer, while
    // the explicit sendParam of setclock goes out.
    subs->paramChange(local->chan->selidx);
    subs->sendParam(root->action->setclock);
    const auto sent = link.take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].address, "/ch/01/mix/fader");
    ASSERT_EQ(sent[0].args.size(), 1u);
    EXPECT_EQ(sent[0].args[0].substr(0, 2), "f:");
    EXPECT_EQ(sent[1].address, "/-action/setclock");

    link.online = false;
    subs->paramChange(fader);
    subs->sendParam(fader);
    EXPECT_TRUE(link.take().empty());
}

// The real thread.
class SubsThreaded : public Subs
{
};

TEST_F(SubsThreaded, ThreadTicksAndStops)
{
    std::mutex m;
    std::condition_variable cv;
    int ticks = 0;
    // Takes the test clock away. Nothing would move it here, and without passing time the thread
    // would not tick three times.
    subs->setClock({});
    // The function captures locals by reference, so the thread has to be stopped before the test
    // returns.
    subs->setRecordQueue(
        [&](const sMSG& r)
        {
            if (!isTickRecord(r))
                return;
            std::lock_guard<std::mutex> g(m);
            ++ticks;
            cv.notify_all();
        });
    subs->startThread();
    {
        // The inner scope gives the mutex back before stop, because the thread may need it to get
        // out of the tick function.
        std::unique_lock<std::mutex> g(m);
        ASSERT_TRUE(cv.wait_for(g, std::chrono::seconds(10), [&] { return ticks >= 3; }));
    }
    EXPECT_TRUE(subs->stop(2000));
}

TEST_F(SubsThreaded, APendingReconnectQuestionDoesNotHoldUpStopping)
{
    dialogs.answer = 0;
    local->setup->network->status->setInt(2);
    subs->reload_subscribe_time();
    subs->startThread();
    // Jumps past the 10 s limit at once, so the real thread finds the connection lost on one of
    // its next passes.
    clock += 20000;
    // The thread goes offline and posts its question to the GUI thread, which does not run it yet.
    ASSERT_TRUE(link.waitFor([&](const std::vector<SentPacket>&) { return link.goOfflineCalls.load() > 0; }));
    // Nobody has run the message loop yet, so the question is still unanswered and the thread must
    // give up waiting for it to end within 2 s.
    EXPECT_TRUE(subs->stop(2000));
    EXPECT_FALSE(subs->isThreadRunning());
    // The box still comes up, and its late answer reaches nobody.
    ASSERT_TRUE(dispatchUntil([&] { return !dialogs.questions().empty(); }));
    EXPECT_EQ(dialogs.questions()[0].title, "       Lost connection!");
}

TEST_F(SubsThreaded, AnswerFromTheGuiThreadReachesTheWaitingThread)
{
    dialogs.answer = 0;
    local->setup->network->status->setInt(2);
    subs->reload_subscribe_time();
    subs->startThread();
    clock += 20000;
    // The loop runs the box on this thread while the other waits for the answer. The status goes
    // from 2 to 1 in goOffline and reaches 0 only after the answer, so waiting for 0 covers the
    // whole way.
    ASSERT_TRUE(dispatchUntil([&] { return local->setup->network->status->getInt() == 0; }, 10000));
    EXPECT_EQ(link.goOfflineCalls.load(), 1);
    EXPECT_TRUE(subs->stop(2000));
}

TEST_F(SubsThreaded, ClearingFromAnotherThreadZeroesTheRowsOnTheGuiThread)
{
    int16_t values[maxMeterValues];
    std::fill(std::begin(values), std::end(values), int16_t{-77});
    // 100 is the count of slot 4; any other would be refused and leave nothing to clear.
    subs->meterValues(4, values, 100);
    std::thread other([&] { subs->clear_guilevelmeter(); });
    other.join();
    // The calling thread may end before the rows are zeroed, as that work is passed to the GUI
    // thread and needs the message loop to run.
    ASSERT_TRUE(dispatchUntil([&] { return queuedOfKind('M') == numMeterSlots; }));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(subs->meterRow(4)[i], 0);
}
} // namespace corvel::test
