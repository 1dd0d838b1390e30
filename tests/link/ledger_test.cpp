// The account of what the console owes: which echo pays which value, what may land on a leaf while its newest value
// is owed, which message answers a request, what is presumed lost and read again.
#include "link/ConsoleLedger.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One millisecond past the limit, so an upkeep at this time finds a value sent at 0 overdue; `lost
// - 2` is still one millisecond inside it.
constexpr uint32_t lost = CconsoleLedger::presumedLostMs + 1;

// One scripted event, written as {what, position, atMs, lands}. A tick or backlog has no use for a
// position but must still give a 0 there to reach `atMs`.
struct Step
{
    enum
    {
        send,    // the editor sends the position
        write,   // the user writes the leaf again; the write waits in the queue, not yet sent
        arrive,  // a message of the console with the position arrives (is queued, then judged)
        answer,  // the same, as the answer to a request
        early,   // a message queued before the step that follows it, judged after it
        tick,    // the upkeep at `atMs`, everything applied
        backlog, // the upkeep at `atMs` while datagrams still wait to be applied
    } what;
    int position = 0;
    // Passed to the ledger for sends and upkeeps only. On an arrival it just shows the order,
    // since a message is judged by its change-clock moment.
    uint32_t atMs = 0;
    bool lands = false; // for a message: whether it may land
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
    bool reread; // the leaf waits to be read again at the end
};

