// The GUI setup page with the real trees and scripted boxes: every tick box on its preference and place, a change
// made elsewhere ticking its box, the update rates renewing the meter subscriptions once, "Initialize" answered both
// ways, and a screenshot.
#include "utility/guisetup.h"

#include "app/MainWindow.h"
#include "model/pfactory_local.h"
#include "utility/setup_pages_fixture.h"

namespace corvel::test
{
namespace
{
// Adds the page to the shared setup page fixture. The page is made after the base has set up and
// is destroyed before the base tears down, so it never sees missing trees.
class GuiSetupTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        page = std::make_unique<GuiSetup>();
        page->setSize(596, 380);
    }
    void TearDown() override
    {
        page.reset();
        SetupPagesTest::TearDown();
    }

    std::unique_ptr<GuiSetup> page;
};

// One tick box: its name, the preference behind it and its place on the page. The preference is
// given as a function because the table is filled at program start, before a test has built the
// trees; the pointer is looked up only when the test calls it.
struct sRow
{
    const char* text;
    Cparam* (*param)();
    juce::Rectangle<int> bounds;
};
// Goes through root on each call, so it may be used only after SetUp has built the trees.
Clocalprefs& lp()
{
    return *root->localprefs;
}
const sRow rows[] = {
    {"Apply changes to all channels", [] { return lp().sendslink; }, {150, 50, 320, 26}},
    {"Follow last Solo", [] { return lp().autosel[0]; }, {150, 80, 160, 26}},
    {"Channel fader move", [] { return lp().autosel[1]; }, {318, 80, 160, 26}},
    {"Exclusive Solo", [] { return lp().autosel[2]; }, {150, 110, 160, 26}},
    {"Fine", [] { return lp().fdrfine; }, {150, 140, 160, 26}},
    {"Deactivate mouse wheel", [] { return lp().mousewheeloff; }, {318, 140, 160, 26}},
    {"Meter 50%", [] { return lp().updrate[0]; }, {150, 170, 160, 26}},
    {"RTA 50%", [] { return lp().updrate[1]; }, {318, 170, 160, 26}},
    {"Restore windows at startup", [] { return lp().winrestore; }, {150, 200, 320, 26}},
    {"Show bus names", [] { return lp().busnames; }, {150, 230, 160, 26}},
    {"General", [] { return lp().confirm[0]; }, {150, 260, 100, 26}},
    {"Overwrite/Delete", [] { return lp().confirm[1]; }, {234, 260, 150, 26}},
    {"Snapshot/Preset Load", [] { return lp().confirm[2]; }, {402, 260, 150, 26}},
    {"FX 1-4", [] { return lp().winontop[0]; }, {150, 290, 90, 26}},
    {"Snapshot", [] { return lp().winontop[1]; }, {234, 290, 90, 26}},
    {"Recorder", [] { return lp().winontop[2]; }, {318, 290, 90, 26}},
    {"RTA", [] { return lp().winontop[3]; }, {402, 290, 90, 26}},
    {"Buses", [] { return lp().winontop[4]; }, {486, 290, 90, 26}},
    {"DCAs", [] { return lp().winontop[5]; }, {150, 310, 90, 26}},
    {"User 1", [] { return lp().winontop[6]; }, {234, 310, 90, 26}},
    {"User 2", [] { return lp().winontop[7]; }, {318, 310, 90, 26}},
    {"DCA Spill", [] { return lp().winontop[8]; }, {402, 310, 90, 26}},
    {"Main Meter", [] { return lp().winontop[9]; }, {486, 310, 90, 26}},
};
} // namespace

TEST_F(GuiSetupTest, EveryTickBoxFlipsItsPreferenceAndFollowsChangesMadeElsewhere)
{
    for (const sRow& r : rows)
    {
        SCOPED_TRACE(r.text);
        Cparam* p = r.param();
        juce::Button& box = button(*page, r.text);
        EXPECT_EQ(box.getBounds(), r.bounds);
        EXPECT_TRUE(box.isVisible());
        // The starting value is read rather than assumed, so a box is tested properly whether its
        // preference begins as 0 or 1.
        const int was = p->getInt();
        click(box);
        // Checked before delivery: the click itself writes the preference. For a start of 0 this
        // expects 1, and for a start of 1 it expects 0.
        EXPECT_EQ(p->getInt(), 1 - was);
        deliver(*page);
        // The preference has just been flipped, so the box must be ticked exactly when it was 0
        // before.
        EXPECT_EQ(box.getToggleState(), was == 0);
        // Changed elsewhere (a window's pin, the state file): the box follows the record.
        p->setInt(was);
        // Writing the old value also puts the preference back, so the next row and later checks
        // are not affected by this one.
        deliver(*page);
        EXPECT_EQ(box.getToggleState(), was == 1);
    }
    EXPECT_EQ(button(*page, "Shortcut Keys").getBounds(), juce::Rectangle<int>(480, 12, 100, 26));
    EXPECT_EQ(button(*page, "Reset to defaults").getBounds(), juce::Rectangle<int>(460, 40, 120, 26));
    EXPECT_EQ(button(*page, "Initialize").getBounds(), juce::Rectangle<int>(480, 200, 100, 26));
}

