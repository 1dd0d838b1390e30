// The main content component with real trees, queue and link and the stand-in pages: the order in which every record
// is handed out and its gating by the utility windows, the size check of posted messages, the main section's place,
// the state-file load that bypasses the offline logic, the main section's reactions, and a clean build-and-teardown.
#include "app/app_fixture.h"

#include "app/MainComponent.h"
#include "link/MyMessage.h"
#include "link/OscCom.h"
#include "link/OscSubscription.h"
#include "model/application.h"
#include "model/logic.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"
#include "surface/usersection.h"
#include "utility/connectpage.h"
#include "utility/preset.h"
#include "utility/routing.h"

#include <gtest/gtest.h>

using corvel::test::ShellTest;

namespace
{
std::unique_ptr<juce::DocumentWindow> makeWindow(const char* title)
{
    return std::make_unique<juce::DocumentWindow>(title, juce::Colours::black, 0, false);
}

const juce::StringArray alwaysServed = {"FaderSection",     "MainSection",     "LanSetup 0", "LanSetup 1",
                                        "LanSetup 2",       "MixerSetup",      "GuiSetup",   "MonitorSetup",
                                        "Csnapshotcontrol", "RecorderControl", "RtaPage",    "MainSoloMeter"};

juce::StringArray joined(juce::StringArray a, const juce::StringArray& b)
{
    a.addArray(b);
    return a;
}
} // namespace

TEST_F(ShellTest, EveryRecordReachesThePagesInOrderAndTheWindowSectionsOnlyWhileOpen)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());
    const sMSG record = makeMessageRecord('Q', 7, 3, &mc);

    calllog::clear();
    mc.dispatchRecord(record);
    EXPECT_EQ(receivers('Q'), alwaysServed);
    for (const sCall& c : calllog::calls())
        EXPECT_EQ(std::memcmp(&c.record, &record, sizeof record), 0) << c.who;

    // The routing pages only while the In/Out window exists.
    mc.routingWindow = makeWindow("In/Out");
    const juce::StringArray routing = {"Routing 0", "Routing 1", "Routing 2", "Routing 3", "Routing 4", "Routing 5"};
    calllog::clear();
    mc.dispatchRecord(record);
    EXPECT_EQ(receivers('Q'), joined(alwaysServed, routing));

    // The sections of the Buses, DCAs, User and DCA Spill windows, each while its own window exists.
    pBusesModule = std::make_unique<BusSection>(&mc);
    pDcasModule = std::make_unique<DcaSection>(&mc);
    pUserModule[0] = std::make_unique<UserSection>(&mc, 0);
    pUserModule[1] = std::make_unique<UserSection>(&mc, 1);
    pDcaSpillModule = std::make_unique<UserSection>(&mc, 2);
    calllog::clear();
    mc.dispatchRecord(record);
    EXPECT_EQ(receivers('Q'), joined(alwaysServed, routing)) << "sections without their windows get nothing";

    mc.busesWindow = makeWindow("Buses");
    mc.dcasWindow = makeWindow("DCAs");
    mc.userWindow[0] = makeWindow("User 1 ");
    mc.userWindow[1] = makeWindow("User 2");
    mc.dcaSpillWindow = makeWindow("DCA Spill");
    const juce::StringArray sections = {"BusSection", "DcaSection", "UserSection 0", "UserSection 1", "UserSection 2"};
    calllog::clear();
    mc.dispatchRecord(record);
    EXPECT_EQ(receivers('Q'), joined(joined(alwaysServed, routing), sections));

    mc.routingWindow.reset();
    mc.dcasWindow.reset();
    mc.userWindow[1].reset();
    calllog::clear();
    mc.dispatchRecord(record);
    EXPECT_EQ(receivers('Q'), joined(alwaysServed, {"BusSection", "UserSection 0", "UserSection 2"}));
    EXPECT_TRUE(mc.isUserDcaActive());
    mc.saveWindowsStates(false);
    EXPECT_FALSE(mc.isUserDcaActive());
}

