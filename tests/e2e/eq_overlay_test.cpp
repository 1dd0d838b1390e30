// End-to-end: the EQ tab page against the emulator. With both analyser overlays on and the EQ tab shown, each view
// (a channel's and a bus's parametric page, the graphic page under "GEQ" and "TEQ") subscribes the analyser slot,
// asks the mixer to analyse the shown strip, and draws the emulator's band ramp behind its controls; switching both
// overlays off ends the emulator's slot-4 subscription.
#include "e2e/sync_harness.h"

#include "controls/controls_fixture.h"
#include "model/pfactory_local.h"
#include "model/pfactory_status.h"
#include "pages/chaneq.h"
#include "pages/eqcommon.h"
#include "pages/geq.h"
#include "pages/peq.h"
#include "support/GuiTestSupport.h"

#include <sstream>

namespace corvel::test
{
namespace
{
// The slots the emulator's "clients" listing holds subscriptions of.
std::vector<int> subscribedSlots(const std::string& clients)
{
    std::vector<int> out;
    std::istringstream lines(clients);
    std::string line, word;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::vector<std::string> w;
        while (words >> word)
            w.push_back(word);
        if (w.size() >= 5 && w[0] == "subscription" && w[3] == "slot")
            out.push_back(std::stoi(w[4]));
    }
    return out;
}

class EqOverlayEmulator : public SyncRig
{
protected:
    void SetUp() override
    {
        SyncRig::SetUp();
        savedComm = osc_comm;
        savedSubs = osc_subs;
    }
    void TearDown() override
    {
        page.reset();
        for (Cparam* p : {local->rta->oneq, local->rta->rtaongeq, local->rta->autogain})
            p->setInt(p == local->rta->autogain ? 1 : 0);
        local->chntab->setInt(-1);
        osc_comm = savedComm;
        osc_subs = savedSubs;
        SyncRig::TearDown();
    }

    // Hands the page every record the program posted since the last call, as the fader section does on the EQ tab.
    void forward()
    {
        for (; forwarded < listener.records.size(); ++forwarded)
            page->processMessage(&listener.records[forwarded]);
    }
    // Pumps and forwards until `count` further slot-4 records have reached the page.
    bool bandsArrive(int count)
    {
        const int until = listener.meterRecords[eqoverlay::rtaSlot] + count;
        return pumpUntil(
            [&]
            {
                forward();
                return listener.meterRecords[eqoverlay::rtaSlot] >= until;
            });
    }
    int emulatorValue(const char* address)
    {
        const auto store = dump();
        const auto it = store.find(address);
        return it != store.end() ? static_cast<int>(it->second.number) : -1;
    }

    ScopedDefaultLook look;
    std::unique_ptr<ChannelEq> page;
    size_t forwarded = 0;

private:
    osc::OscCom* savedComm = nullptr;
    OscSub* savedSubs = nullptr;
};
} // namespace

TEST_F(EqOverlayEmulator, EachViewDrawsTheEmulatorsBandsAndAsksForItsStrip)
{
    startRig();
    connectAndSync();
    osc_comm = link.get();
    osc_subs = subs.get();
    local->chntab->setInt(eqoverlay::eqTab);
    local->rta->oneq->setInt(1);
    local->rta->rtaongeq->setInt(1);
    local->rta->autogain->setInt(0);
    page = std::make_unique<ChannelEq>(nullptr);
    page->setBounds(0, 0, 920, 334);
    drainQueue();
    forwarded = listener.records.size();

    struct View
    {
        int strip, mode;
        const char* file;
    };
    for (const View& v : {View{3, 0, "e2e_peq_channel.png"}, View{22, 0, "e2e_peq_bus.png"},
                          View{22, 1, "e2e_geq_bus.png"}, View{22, 2, "e2e_teq_bus.png"}})
    {
        SCOPED_TRACE(v.file);
        if (v.strip == 22)
            root->ch[22]->eq->mode->setInt(v.mode);
        local->chan->selidx->setInt(v.strip);
        page->setParams(v.strip);
        ASSERT_EQ(page->getTabs().getCurrentTabIndex(), v.mode);
        // The page first takes the records of the change itself (a strip or mode change sets the display up afresh
        // and clears it), so that the blobs counted below are the ones it keeps.
        drainQueue();
        forward();
        ASSERT_TRUE(bandsArrive(3)) << "no analyser bands arrived";
        const short* bands = v.mode == 0 ? ChannelPeq::getrtacurve() : ChannelGeq::getRtaCurve();
        EXPECT_TRUE(RigListener::rampRow(bands, eqoverlay::numBands)) << "the page holds one whole blob";
        EXPECT_NE(bands[0], eqoverlay::noData);
        drainQueue();
        EXPECT_EQ(emulatorValue("/-stat/rta/source"), v.strip) << "the page on screen chose the analysed strip";

        const juce::Image image = page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
        ASSERT_TRUE(saveArtefactPng(image, v.file));
        // The ramp's loud bands stand as bars over a good part of the analyser display.
        const juce::Component& display =
            v.mode == 0 ? static_cast<juce::Component&>(page->getPeq().widgets().rta) : page->getGeq().widgets().rta;
        const juce::Rectangle<int> area = page->getLocalArea(&display, display.getLocalBounds());
        int lit = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const juce::Colour c = image.getPixelAt(x, y);
                lit += c.getBlue() > 0x50 && c.getRed() < 0x30 ? 1 : 0;
            }
        EXPECT_GT(lit, area.getWidth() * area.getHeight() / 5);
    }

    local->rta->oneq->setInt(0);
    local->rta->rtaongeq->setInt(0);
    drainQueue();
    forward();
    const auto clients = emulator.command("clients");
    ASSERT_TRUE(clients);
    const std::vector<int> slots = subscribedSlots(*clients);
    EXPECT_EQ(std::count(slots.begin(), slots.end(), eqoverlay::rtaSlot), 0) << *clients;
}
} // namespace corvel::test
