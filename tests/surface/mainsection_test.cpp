// The main section inside the real main content component: bank selection for every bank kind (busmaster, column,
// thumbnail, DCA meter slot, activedca, selection), captions by the bus-name rule, master meters, the overlays and
// rack buttons with and without Ctrl, copy/save/paste, the snapshot navigator and its load question, the mini
// recorder's transport and file steps, Clr Solo offline, the blocks by connection state and model, and the GUI scale
// reaching the effect windows, the progress window and the Resize light.
#include "surface/mainsection.h"

#include "app/Dialogs.h"
#include "app/app_fixture.h"
#include "controls/controls_fixture.h"
#include "effects/effectwindow.h"
#include "effects/fx.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "link/link_test_support.h"
#include "link/sync_fixture.h"
#include "model/application.h"
#include "model/os_msg.h"
#include "model/pfactory_console.h"
#include "model/pfactory_local.h"
#include "model/pfactory_localprefs.h"
#include "model/pfactory_root.h"
#include "model/pfactory_status.h"
#include "model/pfactory_strip.h"
#include "surface/fadersection.h"
#include "surface/surface_fixture.h"
#include "utility/preset.h"

#include <gtest/gtest.h>

namespace
{
using corvel::test::click;

// Each test gets the real main content component in a visible window, acts on it by clicks or by
// setting parameters, calls settle() so that messages and queued records are worked off, and then
// reads widgets and parameters. The parameter trees, the link and its subscriptions are globals
// shared with the component.
class MainSectionTest : public corvel::test::ShellTest
{
protected:
    MainSectionTest()
        : window("main", juce::Colours::black, 0, true), mc(std::make_unique<MainContentComponent>(&window))
    {
        // The window only shows the component and does not own it; mc does. The second argument
        // fits the window to the component's size.
        window.setContentNonOwned(mc.get(), true);
        window.setTopLeftPosition(40, 40);
        window.setVisible(true);
        // Records queued while the component was being built are handed out here, so a test starts
        // with an empty queue.
        EXPECT_TRUE(drainQueue());
    }
    ~MainSectionTest() override
    {
        // Call-out boxes are closed first, while the component they belong to still exists.
        corvel::test::closeCallOuts();
        if (osc_comm != nullptr)
        {
            osc_comm->online = false;
            // Some tests install a dialogs object that lives in the test body and is gone by now,
            // so the link must drop its pointer before the rest of the teardown runs.
            osc_comm->setDialogs(nullptr);
        }
        mc->saveWindowsStates(false);
        // The window lets go of the component before it is deleted, otherwise it would keep a
        // pointer to a dead child.
        window.clearContentComponent();
        mc.reset();
    }

    MainSection& section() { return *mc->mainSection; }
    void goOnline()
    {
        // The device is set to loopback and the online flag by hand, so no mixer has to answer. No
        // status record is sent: widgets that follow the status need connectAs().
        osc_comm->findDevice("127.0.0.1");
        osc_comm->online = true;
    }
    // Online on a mixer of `model`, announced by a status record; the stored model agrees first, so the connection
    // page sees no model change (which would take the link offline).
    void connectAs(int model)
    {
        Xmdl.store(model);
        root->localprefs->xmodel->setInt(model);
        settle();
        goOnline();
        local->setup->network->status->setInt(2); // connected
        // The explicit notify queues a status record even where the value is 2 already, as on a
        // second connectAs() within one test.
        local->setup->network->status->notify();
        settle();
    }
    // Messages go first because a click may be what queues the records. The ASSERT ends only this
    // helper, not the calling test.
    void settle()
    {
        corvel::test::drainMessages();
        ASSERT_TRUE(drainQueue());
    }
    // The press and release go straight to the component with the given modifiers. Nothing is
    // drained here, so the caller settles before it reads the effect.
    static void clickWith(juce::Component& b, juce::ModifierKeys mods)
    {
        b.mouseDown(corvel::test::eventAt(b, {5.0f, 5.0f}, mods));
        b.mouseUp(corvel::test::eventAt(b, {5.0f, 5.0f}, mods));
    }
    // A meter row is handed to the section directly, without the queue, so its effect can be read
    // at once. The message carries only a pointer to the row, which has to live until the call
    // returns.
    void meters(int slot, const std::vector<short>& row)
    {
        sMSG m{};
        m.kind = 'M';
        m.op = 1;
        m.id = static_cast<short>(slot);
        m.ptr = const_cast<short*>(row.data());
        section().processMessage(&m);
    }
    // The boxes are counted rather than just looked for, so a paste selector opened twice would
    // show as 2. Other call-outs do not count.
    static int pasteCallOuts()
    {
        int n = 0;
        juce::Desktop& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* box = dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)))
                for (juce::Component* c : box->getChildren())
                    n += dynamic_cast<Cpasteselect*>(c) != nullptr ? 1 : 0;
        return n;
    }

    // Declared before mc because members are built in this order and the component is given the
    // window's address.
    juce::DocumentWindow window;
    std::unique_ptr<MainContentComponent> mc;
};

