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
} // namespace

TEST_F(ShellTest, EveryRecordReachesThePagesInOrderAndTheWindowSectionsOnlyWhileOpen)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());

    // The fan-out's order: the name, the holder of the page or section handed each record, and the window each
    // place waits for (none: every record).
    struct sPlace
    {
        const char* name;
        const void* holder;
        const std::unique_ptr<juce::DocumentWindow>* window;
    };
    const sPlace expected[] = {
        {"FaderSection", &mc.faderSection, nullptr},
        {"MainSection", &mc.mainSection, nullptr},
        {"ConnectPage", &pConnect, nullptr},
        {"LanSetup 0", &pLanSetup[0], nullptr},
        {"LanSetup 1", &pLanSetup[1], nullptr},
        {"LanSetup 2", &pLanSetup[2], nullptr},
        {"MixerSetup", &pMixSetup, nullptr},
        {"GuiSetup", &pGuiSetup, nullptr},
        {"MonitorSetup", &pMonSetup, nullptr},
        {"Csnapshotcontrol", &pSnapControl, nullptr},
        {"RecorderControl", &pRecorderModule, nullptr},
        {"RtaPage", &pRtaModule, nullptr},
        {"MainSoloMeter", &pMainSoloMeter, nullptr},
        {"Routing 0", &pRouting[0], &mc.routingWindow},
        {"Routing 1", &pRouting[1], &mc.routingWindow},
        {"Routing 2", &pRouting[2], &mc.routingWindow},
        {"Routing 3", &pRouting[3], &mc.routingWindow},
        {"Routing 4", &pRouting[4], &mc.routingWindow},
        {"Routing 5", &pRouting[5], &mc.routingWindow},
        {"BusSection", &pBusesModule, &mc.busesWindow},
        {"DcaSection", &pDcasModule, &mc.dcasWindow},
        {"UserSection 0", &pUserModule[0], &mc.userWindow[0]},
        {"UserSection 1", &pUserModule[1], &mc.userWindow[1]},
        {"UserSection 2", &pDcaSpillModule, &mc.dcaSpillWindow},
    };
    const std::vector<MainContentComponent::sRecordReceiver>& table = mc.recordReceivers();
    ASSERT_EQ(table.size(), std::size(expected));
    for (size_t k = 0; k < table.size(); ++k)
    {
        EXPECT_EQ(table[k].name.toStdString(), expected[k].name) << k;
        EXPECT_EQ(table[k].holder, expected[k].holder) << expected[k].name;
        EXPECT_EQ(table[k].window, expected[k].window) << expected[k].name;
    }

    // A record is handed out once, as it was sent: no page changes it for the pages after it.
    const sMSG record = makeMessageRecord('Q', 7, 3, &mc);
    clearHandedOut();
    mc.dispatchRecord(record);
    ASSERT_EQ(handedOut().size(), 1u);
    EXPECT_EQ(std::memcmp(&handedOut()[0], &record, sizeof record), 0);

    // The gating as a section shows it: the Buses window's section follows a change only while its window exists.
    pBusesModule = std::make_unique<BusSection>(&mc);
    Cparam* pan = root->ch[bussection::stripOfColumn(0)]->mix->pan;
    const xFader& shown = pBusesModule->column(0).pan;
    const double before = shown.getValue();
    {
        corvel::test::UnseenWrites quiet;
        pan->setInt(static_cast<int>(before) == 10 ? 20 : 10);
    }
    const sMSG change = makeMessageRecord('N', ntMix, 0, pan);
    mc.dispatchRecord(change);
    EXPECT_EQ(shown.getValue(), before) << "a section without its window gets nothing";
    mc.busesWindow = makeWindow("Buses");
    mc.dispatchRecord(change);
    EXPECT_EQ(shown.getValue(), pan->getInt());
    mc.busesWindow.reset();

    // Whether a DCA, User or DCA Spill window is open.
    EXPECT_FALSE(mc.isUserDcaActive());
    mc.userWindow[0] = makeWindow("User 1 ");
    EXPECT_TRUE(mc.isUserDcaActive());
    mc.saveWindowsStates(false);
    EXPECT_FALSE(mc.isUserDcaActive());
}