TEST_F(ShellTest, PostedMessagesAreCheckedForSizeAndTheLoadMarkersReachNoPage)
{
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());
    const sMSG record = makeMessageRecord('Q', 1, 2, nullptr);
    calllog::clear();

    mc.handleMessage(MyMessage(MyMessage::datagramKind, juce::MemoryBlock(&record, 8)));
    EXPECT_TRUE(receivers('Q').isEmpty()) << "a block shorter than a record is ignored";

    // The kind of the message is not examined, only its block.
    mc.handleMessage(MyMessage(MyMessage::datagramKind, juce::MemoryBlock(&record, sizeof record)));
    EXPECT_EQ(receivers('Q').size(), alwaysServed.size());

    const sMSG marker = makeMessageRecord(MainContentComponent::loadBracketKind, 0, 0, nullptr);
    calllog::clear();
    mc.handleMessage(MyMessage(marker));
    EXPECT_TRUE(calllog::calls().empty());
}

TEST_F(ShellTest, MainSectionStaysAtTheRightEdgeOfTheVisibleArea)
{
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());
    ASSERT_EQ(mc.faderSection->getWidth(), 1154);
    ASSERT_EQ(mc.mainSection->getBounds(), juce::Rectangle<int>(988, 0, 166, 712));

    mc.setSize(800, 712);
    EXPECT_EQ(mc.mainSection->getX(), 800 - 166);
    mc.viewport->setViewPosition(200, 0);
    EXPECT_EQ(mc.mainSection->getX(), 200 + 800 - 166);
    // The visible area reaches the end of the fader section: the main section stops there.
    mc.viewport->setViewPosition(5000, 0);
    EXPECT_EQ(mc.viewport->getViewPositionX(), 1154 - 800);
    EXPECT_EQ(mc.mainSection->getX(), 1154 - 166);

    // A component wider than the fader section.
    mc.viewport->setViewPosition(0, 0);
    mc.setSize(1500, 712);
    EXPECT_EQ(mc.mainSection->getX(), 1154 - 166);
}

TEST_F(ShellTest, LoadingTheStateFileLeavesALinkedPairAsStored)
{
    auto window = makeWindow("main");
    {
        MainContentComponent first(window.get());
        ASSERT_TRUE(drainQueue());
    }
    // A state file with channels 1-2 linked and their pans not at -100/+100, written while no queue runs (so no
    // record and no offline logic sees these sets).
    Cchannel* a = root->ch[0];
    Cchannel* b = root->ch[1];
    a->link->setInt(1);
    a->mix->pan->setFloat(-30.0f);
    b->mix->pan->setFloat(40.0f);
    ASSERT_TRUE(state_saveall());
    const int panA = a->mix->pan->getInt();
    const int panB = b->mix->pan->getInt();

    for (int run = 0; run < 3; ++run)
    {
        // Other values in the tree, so the load changes them and posts their records.
        a->link->setInt(0);
        a->mix->pan->setInt(0);
        b->mix->pan->setInt(0);
        {
            MainContentComponent mc(window.get());
            ASSERT_TRUE(drainQueue());
            EXPECT_EQ(a->link->getInt(), 1) << "run " << run;
            EXPECT_EQ(a->mix->pan->getInt(), panA) << "run " << run;
            EXPECT_EQ(b->mix->pan->getInt(), panB) << "run " << run;

            // After the load the offline logic runs again: linking channels 3-4 sets their pans apart.
            if (run == 0)
            {
                root->ch[2]->mix->pan->setFloat(10.0f);
                root->ch[2]->link->setInt(1);
                ASSERT_TRUE(drainQueue());
                EXPECT_FLOAT_EQ(root->ch[2]->mix->pan->getFloat(), -100.0f);
                EXPECT_FLOAT_EQ(root->ch[3]->mix->pan->getFloat(), 100.0f);
                root->ch[2]->link->setInt(0);
                ASSERT_TRUE(drainQueue());
            }
        }
        ASSERT_TRUE(state_saveall());
    }
}