TEST_F(MainSectionTest, BankSelectionForEveryKind)
{
    // A DCA master chosen offline subscribes its meters when the link comes up.
    click(section().getBankButton(14));
    settle();
    // Offline the choice is only remembered; the status record sent by connectAs() then leads to
    // the subscription.
    EXPECT_EQ(osc_subs->slotState(8), 0);
    connectAs(1);
    EXPECT_EQ(osc_subs->slotState(8), 1);

    // Bank 3 shows strip 3 + 21 = 24, so its row below is the one that expects the graph in place
    // of the curve.
    root->ch[24]->eq->mode->setInt(1); // bus 4 in GEQ mode, its equaliser off
    root->ch[24]->eq->on->setInt(0);
    settle();
    struct Case
    {
        int bank;
        int selBefore, selAfter;
        bool column, curve, graphic;
        int dcaSlot; // slot 8's state after the click
    };
    // The order matters, since each row starts from the bank the one before left. DCA and other
    // banks alternate, so slot 8 has to switch on and off again: the first row ends bank 14's
    // subscription, 12 starts it, 10 ends it, 13 starts it and 0 ends it.
    const Case cases[] = {
        {1, 0, 0, true, true, false, 0},      {7, 2, 2, false, false, false, 0},    {7, 24, 28, false, false, false, 0},
        {3, 28, 24, true, false, true, 0},    {12, 24, 24, false, false, false, 1}, {10, 24, 31, true, true, false, 0},
        {13, 31, 31, false, false, false, 1}, {0, 31, 21, true, true, false, 0},
    };
    MasterColumn& master = section().getMaster();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bank " << c.bank << " selected " << c.selBefore);
        // The old selection is settled before the click, so its own record cannot be mistaken for
        // the click's effect.
        local->chan->selidx->setInt(c.selBefore);
        settle();
        click(section().getBankButton(c.bank));
        settle();
        EXPECT_EQ(local->busmaster->getInt(), c.bank);
        EXPECT_EQ(section().getBank(), c.bank);
        EXPECT_EQ(local->chan->selidx->getInt(), c.selAfter);
        EXPECT_EQ(master.getStrip().getStrip(), c.bank + 21);
        // Exactly one bank button may be lit, so the fourteen others are checked as well.
        for (int b = 0; b < 15; ++b)
            EXPECT_EQ(section().getBankButton(b).getToggleState(), b == c.bank) << b;
        EXPECT_EQ(master.getPanFader().isVisible(), c.column);
        EXPECT_EQ(master.getDynGraph().isVisible(), c.column);
        EXPECT_EQ(master.getReductionMeter().isVisible(), c.column);
        EXPECT_EQ(master.getEqOverlay().isVisible(), c.column);
        EXPECT_EQ(master.getEqCurve().isVisible(), c.curve);
        EXPECT_EQ(master.getGeqGraph().isVisible(), c.graphic);
        EXPECT_EQ(osc_subs->slotState(8), c.dcaSlot);
        // The bindings are checked only where the column is shown; rows without it make no claim
        // about them.
        if (c.column)
        {
            EXPECT_EQ(master.getPanFader().param, root->ch[c.bank + 21]->mix->pan);
            EXPECT_EQ(master.getEqOverlay().param, root->ch[c.bank + 21]->eq->on);
            EXPECT_EQ(master.getDynOverlay().param, root->ch[c.bank + 21]->dyn->on);
        }
        // Banks 11 to 14 are the DCAs, numbered from zero in activedca: bank 12 gives 1.
        if (c.bank > 10)
        {
            EXPECT_EQ(root->localprefs->activedca->getInt(), c.bank - 11);
        }
    }
    // A DCA window keeps slot 8 subscribed when a bus becomes the master.
    click(section().getBankButton(13));
    // From here slot 8 has two users, the master and the DCA window, and the second one remains
    // when bank 2 takes over the master.
    mc->showDcasWindow();
    settle();
    click(section().getBankButton(2));
    settle();
    EXPECT_EQ(osc_subs->slotState(8), 1);

    // The GEQ thumbnail of a bus whose equaliser is off is grey, and its mode back to 0 brings back the curve.
    click(section().getBankButton(3));
    settle();
    EXPECT_EQ(master.getGeqGraph().getLineColor().getARGB(), 0xff808080u);
    // Only the mode changes and no bank is clicked, so the shown master has to follow the record
    // by itself.
    root->ch[24]->eq->mode->setInt(0);
    settle();
    EXPECT_TRUE(master.getEqCurve().isVisible());
    EXPECT_FALSE(master.getGeqGraph().isVisible());
}