TEST_F(ShellTest, PostedMessagesAreCheckedForSizeAndTheLoadMarkersReachNoPage)
{
    auto window = makeWindow("main");
    MainContentComponent mc(window.get());
    const sMSG record = makeMessageRecord('Q', 1, 2, nullptr);
    clearHandedOut();

    mc.handleMessage(MyMessage(MyMessage::datagramKind, juce::MemoryBlock(&record, 8)));
    EXPECT_TRUE(handedOut().empty()) << "a block shorter than a record is ignored";

    // The kind of the message is not examined, only its block.
    mc.handleMessage(MyMessage(MyMessage::datagramKind, juce::MemoryBlock(&record, sizeof record)));
    ASSERT_EQ(handedOut().size(), 1u);
    EXPECT_EQ(std::memcmp(&handedOut()[0], &record, sizeof record), 0);

    const sMSG marker = makeMessageRecord(MainContentComponent::loadBracketKind, 0, 0, nullptr);
    clearHandedOut();
    mc.handleMessage(MyMessage(marker));
    EXPECT_TRUE(handedOut().empty());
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

    // A new offline model: the model index follows, the model's windows close, the In/Out pages go (the next opening
    // makes them for the new model), and the shown page is refreshed, which writes the shown tab again.
    mc.showSceneWindow(true);
    mc.showRoutingWindow(true);
    {
        corvel::test::UnseenWrites quiet;
        local->chntab->setInt(mc.faderSection->pageTabs->getCurrentTabIndex() + 1);
    }
    prefs->xmodel->setInt(3);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(Xmdl.load(), 3);
    EXPECT_EQ(mc.sceneWindow, nullptr);
    EXPECT_EQ(mc.routingWindow, nullptr);
    EXPECT_EQ(pRouting[0], nullptr);
    EXPECT_EQ(local->chntab->getInt(), mc.faderSection->pageTabs->getCurrentTabIndex());
    mc.showRoutingWindow(true);
    ASSERT_NE(pRouting[0], nullptr);
    EXPECT_EQ(pRouting[0]->model, 3);

    // A status change while the stored model differs from the model index writes the index back.
    Xmdl.store(1);
    local->setup->network->status->notify();
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(prefs->xmodel->getInt(), 1);

    // The window reset: every window closed and every slot forgotten, the scale back to 1, the request cleared.
    mc.showSetupWindow(true);
    prefs->window[3]->state->setString("10 10 380 348");
    prefs->window[3]->actpage->setInt(1);
    local->setup->closewindows->setInt(1);
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(local->setup->closewindows->getInt(), 0);
    EXPECT_EQ(mc.setupWindow, nullptr);
    EXPECT_STREQ(prefs->window[1]->state->getStringRef(), "") << "the closed window's state is forgotten too";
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
            // The In/Out and USB recorder pages are made when their windows first open (the second time round,
            // so the teardown meets them too).
            EXPECT_EQ(pRoutingModule, nullptr);
            EXPECT_EQ(pRouting[0], nullptr);
            EXPECT_EQ(pRecorderModule, nullptr);
            if (cycle == 1)
            {
                mc.showRoutingWindow(true);
                mc.showRecorderWindow(true);
                EXPECT_NE(pRoutingModule, nullptr);
                EXPECT_NE(pRouting[0], nullptr);
                EXPECT_NE(pRecorderModule, nullptr);
            }
        }
        EXPECT_EQ(osc_comm, nullptr);
        EXPECT_EQ(osc_subs, nullptr);
        EXPECT_EQ(ui::qmain, nullptr);
        EXPECT_EQ(preset, nullptr);
        EXPECT_EQ(pConnect, nullptr);
        EXPECT_EQ(pRouting[5], nullptr);
        EXPECT_EQ(pRoutingModule, nullptr);
        EXPECT_EQ(pRecorderModule, nullptr);
        EXPECT_EQ(pMainSoloMeter, nullptr);
        EXPECT_EQ(getRecordSink(), nullptr);
        EXPECT_NE(dynamic_cast<juce::LookAndFeel_V4*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}
