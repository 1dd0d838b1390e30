// The routing and analyser pages on the real link against the emulator: a click on the Aux Out grid, a default tap
// and a built-in preset reach the mixer, and a source the mixer pushes shows as the row's marker; the analyser page
// subscribes slot 4 when it opens, takes the mixer's bands, and its source choice reaches the mixer.
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_status.h"
#include "utility/routing.h"
#include "utility/rta.h"

#include <string>

namespace corvel::test
{
namespace
{
class PagesOnTheMixer : public SyncRig
{
protected:
    void TearDown() override
    {
        osc_subs = nullptr;
        SyncRig::TearDown();
    }

    // Hands the records the program posted since the last call to `deliver` to `page`, until the queue is idle.
    template <class Page> void deliver(Page& page)
    {
        for (;;)
        {
            drainQueue();
            if (delivered == listener.records.size())
                return;
            while (delivered < listener.records.size())
            {
                sMSG r = listener.records[delivered++];
                page.processMessage(&r);
            }
        }
    }

    // Waits until the emulator stores `value` (its "get" text, such as ",i 30") at `address`.
    bool mixerHolds(const std::string& address, const std::string& value)
    {
        return pumpUntil([&] { return emulator.stores(address, address + " " + value); });
    }

    static void press(Routing& page, int column, int row)
    {
        paintComponent(page);
        xRouting& grid = page.getGrid();
        const juce::Point<float> at(static_cast<float>(column * 21 + 10),
                                    static_cast<float>(grid.bodyTop() + row * 21 + 10));
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &grid, &grid, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1,
                                 false);
        grid.mouseDown(e);
        grid.mouseUp(e);
    }

    size_t delivered = 0;
    ScopedDefaultLook look;
};
} // namespace

TEST_F(PagesOnTheMixer, RoutingChangesReachTheMixerAndItsChangesShowOnThePage)
{
    startRig();
    connectAndSync();
    root->localprefs->confirm[2]->setInt(0);
    local->routing->routtapsel->setInt(0);
    delivered = listener.records.size();

    Routing aux(4);
    aux.setSize(880, 496);
    press(aux, 30, 0); // "Bus 5" for Aux 1
    EXPECT_TRUE(mixerHolds("/routing/aux/01/src", ",i 30"));

    local->routing->routtapsel->setInt(5); // "Pre EQ" for new patches
    press(aux, 3, 1);
    EXPECT_TRUE(mixerHolds("/routing/aux/02/src", ",i 3"));
    EXPECT_TRUE(mixerHolds("/routing/aux/02/pos", ",i 4"));

    Routing sends(2);
    sends.setSize(880, 496);
    click(*sends.getPresetButton(1)); // "Chn 1-16 / LR": USB 17 takes the main left
    EXPECT_TRUE(mixerHolds("/routing/usb/17/src", ",i 36"));

    // The mixer repatches Aux 3: the record reaches the page, whose grid then marks column 12.
    ASSERT_TRUE(emulator.command("push /routing/aux/03/src ,i 12"));
    ASSERT_TRUE(pumpUntil([] { return root->outputs[4]->src->getInt() == 12; }));
    deliver(aux);
    const juce::Image image = paintComponent(aux);
    const int rowCentre = aux.getShape().top + 21 * (2 + 2) + 11;
    const auto markerInk = [&](int column)
    {
        int ink = 0;
        for (int x = 74 + 21 * column + 2; x < 74 + 21 * column + 20; ++x)
            ink += image.getPixelAt(x, rowCentre).getBrightness() > 0.5f ? 1 : 0;
        return ink;
    };
    EXPECT_GT(markerInk(12), 0);
    EXPECT_EQ(markerInk(11), 0);
}

TEST_F(PagesOnTheMixer, TheAnalyserTakesTheMixersBandsAndItsSourceReachesTheMixer)
{
    startRig();
    connectAndSync();
    osc_subs = subs.get();
    delivered = listener.records.size();

    RtaPage page(nullptr);
    page.setSize(780, 398);
    page.initRta();
    ASSERT_TRUE(pumpUntil([&] { return listener.meterRecords[4] >= 3; })) << "slot 4 was not subscribed";
    deliver(page);
    EXPECT_NE(RtaPage::getrtacurve()[0], RtaPage::noData);
    EXPECT_TRUE(RigListener::rampRow(RtaPage::getrtacurve(), RtaPage::numBands)) << "one whole blob of the mixer";

    page.getSourceBox().setSelectedItemIndex(5, juce::sendNotificationSync); // "Chan 05"
    deliver(page);
    EXPECT_EQ(root->stat->rta->source->getInt(), 4);
    EXPECT_TRUE(mixerHolds("/-stat/rta/source", ",i 4"));

    // The tap follows the page's tap selector.
    const int tap = 1 - local->rta->pos->getInt();
    local->rta->pos->setInt(tap);
    deliver(page);
    EXPECT_TRUE(mixerHolds("/-stat/rta/pos", ",i " + std::to_string(tap)));
    subs->send_unsubscribe(4);
}
} // namespace corvel::test