TEST_F(MainSectionTest, CaptionsFollowTheBusNameRule)
{
    root->localprefs->busnames->setInt(0);
    root->ch[22]->config->name->setString("Mon 2");
    root->ch[28]->config->name->setString("Verb");
    settle();
    // Strip 22 has a name, but with the preference off the default stands.
    EXPECT_EQ(section().getBankButton(1).getButtonText(), "Bus 2");
    // The name changes above left records of their own; clearing them makes the count below cover
    // only what the preference causes.
    clearHandedOut();
    root->localprefs->busnames->setInt(1);
    settle();
    // The captions are shown from the names; a name record would, online, write the name back to the mixer.
    for (int j = 21; j <= 30; ++j)
        EXPECT_EQ(recordsOf(root->ch[j]->config->name), 0) << j;
    EXPECT_EQ(section().getBankButton(1).getButtonText(), "Mon 2");
    EXPECT_EQ(section().getBankButton(7).getButtonText(), "Verb");
    EXPECT_EQ(section().getBankButton(0).getButtonText(), "Bus 1");
    // The preference leaves the captions of the main bus and the DCAs alone.
    EXPECT_EQ(section().getBankButton(10).getButtonText(), "Main LR");
    EXPECT_EQ(section().getBankButton(12).getButtonText(), "2");
    // The preference is still on here, so an emptied name alone must bring the default back.
    root->ch[22]->config->name->setString("");
    settle();
    EXPECT_EQ(section().getBankButton(1).getButtonText(), "Bus 2");
    root->localprefs->busnames->setInt(0);
    settle();
    EXPECT_EQ(section().getBankButton(7).getButtonText(), "FX 2");
}

TEST_F(MainSectionTest, MasterMetersByBank)
{
    goOnline();
    // Values are in 1/256 dB, so -30000 is about -117 dB, far below the levels tested. The main
    // bus is the master before any bank is clicked, so only its own entries 36, 37 and 38 get
    // values that can be told apart.
    std::vector<short> levels(40, -30000), reductions(39, 0), dcas(4, -30000);
    levels[36] = -10 * 256;
    levels[37] = -20 * 256;
    reductions[38] = -6 * 256;
    dcas[2] = -3 * 256;
    mFader& fader = section().getMaster().getStrip().getFader();
    gMeter& reduction = section().getMaster().getReductionMeter();
    meters(1, levels);
    meters(6, reductions);
    EXPECT_FLOAT_EQ(fader.getShownValue(0), -10.0f);
    EXPECT_FLOAT_EQ(fader.getShownValue(1), -20.0f);
    // A second meter of the same kind gets the same raw value, which gives the expected reading
    // without repeating the meter's own conversion here.
    gMeter same(reduction.getKind());
    same.setMeter(0, reductions[38]);
    EXPECT_FLOAT_EQ(reduction.getShownValue(0), same.getShownValue(0));
    // Two meters both resting at the floor would also be equal, so the reading must be above it.
    EXPECT_GT(reduction.getShownValue(0), reduction.getFloor());

    click(section().getBankButton(13));
    settle();
    // The bars stood at -10 and -20 before, so they can be equal only after the change of bank
    // reset them.
    EXPECT_FLOAT_EQ(fader.getShownValue(0), fader.getShownValue(1)) << "reset to the floor";
    meters(1, levels);
    const float floor = fader.getShownValue(0);
    EXPECT_LT(floor, -20.0f) << "slot 1 does not feed a DCA master";
    meters(8, dcas);
    // Bank 13 reads entry 13 - 11 = 2 of slot 8.
    EXPECT_FLOAT_EQ(fader.getShownValue(0), -3.0f);
}

