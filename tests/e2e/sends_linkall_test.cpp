// The sends page on the real queue and link against the emulator: with link-all on, a tap chosen on one channel
// reaches the mixer as that send's tap of all 21 inputs, and nothing else is sent, not even when the page refreshes
// from the records of its own writes and of the mixer's answers.
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_localprefs.h"
#include "pages/sends.h"

#include <gtest/gtest.h>

#include <set>

namespace corvel::test
{
namespace
{
class SendsLinkAllE2E : public SyncRig
{
protected:
    void TearDown() override
    {
        page.reset();
        SyncRig::TearDown();
    }

    // Hands the records received so far to the page, as the fader section does.
    void deliver()
    {
        while (delivered < listener.records.size())
        {
            sMSG r = listener.records[delivered++];
            page->processMessage(&r);
        }
    }
    bool waitFor(const std::function<bool()>& done)
    {
        return pumpUntil(
            [&]
            {
                deliver();
                return done();
            });
    }
    // What the emulator received from index `from` on, leaving out the subscription and presence traffic.
    std::vector<LoggedIn> settingsFrom(size_t from) const
    {
        static const std::set<std::string> upkeep = {"/renew",      "/batchsubscribe", "/unsubscribe",
                                                     "/xremotenfb", "/xinfo",          "/status"};
        const std::vector<LoggedIn> all = received();
        std::vector<LoggedIn> out;
        for (size_t k = from; k < all.size(); ++k)
            if (upkeep.count(all[k].address) == 0)
                out.push_back(all[k]);
        return out;
    }

    std::unique_ptr<ChannelSends> page;
    size_t delivered = 0;
};
} // namespace

TEST_F(SendsLinkAllE2E, ATapChosenWithLinkAllReachesTheMixerForAll21InputsAndNothingElseIsSent)
{
    startRig();
    ScopedDefaultLook look;
    page = std::make_unique<ChannelSends>(nullptr);
    page->setSize(989, 334);
    connectAndSync();
    root->localprefs->sendslink->setInt(1);
    drainQueue();
    page->setParams(4);
    deliver();
    ASSERT_NE(root->ch[4]->mix->send[2]->tap->getInt(), 4);
    const size_t before = markEnd();

    click(page->tapButton(2, 4));
    drainQueue();
    std::vector<std::string> expected;
    for (int input = 0; input < 21; ++input)
        expected.push_back(root->ch[input]->mix->send[2]->tap->getPath() + std::string(" 4"));
    const auto taps = [&]
    {
        std::vector<std::string> out;
        for (const LoggedIn& in : settingsFrom(before))
            out.push_back(in.address + " " + in.firstArg);
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return taps().size() >= expected.size(); })) << "the taps did not all arrive";

    // The page takes the records of its writes and the mixer's answers; a request sent last marks the end.
    // (Draining pumps the message loop, and meter records keep arriving, so it is done once, not as a condition.)
    drainQueue();
    deliver();
    markEnd();
    std::vector<std::string> got = taps();
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(page->tapButton(2, 4).getToggleState());
    const std::string stored = emulator.command("get /rtn/4/mix/03/tap").value_or("");
    EXPECT_NE(stored.find("4"), std::string::npos) << stored;
    EXPECT_TRUE(dialogs.asked.empty());
}
} // namespace corvel::test
