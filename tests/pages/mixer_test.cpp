// The Mixer tab page: which columns a record reaches, the column layout, re-binding on a model change, and, inside
// the real main window, clicks on a column opening the channel pages, with a screenshot of a bus-heavy state.
#include "pages/mixer.h"

#include "app/MainWindow.h"
#include "app/app_fixture.h"
#include "controls/buttoncontrol.h"
#include "controls/colours.h"
#include "controls/fadercontrol.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "model/pfactory_strip.h"
#include "pages/pages_fixture.h"
#include "surface/fadersection.h"
#include "surface/mixerstrip_fixture.h"
#include "surface/surface_fixture.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::argb;

// Holds the page alone, without a main window, for tests that look only at bindings and layout.
class MixerPageTest : public corvel::test::PageTest
{
protected:
    // The width is that of 21 columns side by side, which puts column j at x = 47 * j.
    MixerPageTest() : page(nullptr) { page.setBounds(0, 0, 21 * MixerStrip::stripWidth, MixerStrip::mixerHeight); }

    // Writes a parameter and then delivers the change to the page, so an expectation may follow
    // directly. Setting the parameter alone would leave the columns as they were.
    void set(Cparam* p, int v)
    {
        p->setInt(v);
        deliver(page);
    }

    ChannelMixer page;
};

// Runs the page inside the real main window, for tests where a click must travel through the tabs
// and the selection.
class MixerShellTest : public corvel::test::ShellTest
{
protected:
    MixerShellTest()
        : window("main", juce::Colours::black, 0, true), mc(std::make_unique<MainContentComponent>(&window))
    {
        // Non-owned means that the window will not delete the content; mc keeps the ownership, and
        // the destructor has to detach it.
        window.setContentNonOwned(mc.get(), true);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        // Start-up records are worked off here, so that a test begins with an empty queue.
        EXPECT_TRUE(drainQueue());
    }
    // The order matters. Call-outs are closed first and the window states saved while the content
    // still exists; then the window lets go of the content before mc destroys it, so it never
    // holds a pointer to a deleted component.
    ~MixerShellTest() override
    {
        corvel::test::closeCallOuts();
        mc->saveWindowsStates(false);
        window.clearContentComponent();
        mc.reset();
    }

    FaderSection& section() { return *mc->faderSection; }
    ChannelMixer& mixer() { return *section().mixerPage; }
    // Switches the tab, then runs the pending messages and after them the queue, so the new page
    // is up to date on return. A failed ASSERT leaves only this helper; the calling test goes on.
    void showTab(int tab)
    {
        section().pageTabs->setCurrentTabIndex(tab, true);
        corvel::test::drainMessages();
        ASSERT_TRUE(drainQueue());
    }

    // Declared before mc because mc is constructed with its address; members are also destroyed in
    // reverse, so the window outlives the content.
    juce::DocumentWindow window;
    std::unique_ptr<MainContentComponent> mc;
};

} // namespace