TEST_F(MainSectionTest, OverlaysAndRackButtonsWithAndWithoutCtrl)
{
    juce::TabbedComponent& tabs = *mc->faderSection->pageTabs;
    click(section().getBankButton(2)); // bus 3
    settle();
    AltClickButton& eq = section().getMaster().getEqOverlay();
    // The starting state is read rather than assumed, as the checks are about flipping it.
    const int eqOn = root->ch[23]->eq->on->getInt();
    clickWith(eq, corvel::test::ctrlLeft);
    settle();
    EXPECT_EQ(root->ch[23]->eq->on->getInt(), eqOn == 0 ? 1 : 0);
    EXPECT_EQ(tabs.getCurrentTabIndex(), 0) << "Ctrl only flips";
    // The selection is still the first strip: a flip must not select the master's strip.
    EXPECT_EQ(local->chan->selidx->getInt(), 0);
    const int dynOn = root->ch[23]->dyn->on->getInt();
    clickWith(section().getMaster().getDynOverlay(), corvel::test::rightButton);
    settle();
    EXPECT_EQ(root->ch[23]->dyn->on->getInt(), dynOn == 0 ? 1 : 0) << "the right button flips too";
    EXPECT_EQ(tabs.getCurrentTabIndex(), 0);

    clickWith(eq, corvel::test::leftButton);
    settle();
    // A plain click goes the other way: it selects strip 23 and shows the equaliser's tab, and the
    // dynamics overlay does the same with tab 5.
    EXPECT_EQ(tabs.getCurrentTabIndex(), 4);
    EXPECT_EQ(local->chan->selidx->getInt(), 23);
    EXPECT_EQ(root->ch[23]->eq->on->getInt(), eqOn == 0 ? 1 : 0) << "a plain click leaves the block";
    clickWith(section().getMaster().getDynOverlay(), corvel::test::leftButton);
    settle();
    EXPECT_EQ(tabs.getCurrentTabIndex(), 5);
    EXPECT_EQ(root->ch[23]->dyn->on->getInt(), dynOn == 0 ? 1 : 0) << "a plain click leaves the block";

    // Rack button 2: Ctrl shows the FX tab only; a plain click opens effect window 2, and its flag lights it.
    AltClickButton& rack = section().getRackButton(1);
    clickWith(rack, corvel::test::ctrlLeft);
    settle();
    EXPECT_EQ(tabs.getCurrentTabIndex(), 8);
    EXPECT_FALSE(mc->faderSection->effectPage->isEffectWindowOpen(1));
    EXPECT_FALSE(rack.getToggleState());
    // Back to the first tab, so the check after the plain click can tell that it does not change
    // tabs.
    tabs.setCurrentTabIndex(0);
    clickWith(rack, corvel::test::leftButton);
    settle();
    EXPECT_TRUE(mc->faderSection->effectPage->isEffectWindowOpen(1));
    EXPECT_EQ(tabs.getCurrentTabIndex(), 0);
    EXPECT_TRUE(rack.getToggleState());
    // The flag of effect window index 1 is window[11]. It is cleared without a call to close the
    // window, so only the flag can have put the light out.
    root->localprefs->window[11]->actpage->setInt(0);
    settle();
    EXPECT_FALSE(rack.getToggleState()) << "the flag brings the light in line";
    mc->faderSection->effectPage->showEffectWindow(1, false);
    settle();
}

