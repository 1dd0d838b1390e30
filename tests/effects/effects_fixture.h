// The effects tests' rig: the effects page on a fresh mixer tree, a record pump that hands every record the trees
// post (and those the page's own reactions post) to the page as the fader section does, and small helpers to put an
// algorithm on a slot and to find parts.
#pragma once

#include "controls/controls_fixture.h"
#include "effects/fx.h"
#include "model/fresh_root.h"
#include "model/os_msg.h"
#include "model/pfactory_local.h"
#include "model/record_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvel::test
{
// Builds the program's two trees once (the local tree stays the program's).
struct PfactoryReady
{
    PfactoryReady() { initializePfactory(); }
};

// The mixer's type value of algorithm `alg`.
inline int typeOf(int alg)
{
    for (int t = 0; t < Cfxdsp::numAlgorithms; ++t)
        if (fxdsp.getAlgNum(t) == alg)
            return t;
    ADD_FAILURE() << "no type value for algorithm " << alg;
    return 0;
}

class EffectsTest : public ::testing::Test, private PfactoryReady
{
protected:
    static constexpr int pageWidth = 989;
    static constexpr int pageHeight = 306;

    EffectsTest()
    {
        resetLocal();
        for (int s = 0; s < ChannelEffect::numSlots; ++s)
            root->fx[s]->type->setInt(typeOf(0));
        sink.take();
        page = std::make_unique<ChannelEffect>(nullptr);
        page->setSize(pageWidth, pageHeight);
        pump();
    }
    ~EffectsTest() override
    {
        page.reset();
        drainMessages();
        resetLocal();
    }

    static void resetLocal()
    {
        for (int s = 0; s < ChannelEffect::numSlots; ++s)
            local->effects[s]->fxlayer->setInt(0);
    }

    // Hands the records posted so far, and those that handling them posts, to the page one by one; `between` runs
    // after each record (a user acting while records are on their way). Returns the number handed.
    int pump(const std::function<void(const sMSG&)>& between = {})
    {
        int n = 0;
        for (auto records = sink.take(); !records.empty(); records = sink.take())
            for (sMSG& r : records)
            {
                page->processMessage(&r);
                ++n;
                if (between)
                    between(r);
            }
        return n;
    }

    // Puts algorithm `alg` on the slot and hands the records to the page.
    void setAlgorithm(int slot, int alg)
    {
        root->fx[slot]->type->setInt(typeOf(alg));
        pump();
    }

    Cparam* fxlayer(int slot) const { return local->effects[slot]->fxlayer; }

    ScopedMixerTree tree;
    RecordingSink sink;
    std::unique_ptr<ChannelEffect> page;
};
} // namespace corvel::test