TEST(MixerPageRouting, RecordsReachTheirColumns)
{
    struct Case
    {
        const char* what;
        char kind;
        int op, id;
        bool all;
        // The single column reached, or -1 when the record reaches all of them or none; the flag
        // before it tells those two apart.
        int one;
    };
    // Strips 0 to 20 have a column. Strip 20 is therefore the last that maps to itself, while 21
    // and 25 are buses and reach nothing. Configuration, link and headamp records go to all
    // columns whatever their id, since several columns can depend on one of them.
    const Case cases[] = {
        {"strip config", 'N', ntConfig, 24, true, -1},
        {"links", 'N', ntLink, 0, true, -1},
        {"headamp", 'N', ntHeadamp, 20, true, -1},
        {"gate of strip 3", 'N', ntGate, 3, false, 3},
        {"send of strip 20", 'N', ntSend, 20, false, 20},
        {"eq of bus 5", 'N', ntEq, 25, false, -1},
        {"eq of strip 21", 'N', ntEq, 21, false, -1},
        {"local", 'N', ntLocal, 0, false, 0},
        {"tick", 'T', 3, 0, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const sMSG m = makeMessageRecord(c.kind, static_cast<uint8_t>(c.op), static_cast<uint16_t>(c.id), nullptr);
        const mixerpage::Columns to = mixerpage::columnsOf(m);
        EXPECT_EQ(mixerpage::reachesEveryColumn(m), c.all);
        EXPECT_EQ(to.all, c.all);
        EXPECT_EQ(to.one, c.one);
    }
    // Only the slot number decides the routing, so rows of zeros are enough: slot 6 goes to all
    // columns, slot 0 to none.
    std::vector<int16_t> row(39, 0), other(40, 0);
    EXPECT_TRUE(mixerpage::columnsOf(makeMeterRecord(6, row.data())).all);
    EXPECT_FALSE(mixerpage::columnsOf(makeMeterRecord(0, other.data())).all);
    EXPECT_EQ(mixerpage::columnsOf(makeMeterRecord(0, other.data())).one, -1);
}

TEST_F(MixerPageTest, LayoutLinksHeadampsAndModelChange)
{
    EXPECT_EQ(page.getName(), "Mixer");
    for (int j = 0; j < mixerpage::numColumns; ++j)
    {
        EXPECT_EQ(page.column(j).getStrip(), j);
        EXPECT_EQ(page.column(j).getBounds(), juce::Rectangle<int>(47 * j, 0, 47, 370)) << j;
    }

    set(root->config->buslink[1], 1);
    // Link 1 joins sends 2 and 3, counted from 0. The fader of send 3 gives way, and pair pan 1 is
    // bound to the pan of send 2, the first of the pair.
    for (int j = 0; j < mixerpage::numColumns; ++j)
    {
        EXPECT_FALSE(page.column(j).getSendFader(3)->isVisible()) << j;
        EXPECT_EQ(page.column(j).getPairPan(1)->param, root->ch[j]->mix->send[2]->pan) << j;
    }

    set(root->ch[4]->config->insrc, 6);
    set(root->ch[9]->config->insrc, 6);
    set(root->headamp[6]->gain, 33);
    // Columns 4 and 9 share source 6, so a single gain change has to show in both.
    for (int j : {4, 9})
        EXPECT_EQ(static_cast<int>(page.column(j).getGainFader()->getValue()), 33)
            << "every column on headamp 7 follows it, column " << j;

    set(root->ch[3]->config->insrc, 12);
    // The source stays at 12 throughout; only the model changes the headamp it stands for, from 12
    // to 20. Storing the model is followed by setParams, which makes the columns work out their
    // bindings again.
    EXPECT_EQ(page.column(3).getGainFader()->param, root->headamp[12]->gain);
    Xmdl.store(2);
    page.setParams();
    EXPECT_EQ(page.column(3).getGainFader()->param, root->headamp[20]->gain) << "tab 0 re-derives for the new model";
    EXPECT_FALSE(page.column(3).getPhantomButton()->isEnabled());
}

TEST_F(MixerShellTest, ColumnClicksOpenPagesOnABusHeavyScreen)
{
    // Buses 1-2 and 5-6 linked, six bus colours, subgroup taps on send 3, busy send levels, a few processing switches.
    // Linked buses share their colour: the offline couplings would copy one bus's colour into its partner.
    for (int b = 0; b < 6; ++b)
        root->ch[21 + b]->config->color->setInt(b + 1);
    // The colours must be through the queue before the links are set, so that all six are in place
    // while the buses are still separate.
    ASSERT_TRUE(drainQueue());
    root->config->buslink[0]->setInt(1);
    root->config->buslink[2]->setInt(1);
    for (int s = 0; s <= 20; ++s)
    {
        // The remainder keeps levels within 0 to 160 and spreads them over strips and sends. Strip
        // 1, send index 3 gets 13 + 87 = 100, long enough for the colour probe below.
        for (int k = 0; k < 10; ++k)
            root->ch[s]->mix->send[k]->level->setInt((s * 13 + k * 29) % 161);
        // Only the first eight strips get this tap, so send 3 shows an On button there and stays a
        // fader on strip 12. The button is lit on odd strips, which makes column 1 the one to
        // probe.
        if (s < 8)
            root->ch[s]->mix->send[2]->tap->setInt(5);
        root->ch[s]->mix->send[2]->grpon->setInt(s & 1);
        root->ch[s]->mix->send[0]->pan->setInt((s * 7) % 101);
    }
    for (int s = 0; s < 16; s += 3)
    {
        root->ch[s]->gate->on->setInt(1);
        root->ch[s]->dyn->on->setInt(1);
        root->ch[s]->preamp->hpon->setInt(1);
        root->ch[s]->preamp->hpf->setInt(90);
    }
    for (int s = 1; s <= 20; s += 2)
    {
        root->ch[s]->eq->on->setInt(1);
        root->ch[s]->eq->band[1]->g->setInt(115);
        root->ch[s]->eq->band[1]->f->setInt(60 + 5 * s);
    }
    local->chan->selidx->setInt(5);
    ASSERT_TRUE(drainQueue());
    showTab(0);
    ASSERT_TRUE(mixer().isShowing());

    const juce::Image shot = corvel::test::screenshot(mixer(), "mixer-page-buses.png");
    ASSERT_EQ(shot.getWidth(), 21 * 47);
    EXPECT_EQ(argb(shot, 47 * 5, 100), 0xff63a9ffu) << "the selected column's frame";
    EXPECT_EQ(argb(shot, 47 * 6 + 20, 176), 0xff212121u) << "a plain column's background";
    EXPECT_EQ(argb(shot, 47 * 5 + 20, 176), 0xff3e3e3eu) << "the selected column's background";
    // Bus 4 has index 3 in the colour loop above and was given colour 4.
    EXPECT_EQ(argb(shot, 47 * 1 + 8, 99), namecolours[4]) << "the second column's send 4 in bus 4's colour";
    EXPECT_GT(corvel::test::lightPixels(shot, {47 * 1 + 2, 82, 43, 11}), 0) << "the lit \"On\" of send 3";
    EXPECT_GT(corvel::test::lightPixels(shot, {47 * 1 + 3, 215, 41, 30}), 0) << "a boosted band in the thumbnail";
    xButton& on3 = *mixer().column(1).getOnButton(2);
    EXPECT_TRUE(on3.isVisible());
    EXPECT_TRUE(on3.getToggleState());
    EXPECT_FALSE(mixer().column(1).getSendFader(1)->isVisible()) << "bus 1-2 linked: row 2 is the pair pan";
    EXPECT_TRUE(mixer().column(1).getPairPan(0)->isVisible());
    EXPECT_TRUE(mixer().column(12).getSendFader(2)->isVisible()) << "strip 13 sends to bus 3 post fader";

    corvel::test::clickWith(*mixer().column(3).getGateOverlay(), corvel::test::leftButton);
    corvel::test::drainMessages();
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(section().pageTabs->getCurrentTabIndex(), 3) << "a plain click on the gate opens the Gate tab";
    // The click has to select the strip as well as open the tab: the selection was 5 before.
    EXPECT_EQ(local->chan->selidx->getInt(), 3);

    showTab(0);
    // Read before the click, so the test holds whichever state the EQ starts in.
    const int eqOn = root->ch[4]->eq->on->getInt();
    corvel::test::clickWith(*mixer().column(4).getEqOverlay(), corvel::test::rightButton);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(root->ch[4]->eq->on->getInt(), 1 - eqOn) << "a right click flips the EQ";
    EXPECT_EQ(section().pageTabs->getCurrentTabIndex(), 0);
    // The selection stays at 3 although column 4 was clicked: a right click toggles without
    // selecting or leaving the Mixer tab.
    EXPECT_EQ(local->chan->selidx->getInt(), 3);
    EXPECT_EQ(mixer().column(4).getEqOverlay()->getToggleState(), eqOn == 0) << "the record came back to the column";
}