TEST_F(MainSectionTest, WindowButtonsOpenTheirWindowsAndFollowTheOpenFlags)
{
    click(section().getSetupButton());
    settle();
    EXPECT_NE(mc->setupWindow, nullptr);
    EXPECT_TRUE(section().getSetupButton().getToggleState());
    click(section().getInOutButton());
    settle();
    EXPECT_NE(mc->routingWindow, nullptr);
    EXPECT_TRUE(section().getInOutButton().getToggleState());

    // The routing window closed elsewhere: its flag puts the light out, and the next click opens it again.
    mc->showRoutingWindow(false);
    settle();
    EXPECT_FALSE(section().getInOutButton().getToggleState());
    // A button that trusted its own last state would take this click as a close; the window has to
    // appear again.
    click(section().getInOutButton());
    settle();
    EXPECT_NE(mc->routingWindow, nullptr);
    // A second click on a lit button closes its window and puts the light out.
    click(section().getSetupButton());
    settle();
    EXPECT_EQ(mc->setupWindow, nullptr);
    EXPECT_FALSE(section().getSetupButton().getToggleState());

    // Offline the Recorder button does nothing.
    section().getRecorderButton().setVisible(true);
    click(section().getRecorderButton());
    settle();
    EXPECT_EQ(mc->recorderWindow, nullptr);
    EXPECT_FALSE(section().getRecorderButton().getToggleState());
}

TEST_F(MainSectionTest, CopySaveAndPasteWithTheScopeOfTheTab)
{
    juce::TabbedComponent& tabs = *mc->faderSection->pageTabs;
    local->chan->selidx->setInt(3);
    settle();
    click(section().getCopyButton());
    // Copy takes the selected strip at the moment of the click, and the lit Paste button marks
    // that something is held.
    EXPECT_EQ(section().getCopiedStrip(), 3);
    EXPECT_TRUE(section().getPasteButton().getToggleState());
    EXPECT_GT(preset->getCopyLength(), 0);

    struct Case
    {
        int tab;
        std::array<int, 6> scope;
    };
    // Tab 8, which sets all six flags, stands between two tabs that set one each, so every flag
    // also has to be written to 0 where it does not apply: flag 2 goes 1, 1, 0.
    const Case cases[] = {{3, {0, 0, 1, 0, 0, 0}}, {8, {1, 1, 1, 1, 1, 1}}, {7, {0, 0, 0, 0, 0, 1}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tab);
        tabs.setCurrentTabIndex(c.tab);
        settle();
        click(section().getPasteButton());
        // The flags are read without settling: the click itself has to set them before the
        // selector opens.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(local->chan->pastescope[k]->getInt(), c.scope[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(pasteCallOuts(), 1);
        // Closed after each row, so that the next count of 1 means a newly opened box.
        corvel::test::closeCallOuts();
    }

    // Save ends the armed paste: Paste does nothing until the next Copy.
    click(section().getSaveButton());
    corvel::test::closeCallOuts();
    EXPECT_FALSE(section().getPasteButton().getToggleState());
    EXPECT_EQ(section().getCopiedStrip(), -1);
    click(section().getPasteButton());
    EXPECT_EQ(pasteCallOuts(), 0);
}