TEST_F(ShellTest, MainSectionFollowsTheModelTheWindowResetAndTheSnapshot)
{
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());
    ASSERT_TRUE(drainQueue());
    Clocalprefs* prefs = root->localprefs;

    // A new offline model: the model index follows, the In/Out pages are rebuilt for it, the shown page refreshed.
    calllog::clear();
    prefs->xmodel->setInt(3);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(Xmdl.load(), 3);
    EXPECT_EQ(pRouting[0]->model, 3);
    auto called = [](const char* who, const char* what)
    {
        for (const sCall& c : calllog::calls())
            if (c.who == who && c.what == juce::String(what))
                return true;
        return false;
    };
    EXPECT_TRUE(called("MainContentComponent", "closeSomeWindows"));
    EXPECT_TRUE(called("FaderSection", "changeListenerCallback"));

    // A status change while the stored model differs from the model index writes the index back.
    Xmdl.store(1);
    local->setup->network->status->notify();
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(prefs->xmodel->getInt(), 1);

    // The window reset: every slot forgotten, the scale back to 1, the request cleared.
    prefs->window[3]->state->setString("10 10 380 348");
    prefs->window[3]->actpage->setInt(1);
    calllog::clear();
    local->setup->closewindows->setInt(1);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(local->setup->closewindows->getInt(), 0);
    EXPECT_TRUE(called("MainContentComponent", "saveWindowsStates"));
    EXPECT_STREQ(prefs->window[3]->state->getStringRef(), "");
    EXPECT_EQ(prefs->window[3]->actpage->getInt(), 0);
    EXPECT_FLOAT_EQ(prefs->guiscale->getFloat(), 1.0f);

    // The mixer's current snapshot becomes the navigator's slot.
    root->snap->index->setInt(5);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(local->scenes->number->getInt(), 5);
}

TEST(MainSectionScale, ContentSizeForEveryNamedFactor)
{
    EXPECT_EQ(MainSection::contentSizeForScale(1.0f), juce::Point<int>(1154, 712));
    EXPECT_EQ(MainSection::contentSizeForScale(1.3510638f), juce::Point<int>(1559, 973));
    EXPECT_EQ(MainSection::contentSizeForScale(1.7021277f), juce::Point<int>(1964, 1235));
    EXPECT_EQ(MainSection::contentSizeForScale(2.0f), juce::Point<int>(2308, 1458));
    EXPECT_EQ(MainSection::contentSizeForScale(0.5f), juce::Point<int>(577, 356));
}

TEST_F(ShellTest, BuildAndTeardownTwiceLeaveNothingBehind)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto window = makeWindow("main");
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        {
            MainContentComponent mc(window.get());
            EXPECT_NE(osc_comm, nullptr);
            EXPECT_NE(osc_subs, nullptr);
            EXPECT_NE(ui::qmain, nullptr);
            EXPECT_NE(preset, nullptr);
            EXPECT_TRUE(osc_subs->isThreadRunning());
            EXPECT_TRUE(ui::qmain->isThreadRunning());
            EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), mc.lookAndFeels[0]);
            EXPECT_EQ(mc.getWidth(), 1154);
            EXPECT_EQ(mc.getHeight(), 712);
            // The first start writes the state file at once.
            EXPECT_TRUE(state_getFile().existsAsFile());
            ASSERT_TRUE(drainQueue());
        }
        EXPECT_EQ(osc_comm, nullptr);
        EXPECT_EQ(osc_subs, nullptr);
        EXPECT_EQ(ui::qmain, nullptr);
        EXPECT_EQ(preset, nullptr);
        EXPECT_EQ(pConnect, nullptr);
        EXPECT_EQ(pRouting[5], nullptr);
        EXPECT_EQ(pMainSoloMeter, nullptr);
        EXPECT_EQ(getRecordSink(), nullptr);
        EXPECT_NE(dynamic_cast<juce::LookAndFeel_V4*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}