TEST_F(GuiSetupTest, AnUpdateRateChangeRenewsEverySubscriptionOnce)
{
    lp().updrate[0]->setInt(0);
    lp().updrate[1]->setInt(0);
    // Delivers the changes to both rates while nothing is subscribed yet, so they cannot renew
    // anything later in the test.
    deliver(*page);
    osc_subs->meterrequest(0);
    osc_subs->meterrequest(4);
    // Throws away the packets sent by subscribing slots 0 and 4, leaving only those caused by the
    // tick box.
    fake.take();

    click(button(*page, "Meter 50%"));
    EXPECT_EQ(lp().updrate[0]->getInt(), 1);
    // The click changes the preference; the renewal is expected once the page has processed the
    // record of that change.
    deliver(*page);
    const std::vector<SentPacket> sent = fake.take();
    ASSERT_EQ(sent.size(), 2u) << "the two subscribed slots, once each";
    EXPECT_EQ(sent[0].address, "/batchsubscribe");
    EXPECT_EQ(sent[0].args.back(), "i:2") << "slot 0 at the halved rate";
    // Both slots are sent again although only one rate changed: slot 0 now ends in 2, while slot 4
    // still ends in 1.
    EXPECT_EQ(sent[1].args.back(), "i:1") << "the analyser slot keeps its own rate";

    // Other preferences send nothing.
    click(button(*page, "Fine"));
    deliver(*page);
    EXPECT_TRUE(fake.take().empty());
    // Puts both changed preferences back and delivers the records, so none is left waiting.
    lp().fdrfine->setInt(0);
    lp().updrate[0]->setInt(0);
    deliver(*page);
}

TEST_F(GuiSetupTest, InitializeAsksAndOnOkAsksForTheWindowReset)
{
    local->setup->closewindows->setInt(0);
    // No answer is scripted for this first click, and the box then counts as dismissed, which must
    // have the same effect as Cancel.
    click(button(*page, "Initialize"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::question);
    EXPECT_EQ(dialogs.asked[0].title, "Initialize windows?");
    EXPECT_EQ(dialogs.asked[0].message, "Utility windows will be closed.");
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray({"Ok", "Cancel"}));
    EXPECT_EQ(local->setup->closewindows->getInt(), 0) << "Cancel changes nothing";

    dialogs.answer = [](const linktest::sAsked&) { return 0; };
    click(button(*page, "Initialize"));
    EXPECT_EQ(local->setup->closewindows->getInt(), 1) << "even with no utility window open";
    local->setup->closewindows->setInt(0);

    // Shortcut Keys asks nothing, and opens the editor only when there is a command manager: the first main window
    // makes it, and it lives for the rest of the process.
    dialogs.asked.clear();
    click(button(*page, "Shortcut Keys"));
    EXPECT_TRUE(dialogs.asked.empty());
    // Both sides must agree: with a command manager the click has opened an editor, without one
    // there is none. The test holds whether or not a main window was made earlier in the same
    // process.
    EXPECT_EQ(GuiSetup::openKeymapEditor() != nullptr, getMainApplicationCommandManager() != nullptr);
    GuiSetup::closeKeymapEditor();
    EXPECT_EQ(GuiSetup::openKeymapEditor(), nullptr);
}

TEST_F(GuiSetupTest, Screenshot)
{
    // Ticks one box from each of two groups through their preferences, so the picture shows boxes
    // in both states.
    lp().winontop[3]->setInt(1);
    lp().confirm[1]->setInt(1);
    deliver(*page);
    const juce::Image image = paintComponent(*page);
    ASSERT_TRUE(saveArtefactPng(image, "setup_gui.png"));
    EXPECT_EQ(argb(image, 10, 10), 0xff111111u);
    EXPECT_TRUE(button(*page, "RTA").getToggleState());
    EXPECT_TRUE(button(*page, "Overwrite/Delete").getToggleState());
    // Puts the two preferences back for whatever runs next.
    lp().winontop[3]->setInt(0);
    lp().confirm[1]->setInt(0);
    deliver(*page);
}
} // namespace corvel::test