TEST_F(MainSectionTest, NavigatorClampsColoursAndLoadsTheConfirmedSlot)
{
    linktest::ScriptedDialogs dialogs;
    osc_comm->setDialogs(&dialogs);
    connectAs(1);
    // Slots are stored from zero and shown from one, so slot[6] is snapshot 7.
    root->snap->slot[6]->name->setString("Show");
    root->snap->index->setInt(7);
    settle();
    SnapshotNavigator& nav = section().getNavigator();
    EXPECT_TRUE(nav.getNameBox().isVisible());
    EXPECT_EQ(nav.getNumberLabel().getText(), "7");
    EXPECT_EQ(nav.getNameBox().getText(), "Show");
    // Snapshot 7 is both shown and loaded, hence the highlight; one step on, at 8, the name turns
    // to the plain colour.
    EXPECT_EQ(nav.getNameBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xff63a9ffu);
    EXPECT_TRUE(nav.getNameBox().isReadOnly());
    EXPECT_FALSE(nav.getNameBox().getWantsKeyboardFocus());

    click(nav.getNextButton());
    EXPECT_EQ(nav.getNumberLabel().getText(), "8") << "the number changes in the same frame as the name";
    settle();
    EXPECT_EQ(local->scenes->number->getInt(), 8);
    EXPECT_EQ(nav.getNameBox().getText(), "");
    EXPECT_EQ(nav.getNameBox().findColour(juce::TextEditor::textColourId).getARGB(), 0xffedededu);
    // The ends clamp and do not wrap round: next at 64 stays at 64, previous at 1 stays at 1.
    local->scenes->number->setInt(64);
    click(nav.getNextButton());
    EXPECT_EQ(local->scenes->number->getInt(), 64);
    local->scenes->number->setInt(1);
    click(nav.getPreviousButton());
    EXPECT_EQ(local->scenes->number->getInt(), 1);

    // Go on a slot without a name does nothing, even with the question on.
    root->localprefs->confirm[2]->setInt(1);
    click(nav.getGoButton());
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_EQ(root->snap->load->getInt(), 0);

    // On slot 7: the question; Cancel loads nothing.
    local->scenes->number->setInt(7);
    // The number was set directly, so the navigator is brought in line by hand before Go is
    // clicked.
    section().setSnapshotControl();
    click(nav.getGoButton());
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Load snapshot: ");
    EXPECT_EQ(dialogs.asked[0].message, "7: Show");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    EXPECT_EQ(root->snap->load->getInt(), 0);

    // Ok, with the mixer reporting another loaded scene while the box is open: slot 7 is the one loaded.
    dialogs.answer = [this](const linktest::sAsked&)
    {
        // This runs inside the question, between its opening and its answer. Settling here lets
        // the navigator move to 3 while the click on Go is still in progress.
        root->snap->index->setInt(3);
        settle();
        // The answer is the index of the button, so 0 is "Ok".
        return 0;
    };
    click(nav.getGoButton());
    EXPECT_EQ(local->scenes->number->getInt(), 3) << "the navigator followed the report";
    // The slot has to be fixed before the question is asked; reading the number again after the
    // answer would load 3.
    EXPECT_EQ(root->snap->load->getInt(), 7);

    // A load still pending (the trigger not back at 0) is not overwritten.
    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    local->scenes->number->setInt(7);
    section().setSnapshotControl();
    root->snap->slot[2]->name->setString("Encore");
    click(nav.getGoButton());
    EXPECT_EQ(root->snap->load->getInt(), 7);

    // Offline nothing is sent.
    root->snap->load->setInt(0);
    osc_comm->online = false;
    // With the question off, nothing but the missing link stands between the click and the load.
    root->localprefs->confirm[2]->setInt(0);
    click(nav.getGoButton());
    EXPECT_EQ(root->snap->load->getInt(), 0);
}