// Each case replays its steps on a ledger of its own, checks every arrival against `lands`, and at
// the end looks at what waits to be read again.
TEST(ConsoleLedger, EchoesPayTheValuesSentAndNothingOlderUndoesTheNewest)
{
    const uint32_t payable = CconsoleLedger::payableMs;
    // Sends keep `atMs` at 0, so a value's age at a tick is the tick's own time. In the drag 50,
    // 60, 50, the first echo of 50 matches two owed values. Were it to pay the newest, the later
    // echo of 60 would find nothing owed and could land over the final 50.
    const Case cases[] = {
        {"a set and its echo", {{Step::send, 10}, {Step::arrive, 10, 5, true}}, false},
        {"two sets: the first echo is of a replaced value",
         {{Step::send, 10}, {Step::send, 20}, {Step::arrive, 10, 5, false}, {Step::arrive, 20, 6, true}},
         false},
        {"a drag 50 -> 60 -> 50: the first 50 pays the oldest only",
         {{Step::send, 50},
          {Step::send, 60},
          {Step::send, 50},
          {Step::arrive, 50, 5, false},
          {Step::arrive, 60, 6, false},
          {Step::arrive, 50, 7, true}},
         false},
        {"one echo lost: the last pays both, then a change lands",
         {{Step::send, 10}, {Step::send, 20}, {Step::arrive, 20, 5, true}, {Step::arrive, 30, 2000, true}},
         false},
        {"two echoes lost, then a change of another surface",
         {{Step::send, 10}, {Step::send, 20}, {Step::send, 30}, {Step::arrive, 30, 5, true}, {Step::arrive, 40, 9, true}},
         false},
        {"three echoes lost: presumed lost, the change lands, the leaf is read again",
         {{Step::send, 10},
          {Step::send, 20},
          {Step::send, 30},
          {Step::arrive, 40, 500, false},
          {Step::tick, 0, lost},
          {Step::arrive, 40, lost + 1, true}},
         true},
        {"a change before the echo is refused, and read again once the echo is in",
         {{Step::send, 10}, {Step::arrive, 40, 5, false}, {Step::arrive, 10, 6, true}},
         true},
        {"an answer refused before the echo is no refusal",
         {{Step::send, 10}, {Step::answer, 40, 5, false}, {Step::arrive, 10, 6, true}},
         false},
        {"an echo later than its presumed loss pays but does not undo the change that came meanwhile",
         {{Step::send, 10}, {Step::tick, 0, lost}, {Step::arrive, 40, lost + 1, true}, {Step::arrive, 10, lost + 2, false},
          {Step::arrive, 50, lost + 3, true}},
         true},
        {"nothing is presumed lost while datagrams wait to be applied",
         {{Step::send, 10}, {Step::backlog, 0, lost}, {Step::arrive, 40, lost + 1, false}, {Step::arrive, 10, lost + 2, true}},
         true},
        {"a message queued before the value was sent is not its echo",
         {{Step::early, 10}, {Step::send, 10}, {Step::arrive, 10, 5, true}},
         true},
        {"an owed value lapses after its payable time",
         {{Step::send, 10}, {Step::tick, 0, lost}, {Step::tick, 0, payable + 1}, {Step::arrive, 10, payable + 2, true}},
         true},
        {"an echo while the user's next value waits to be sent does not undo it",
         {{Step::send, 10}, {Step::write, 20}, {Step::arrive, 10, 5, false}, {Step::send, 20}, {Step::arrive, 20, 6, true}},
         false},
        {"nothing owed: every change lands", {{Step::arrive, 10, 0, true}, {Step::arrive, 20, 1, true}}, false},
    };
    initializePfactory();
    Cparam& fader = *root->ch[0]->mix->fader;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Owed values and rereads must not leak from one case into the next; the fader and the
        // change clock do carry over.
        CconsoleLedger ledger;
        // 0 means that no early message is waiting to be judged.
        uint64_t earlyMoment = 0;
        int earlyPosition = 0;
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            const Step& s = c.steps[k];
            switch (s.what)
            {
                case Step::send:
                    // Only the debt is recorded; the fader itself is not set. The null text marks
                    // a leaf compared by position.
                    ledger.valueSent(fader, s.position, nullptr, s.atMs);
                    break;
                case Step::write:
                    // The ledger is not told of this write. It owes only the 10, which its echo
                    // pays, so the echo's refusal has to come from the leaf's own newer change.
                    fader.setInt(s.position);
                    break;
                case Step::early:
                    // The moment is taken before the next send and kept, so the message counts as
                    // older than the value although it is judged later.
                    earlyMoment = advanceChangeClock();
                    earlyPosition = s.position;
                    break;
                case Step::arrive:
                case Step::answer:
                    // Advancing the clock here queues the message after everything so far, which
                    // lets it count as an echo. The last argument marks an answer, whose refusal
                    // leaves no reread behind.
                    EXPECT_EQ(ledger.mayLand(fader, s.position, nullptr, advanceChangeClock(), s.what == Step::answer),
                              s.lands)
                        << "step " << k;
                    break;
                case Step::tick:
                case Step::backlog:
                    // The flag says whether everything received has been applied. With a backlog
                    // it is false and nothing may be presumed lost, because the echo may still be
                    // waiting.
                    ledger.upkeep(s.atMs, s.what == Step::tick);
                    break;
            }
            // Judged straight after the send. The early 10 equals the owed 10 but was queued
            // before it, so it must not pay; the next 10 does, and the refusal leaves a reread.
            if (earlyMoment != 0 && s.what == Step::send)
            {
                EXPECT_FALSE(ledger.mayLand(fader, earlyPosition, nullptr, earlyMoment, false))
                    << "the newest value is still owed";
                earlyMoment = 0;
            }
        }
        std::string address;
        // Taking a reread also removes it, so this call is made once, after the last step.
        EXPECT_EQ(ledger.takeReread(address), c.reread);
        if (c.reread)
        {
            EXPECT_EQ(address, fader.getPath());
        }
        EXPECT_FALSE(ledger.takeReread(address)) << "read again once";
    }
}

TEST(ConsoleLedger, TheFirstMessageQueuedAfterARequestIsItsAnswerAndAppliesAsOfTheRequest)
{
    CconsoleLedger ledger;
    const std::string mix = "/ch/01/mix";
    bool answer = false;
    // Each call also rewrites `answer`, so it has to be checked before the next call.
    const auto momentOf = [&](const std::string& a, uint64_t queued)
    { return ledger.messageMoment(a.data(), static_cast<int>(a.size()), queued, answer); };

    const uint64_t before = advanceChangeClock();
    ledger.requestSent(mix.data(), static_cast<int>(mix.size()), 0);
    // Reads the clock without advancing it, which gives the moment the request was recorded at.
    const uint64_t requested = changeClockNow();
    EXPECT_EQ(momentOf(mix, before), before) << "queued before the request went out";
    EXPECT_FALSE(answer);
    const uint64_t other = advanceChangeClock();
    EXPECT_EQ(momentOf("/ch/02/mix", other), other) << "another address";
    EXPECT_FALSE(answer);
    const uint64_t arrived = advanceChangeClock();
    // The answer gets the request's moment, not its own, so a leaf changed between the two counts
    // as newer than the answer.
    EXPECT_EQ(momentOf(mix, arrived), requested);
    EXPECT_TRUE(answer);
    const uint64_t again = advanceChangeClock();
    EXPECT_EQ(momentOf(mix, again), again) << "once paid, a request protects nothing";
    EXPECT_FALSE(answer);

    // A resend owes again; the first answer pays both, as of the first.
    ledger.requestSent(mix.data(), static_cast<int>(mix.size()), 0);
    // Read between the two sends, to tell the first request's moment from the resend's.
    const uint64_t first = changeClockNow();
    ledger.requestSent(mix.data(), static_cast<int>(mix.size()), 0);
    EXPECT_EQ(momentOf(mix, advanceChangeClock()), first);
    EXPECT_TRUE(answer);
    const uint64_t copy = advanceChangeClock();
    EXPECT_EQ(momentOf(mix, copy), copy);
    EXPECT_FALSE(ledger.owesAnything());
}

