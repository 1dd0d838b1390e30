// The rig of the effects page against the emulator: the real queue and link of `SyncRig`, the effects page handed
// the program's records as the fader section hands them, and what the mixer received and stores for an effect
// parameter of unit 1.
#pragma once

#include "e2e/sync_harness.h"

#include "effects/fx.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace corvel::test
{
class EffectsPageRig : public SyncRig
{
protected:
    void SetUp() override
    {
        initializePfactory();
        SyncRig::SetUp();
        // Offline, so that the first algorithm chosen online is a change the mixer hears of.
        root->fx[0]->type->setInt(0);
    }
    void TearDown() override
    {
        page.reset();
        SyncRig::TearDown();
    }

    // Hands the records the program has posted since the last call to the page, as the fader section does.
    int feed()
    {
        int n = 0;
        for (; fed < listener.records.size(); ++fed, ++n)
        {
            sMSG r = listener.records[fed];
            page->processMessage(&r);
        }
        return n;
    }
    // Feeds until the queue holds nothing more for the page.
    void settle()
    {
        do
            drainQueue();
        while (feed() > 0);
    }
    // Gives the first effect unit algorithm `alg` and feeds the page what the change posts.
    void setAlgorithm(int alg)
    {
        for (int t = 0; t < Cfxdsp::numAlgorithms; ++t)
            if (fxdsp.getAlgNum(t) == alg)
                root->fx[0]->type->setInt(t);
        settle();
        ASSERT_EQ(root->fx[0]->algorithm(), alg);
    }
    bool pumpFeeding(const std::function<bool()>& done)
    {
        return pumpUntil(
            [&]
            {
                feed();
                return done();
            });
    }
    // The values the mixer received for /fx/1/par/NN, in order.
    std::vector<std::string> setsOf(int index) const
    {
        char address[32];
        std::snprintf(address, sizeof address, "/fx/1/par/%02d", index + 1);
        std::vector<std::string> values;
        for (const auto& e : received())
            if (e.address == address && !e.tags.empty())
                values.push_back(e.firstArg);
        return values;
    }
    // The value the mixer stores for /fx/1/par/NN (its answer without the address).
    std::string stored(int index)
    {
        char command[40];
        std::snprintf(command, sizeof command, "get /fx/1/par/%02d", index + 1);
        const auto answer = emulator.command(command);
        const size_t blank = answer ? answer->find(' ') : std::string::npos;
        return blank == std::string::npos ? std::string() : answer->substr(blank);
    }

    std::unique_ptr<ChannelEffect> page;
    size_t fed = 0;
};
} // namespace corvel::test