TEST_F(MainSectionTest, MiniRecorderTransportTableImagesAndFileSteps)
{
    Ctape* tape = root->stat->tape;
    // Button 0 stops. Button 1 switches between 1 and 2, starts from 0 or 5 with 2, and is ignored
    // in 3 and 4. Buttons 2 and 3 wind from 1 or 2 only, giving 6 and 5. Button 4 goes from 0 or 3
    // to 4, from 4 to 3, and is ignored in 2 and 6.
    struct Case
    {
        int state, button, after;
    };
    const Case cases[] = {
        {2, 0, 0}, {2, 1, 1}, {1, 1, 2}, {4, 1, 4}, {3, 1, 3}, {0, 1, 2}, {5, 1, 2}, {1, 2, 6}, {2, 2, 6},
        {2, 3, 5}, {0, 2, 0}, {4, 3, 4}, {0, 4, 4}, {3, 4, 4}, {4, 4, 3}, {2, 4, 2}, {6, 4, 6},
    };
    MiniRecorder& rec = section().getRecorder();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " button " << c.button);
        // Each row sets its own starting state, so the rows do not depend on one another.
        tape->state->setInt(c.state);
        section().tapeButtonPressed(c.button);
        EXPECT_EQ(tape->state->getInt(), c.after);
        // The lights are read right after the press, without settling, so the press has to update
        // them itself. Button 1 is lit in both of its states and so is button 4; button 0 stays
        // dark in every row.
        EXPECT_EQ(rec.getButton(1).getToggleState(), c.after == 1 || c.after == 2);
        EXPECT_EQ(rec.getButton(4).getToggleState(), c.after == 3 || c.after == 4);
        EXPECT_EQ(rec.getButton(2).getToggleState(), c.after == 6);
        EXPECT_EQ(rec.getButton(3).getToggleState(), c.after == 5);
        EXPECT_FALSE(rec.getButton(0).getToggleState());
    }

    // Stopped: rew and ff step through the files, skipping folders, without starting playback.
    Cstate* stat = root->stat;
    stat->usbPath->setString("/Recordings");
    const char* const names[] = {"Recordings", "Soundcheck.wav", "Old", "Show 01.wav"};
    // Even entries are folders (type 1) and odd ones files (type 0), so the files are 1 and 3.
    for (int k = 0; k < 4; ++k)
    {
        stat->usbEntry[k]->name->setString(names[k]);
        stat->usbEntry[k]->type->setInt(k % 2 == 0 ? 1 : 0);
    }
    // A fifth file lies just past the count of 4, as an older and longer listing would leave it.
    stat->usbEntry[4]->name->setString("Stale.wav");
    stat->usbEntry[4]->type->setInt(0);
    stat->usbCount->setInt(4);
    stat->usbmounted->setInt(1);
    tape->state->setInt(0);
    section().tapeButtonPressed(3);
    // The path is the listing's folder, a slash and the entry's name.
    EXPECT_EQ(std::string(tape->file->getStringRef()), "/Recordings/Soundcheck.wav");
    EXPECT_EQ(rec.getEntry(), 1);
    section().tapeButtonPressed(3);
    EXPECT_EQ(rec.getEntry(), 3);
    section().tapeButtonPressed(3);
    EXPECT_EQ(rec.getEntry(), 3) << "never the stale entry past the count";
    EXPECT_EQ(tape->state->getInt(), 0);
    // Back from 3, folder 2 is skipped and entry 1 is reached.
    section().tapeButtonPressed(2);
    EXPECT_EQ(rec.getEntry(), 1);
    settle();
    EXPECT_EQ(rec.getFileBox().getText(), "Soundcheck");
    // The box follows the stick from the stored path; a record of the path would, online, send it to the mixer.
    clearHandedOut();
    stat->usbmounted->setInt(0);
    settle();
    EXPECT_EQ(rec.getFileBox().getText(), "");
    stat->usbmounted->setInt(1);
    settle();
    EXPECT_EQ(rec.getFileBox().getText(), "Soundcheck");
    EXPECT_EQ(recordsOf(tape->file), 0);

    // The position bar's range from the tape times.
    tape->etime->setInt(30);
    tape->rtime->setInt(90);
    settle();
    // The range is the sum of both times, 30 + 90 = 120, and the position is etime.
    EXPECT_EQ(rec.getPositionBar().getMaximum(), 120.0);
    EXPECT_EQ(rec.getPositionBar().getValue(), 30.0);
    tape->rtime->setInt(-5);
    settle();
    // With a negative rtime the sum would be 25, below the position; a fixed maximum is used in
    // its place.
    EXPECT_EQ(rec.getPositionBar().getMaximum(), 216000.0);
}

TEST_F(MainSectionTest, ClearSoloOfflineAndItsLight)
{
    // Two switches far apart, so clearing only the first strips would not be enough.
    root->stat->solosw[3]->setInt(1);
    root->stat->solosw[40]->setInt(1);
    settle();
    // One soloed switch anywhere lights the button.
    EXPECT_TRUE(section().getClearSoloButton().getToggleState());
    click(section().getClearSoloButton());
    settle();
    // Offline the switches are cleared locally, one by one; online a clearsolo action exists for
    // the mixer.
    for (int k = 0; k < Cstate::numSoloSwitches; ++k)
        EXPECT_EQ(root->stat->solosw[k]->getInt(), 0) << k;
    EXPECT_FALSE(section().getClearSoloButton().getToggleState());
    EXPECT_EQ(root->action->clearsolo->getInt(), 0) << "offline nothing is sent";
}

TEST_F(MainSectionTest, TheMasterFollowsTheHardMutePreferenceAndTheOfflineSnapshotsWarning)
{
    // Bus 3 in mute group 1, which is on: the master showing it turns hard-muted as soon as the preference is.
    click(section().getBankButton(2));
    // The mute groups are bits: group 1 is bit 0, so the value is 1, and its switch is mute[0].
    root->ch[23]->grp->mute->setInt(1);
    root->config->mute[0]->setInt(1);
    settle();
    ChannelStrip& strip = section().getMaster().getStrip();
    // The group is on and its button lit, but without the preference the strip does not count as
    // hard-muted.
    EXPECT_FALSE(strip.isHardMuted());
    EXPECT_TRUE(section().getMuteGroupButton(0).getToggleState());
    root->prefs->hardmute->setInt(1);
    settle();
    EXPECT_TRUE(strip.isHardMuted());
    // No bank is clicked in either direction, so the master has to refresh on the preference's own
    // record.
    root->prefs->hardmute->setInt(0);
    settle();
    EXPECT_FALSE(strip.isHardMuted());

    // Snapshots while offline (as between a lost link and its status record, while the button still shows): the
    // warning, and the button does not stay lit.
    linktest::ScriptedDialogs dialogs;
    osc_comm->setDialogs(&dialogs);
    section().getSnapshotsButton().setVisible(true);
    click(section().getSnapshotsButton());
    // The warning is open and answered within the click, so no settling is needed before these
    // checks.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Snapshot control not available!");
    EXPECT_EQ(dialogs.asked[0].message, "Go online...");
    EXPECT_FALSE(section().getSnapshotsButton().getToggleState());
    EXPECT_EQ(mc->sceneWindow, nullptr);
}

