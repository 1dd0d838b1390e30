// The rig of the end-to-end effects tests: the real trees, queue and link against the emulator (`SyncRig`) with the
// effects page, which is handed the program's records as the fader section hands them.
#pragma once

#include "e2e/sync_harness.h"

#include "effects/fx.h"

#include <functional>
#include <memory>

namespace corvel::test
{
class EffectsPageRig : public SyncRig
{
protected:
    void SetUp() override
    {
        initializePfactory();
        SyncRig::SetUp();
    }
    void TearDown() override
    {
        page.reset();
        SyncRig::TearDown();
    }

    // Hands the records the program has posted since the last call to the page. Returns how many.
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
    bool pumpFeeding(const std::function<bool()>& done)
    {
        return pumpUntil(
            [&]
            {
                feed();
                return done();
            });
    }

    std::unique_ptr<ChannelEffect> page;
    size_t fed = 0;
};
} // namespace corvel::test
