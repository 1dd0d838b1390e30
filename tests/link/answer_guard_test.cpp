// The guard's account of the answers the console owes for the values the editor sent: each message for a parameter
// alone pays the oldest, one that pays for a value since replaced is not to be applied, and debts end with their life.
#include "link/AnswerGuard.h"
#include "model/pfactory.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Step
{
    enum
    {
        send,   // the editor sends a value of the parameter
        arrive, // a message for the parameter alone arrives
    } what;
    uint32_t atMs;
    bool outdated = false; // for an arrival: not to be applied
};

TEST(AnswerGuard, EachArrivalPaysTheOldestDebtAndOnlyAReplacedValuesAnswerIsOutdated)
{
    const uint32_t life = CanswerGuard::requestLifeMs;
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one value, its answer", {{Step::send, 0}, {Step::arrive, 5, false}}},
        {"two values, both answers",
         {{Step::send, 0}, {Step::send, 1}, {Step::arrive, 5, true}, {Step::arrive, 6, false}}},
        {"an answer that comes between two values is the first's",
         {{Step::send, 0}, {Step::arrive, 2, false}, {Step::send, 3}, {Step::arrive, 5, false}}},
        {"nothing owed: a change of the console", {{Step::arrive, 0, false}}},
        {"after the answers, a change of the console",
         {{Step::send, 0}, {Step::send, 1}, {Step::arrive, 2, true}, {Step::arrive, 3, false}, {Step::arrive, 4}}},
        {"debts past their life are forgotten", {{Step::send, 0}, {Step::send, 1}, {Step::arrive, life + 2, false}}},
    };
    initializePfactory();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CanswerGuard guard;
        const Cparam* fader = root->ch[0]->mix->fader;
        uint64_t number = 0;
        for (const Step& s : c.steps)
        {
            if (s.what == Step::send)
                guard.writeValue(fader, s.atMs, [&] { return ++number; });
            else
                EXPECT_EQ(guard.isOutdatedAnswer(fader, s.atMs), s.outdated) << "at " << s.atMs << " ms";
        }
        EXPECT_FALSE(guard.owesAnswers());
    }
}

TEST(AnswerGuard, DebtsAreKeptForEachParameterApartAndAnUnwrittenValueOwesNothing)
{
    initializePfactory();
    CanswerGuard guard;
    const Cparam* a = root->ch[0]->mix->fader;
    const Cparam* b = root->ch[1]->mix->fader;
    uint64_t number = 0;
    guard.writeValue(a, 0, [&] { return ++number; });
    guard.writeValue(b, 0, [&] { return ++number; });
    guard.writeValue(a, 0, [&] { return ++number; });
    guard.writeValue(b, 0, [] { return uint64_t{0}; }); // not written: owes nothing
    EXPECT_FALSE(guard.isOutdatedAnswer(b, 1)) << "b's one value is its last";
    EXPECT_TRUE(guard.isOutdatedAnswer(a, 1));
    EXPECT_FALSE(guard.isOutdatedAnswer(a, 1));
    EXPECT_FALSE(guard.owesAnswers());
}
} // namespace