TEST(ConsoleLedger, WhatIsPresumedLostIsReadAgainOnceAndANodeSentNever)
{
    initializePfactory();
    CconsoleLedger ledger;
    const std::string asked = "/ch/03/mix";
    const std::string sent = "/ch/04/mix";
    ledger.requestSent(asked.data(), static_cast<int>(asked.size()), 0);
    // A node sent owes its answer and each value it carries, and is never read again.
    ledger.requestSent(sent.data(), static_cast<int>(sent.size()), 0, CconsoleLedger::Treread::never);
    // Index 3 is strip 04, so this is a leaf under the node in `sent`.
    ledger.valueSent(*root->ch[3]->mix->fader, 300, nullptr, 0, CconsoleLedger::Treread::never);
    ledger.upkeep(lost - 2, true);
    std::string address;
    EXPECT_FALSE(ledger.takeReread(address)) << "not yet";
    // All three debts are overdue now, but only `asked` may come out; the second take proves that
    // the other two were left out.
    ledger.upkeep(lost, true);
    ASSERT_TRUE(ledger.takeReread(address));
    EXPECT_EQ(address, asked);
    EXPECT_FALSE(ledger.takeReread(address));
    EXPECT_FALSE(ledger.takeOverflow());

    // Past the list's room, the whole set is read again instead.
    static_assert(CconsoleLedger::maxRereads + 1 <= 2 * numStrips, "two leaves of each strip suffice");
    // Names one leaf more than the list holds, all different: the faders of all strips first, then
    // from `s == numStrips` on, back at strip 0, the `on` leaves.
    for (int s = 0; s < static_cast<int>(CconsoleLedger::maxRereads) + 1; ++s)
    {
        Cchmix* mix = root->ch[s % numStrips]->mix;
        ledger.valueSent(s < numStrips ? *mix->fader : *mix->on, 1, nullptr, 0);
    }
    ledger.upkeep(lost, true);
    EXPECT_TRUE(ledger.takeOverflow());
    EXPECT_FALSE(ledger.takeOverflow());

    // Presumed loss alone does not end a debt, since a late echo can still pay it; clearing does.
    ledger.clear();
    EXPECT_FALSE(ledger.owesAnything());
}

TEST(ConsoleLedger, ATextLeafIsPaidByItsText)
{
    initializePfactory();
    CconsoleLedger ledger;
    const Cparam& name = *root->ch[0]->config->name;
    // Both sends give position 0, so only the text can tell the two values apart.
    ledger.valueSent(name, 0, "Kick", 0);
    ledger.valueSent(name, 0, "Snare", 0);
    // Kick pays the older debt and leaves Snare owed. Tom then matches nothing owed, and its
    // refusal is what leaves the reread checked at the end.
    EXPECT_FALSE(ledger.mayLand(name, 0, "Kick", advanceChangeClock(), false)) << "a replaced text";
    EXPECT_FALSE(ledger.mayLand(name, 0, "Tom", advanceChangeClock(), false)) << "another text while one is owed";
    EXPECT_TRUE(ledger.mayLand(name, 0, "Snare", advanceChangeClock(), false));
    std::string address;
    EXPECT_TRUE(ledger.takeReread(address)) << "the refused text is read again";
    EXPECT_EQ(address, name.getPath());
}
} // namespace
