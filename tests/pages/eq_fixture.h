// The fixture of the equaliser page tests: the channel-page fixture, the local settings the pages use put back to
// their start values around every test (the local tree is the program's), and a subscription object whose packets a
// fake link records, read back as a log of slot subscriptions ("+4", "-4").
#pragma once

#include "link/OscSubscription.h"
#include "link/sync_fixture.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "pages/eqcommon.h"
#include "pages/pages_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace corvel::test
{
class EqPageTest : public PageTest
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        resetLocal();
        forget();
        savedSubs = osc_subs;
        subs = std::make_unique<OscSub>(nullptr);
        subs->attach(&fakeLink, nullptr, nullptr);
        osc_subs = subs.get();
    }
    void TearDown() override
    {
        osc_subs = savedSubs;
        subs.reset();
        resetLocal();
        PageTest::TearDown();
    }

    // The local values the equaliser pages read or write, at their start values.
    static void resetLocal()
    {
        Crtasetup* rta = local->rta;
        rta->visibility->setInt(7);
        rta->gain->setInt(0);
        rta->autogain->setInt(1);
        rta->source->setInt(-1);
        for (Cparam* p : {rta->pos, rta->mode, rta->oneq, rta->preeq, rta->modeeq, rta->srceq, rta->soloprio,
                          rta->rtaongeq, rta->modegeq, rta->geqpost})
            p->setInt(0);
        local->chan->selidx->setInt(0);
        local->chan->eqband->setInt(0);
        for (Cparam* p : local->chan->cheqgain)
            p->setFloat(0.0f);
        local->chntab->setInt(-1);
    }

    // The subscriptions sent since the last call: "+N" for slot N subscribed, "-N" for it ended.
    std::vector<std::string> subscriptions()
    {
        std::vector<std::string> out;
        for (const SentPacket& p : fakeLink.take())
        {
            if (p.args.empty() || p.args[0].rfind("s:meters/", 0) != 0)
                continue;
            const std::string slot = p.args[0].substr(9);
            if (p.address == "/batchsubscribe")
                out.push_back("+" + slot);
            else if (p.address == "/unsubscribe")
                out.push_back("-" + slot);
        }
        return out;
    }

    // A slot-4 row: band i at `top` dB minus one dB per band.
    static std::vector<int16_t> bandRow(float top)
    {
        std::vector<int16_t> row(eqoverlay::numBands);
        for (int i = 0; i < eqoverlay::numBands; ++i)
            row[static_cast<size_t>(i)] = dB(top - static_cast<float>(i % 40));
        return row;
    }

    // A change record of `p`, as the trees post it.
    static sMSG changeOf(Cparam* p, uint8_t op, uint16_t id) { return makeRecord('N', op, id, p); }

    FakeLink fakeLink;
    std::unique_ptr<OscSub> subs;

private:
    OscSub* savedSubs = nullptr;
};

// The fixture with one page of class `Page`, built without the main content component for each test.
template <class Page> class EqPageOf : public EqPageTest
{
protected:
    void SetUp() override
    {
        EqPageTest::SetUp();
        page = std::make_unique<Page>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        EqPageTest::TearDown();
    }

    std::unique_ptr<Page> page;
};
} // namespace corvel::test