TEST_F(MainSectionTest, BlocksByConnectionAndModel)
{
    struct Case
    {
        bool online;
        int model;
        bool snapshots, recorder;
    };
    // Model 3 comes first offline and then online, so the link alone makes the difference in those
    // two rows. Models 1 and 2 then replace it while online, and the recorder has to disappear and
    // come back.
    const Case cases[] = {
        {false, 3, false, false}, {true, 3, true, true}, {true, 1, true, false}, {true, 2, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.online << " model " << c.model);
        if (c.online)
            connectAs(c.model);
        else
        {
            osc_comm->online = false;
            Xmdl.store(c.model);
            // The status value is left as it is; its record alone makes the blocks look at the
            // link and the stored model again.
            local->setup->network->status->notify();
            settle();
        }
        EXPECT_EQ(section().getSnapshotsButton().isVisible(), c.snapshots);
        EXPECT_EQ(section().getNavigator().getGoButton().isVisible(), c.snapshots);
        EXPECT_EQ(section().getRecorderButton().isVisible(), c.recorder);
        EXPECT_EQ(section().getRecorder().getButton(4).isVisible(), c.recorder);
        // Offline only the stored model was set, so the parameter must have been brought in line
        // while the status record was handled.
        EXPECT_EQ(root->localprefs->xmodel->getInt(), c.model);
    }
}

TEST_F(MainSectionTest, GuiScaleResizesEffectAndProgressWindowsAndLightsResize)
{
    // The progress window needs a sync to report on; this one sits on a fake link, and the test
    // starts and ends the pass by hand.
    corvel::test::FakeLink fake;
    OscSync sync(fake, *osc_subs);
    SyncProgressWindow* progress = mc->progressWindow();
    ASSERT_NE(progress, nullptr);
    progress->passStarted(sync);
    ASSERT_NE(progress->shownWindow(), nullptr);
    // Both windows are first moved off their fixed sizes, otherwise the checks after the scale
    // change would pass without any resizing.
    progress->shownWindow()->setSize(500, 300);
    mc->faderSection->effectPage->showEffectWindow(0, true);
    settle();
    juce::DocumentWindow* fx = mc->faderSection->effectPage->getEffectWindow(0);
    ASSERT_NE(fx, nullptr);
    fx->setSize(400, 100);

    root->localprefs->guiscale->setFloat(2.0f);
    settle();
    // The expected sizes are the same constants whatever the scale is; they are not doubled at
    // 2.0.
    EXPECT_EQ(fx->getWidth(), EffectWindow::windowWidth);
    EXPECT_EQ(fx->getHeight(), EffectWindow::rescaledHeight);
    EXPECT_EQ(progress->shownWindow()->getWidth(), SyncProgressWindow::windowWidth);
    EXPECT_EQ(progress->shownWindow()->getHeight(), SyncProgressWindow::windowHeight);
    // The light means a scale other than 1.0, and going back to 1.0 puts it out.
    EXPECT_TRUE(section().getResizeButton().getToggleState());

    root->localprefs->guiscale->setFloat(1.0f);
    settle();
    EXPECT_FALSE(section().getResizeButton().getToggleState());
    // The pass ends while the sync still exists, since both it and the fake link are locals of
    // this test.
    progress->passEnded(sSyncResult{});
    settle();
    EXPECT_EQ(progress->shownWindow(), nullptr);
    mc->faderSection->effectPage->showEffectWindow(0, false);
    settle();
}
} // namespace
