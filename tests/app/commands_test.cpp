// The application commands: the table of 41 commands (ids, names, categories, flags, default keys), their actions on
// the real trees with the stand-in pages, the key-map file that keeps only the user's differences across a restart,
// and the commands reached from the keyboard, through the key mappings and as real X key events.
#include "app/app_fixture.h"

#include "app/CommandKeys.h"
#include "app/KeyboardLayout.h"
#include "app/KeymapComponent.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "effects/fx.h"
#include "model/pfactory_local.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "surface/mainsection.h"
#include "surface/surface_fixture.h"
#include "utility/preset.h"
#include "utility/recorderrules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using corvel::test::ShellTest;
using MainWindow = VantorApplication::MainWindow;

namespace
{
struct sExpectedCommand
{
    int id;
    const char* name;
    const char* category;
    const char* key; // the framework's text description of the default key press
};

// clang-format off
const sExpectedCommand expectedTable[] = {
    {0x2000, "Open Home/Mixer window", "Main window", "shift + home"},
    {0x2030, "Open the SAVE dialog relevant to active window tab", "Main window", "ctrl + S"},
    {0x2031, "Open the LOAD dialog relevant to active window tab", "Main window", "ctrl + L"},
    {0x2001, "Toggle FX1 editing windows", "Effects", "F1"},
    {0x2002, "Toggle FX2 editing windows", "Effects", "F2"},
    {0x2003, "Toggle FX3 editing windows", "Effects", "F3"},
    {0x2004, "Toggle FX4 editing windows", "Effects", "F4"},
    {0x2010, "Toggle SETUP window", "Settings", "F9"},
    {0x2011, "Toggle IN/OUT window", "Settings", "F10"},
    {0x202b, "Edit name and color of channel", "Channel (selected)", "ctrl + N"},
    {0x2023, "Select next Channel", "Channel (selected)", "cursor right"},
    {0x2024, "Select previous Channel", "Channel (selected)", "cursor left"},
    {0x2025, "Select first Channel", "Channel (selected)", "home"},
    {0x2026, "Select last Channel", "Channel (selected)", "end"},
    {0x2029, "Mute/unmute selected channel", "Channel (selected)", "shift + M"},
    {0x202a, "Toggle Solo in selected channel", "Channel (selected)", "shift + S"},
    {0x202c, "Toggle selected channel EQ on/off", "Channel (selected)", "shift + E"},
    {0x202d, "Toggle selected channel Gate on/off", "Channel (selected)", "shift + G"},
    {0x202e, "Toggle selected channel Dyn/Comp on/off ", "Channel (selected)", "shift + D"},
    {0x2032, "Move fader of selected channel up", "Channel (selected)", "shift + cursor up"},
    {0x2033, "Move fader of selected channel down", "Channel (selected)", "shift + cursor down"},
    {0x2012, "Toggle SNAPSHOT control window", "Snapshot control", "shift + F2"},
    {0x2035, "Select next Snapshot", "Snapshot control", "alt + cursor right"},
    {0x2036, "Select previous Snapshot", "Snapshot control", "alt + cursor left"},
    {0x2037, "Load Snapshot", "Snapshot control", "alt + G"},
    {0x2013, "Toggle RECORDER window", "Recorder control", "shift + F3"},
    {0x2043, "Select 'STOP'", "Recorder control", "shift + 0"},
    {0x2044, "Select 'PLAY'", "Recorder control", "shift + spacebar"},
    {0x2045, "Select 'REW'", "Recorder control", "shift + R"},
    {0x2046, "Select 'FF'", "Recorder control", "shift + F"},
    {0x2047, "Select 'REC'", "Recorder control", "shift + +"},
    {0x2017, "Toggle METER window", "Utilities", "shift + F4"},
    {0x2018, "Toggle RTA window", "Utilities", "shift + F6"},
    {0x2019, "Toggle BUSES window", "Utilities", "shift + F7"},
    {0x201c, "Toggle DCA window", "Utilities", "shift + F10"},
    {0x201d, "Toggle USER 1 window", "Utilities", "shift + F11"},
    {0x201e, "Toggle USER 2 window", "Utilities", "shift + F12"},
    {0x2034, "Reset global size to 'Standard' ", "General", "ctrl + -"},
    {0x2020, "Toggle through tabs left-2-right", "General", "shift + cursor right"},
    {0x2021, "Toggle through tabs right-2-left", "General", "shift + cursor left"},
    {0x2048, "Toggle DCA spill window", "Utilities", "ctrl + D"},
};
// clang-format on

std::unique_ptr<juce::DocumentWindow> makeWindow()
{
    return std::make_unique<juce::DocumentWindow>("main", juce::Colours::black, 0, false);
}

// Runs the message loop until `done` holds or the time-out passes; returns `done()`.
template <typename Pred> bool runUntil(Pred done, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
    while (!done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

// The tape state of the mixer tree, which the recorder commands drive.
Cparam* tapeState()
{
    return root->stat->tape->state;
}

// A command test: a main content component on the real trees with the stand-in pages.
class CommandsTest : public ShellTest
{
protected:
    CommandsTest() : window(makeWindow()), mc(std::make_unique<MainContentComponent>(window.get()))
    {
        EXPECT_TRUE(drainQueue());
    }
    ~CommandsTest() override
    {
        mc->saveWindowsStates(false);
        mc.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    bool run(int id)
    {
        juce::ApplicationCommandTarget::InvocationInfo info(id);
        return mc->perform(info);
    }

    // Performs `id` and reports whether a change record of `p` reached the pages.
    bool runNotifies(int id, Cparam* p)
    {
        EXPECT_TRUE(drainQueue());
        clearHandedOut();
        EXPECT_TRUE(run(id));
        EXPECT_TRUE(drainQueue());
        return recordsOf(p) > 0;
    }

    void select(int strip)
    {
        local->chan->selidx->setInt(strip);
        ASSERT_EQ(local->chan->selidx->getInt(), strip);
    }

    std::unique_ptr<juce::DocumentWindow> window;
    std::unique_ptr<MainContentComponent> mc;
};
} // namespace

TEST_F(CommandsTest, TheTableHasFortyOneCommandsWithTheirNamesCategoriesFlagsAndKeys)
{
    juce::Array<juce::CommandID> ids;
    ids.add(0x7777); // what the array already holds stays
    mc->getAllCommands(ids);
    ASSERT_EQ(ids.size(), 42);
    EXPECT_EQ(ids[0], 0x7777);

    std::set<int> seen;
    std::set<juce::String> keys;
    juce::StringArray categories;
    for (int row = 0; row < 41; ++row)
    {
        const sExpectedCommand& e = expectedTable[row];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(ids[row + 1], e.id);
        seen.insert(ids[row + 1]);
        juce::ApplicationCommandInfo info(ids[row + 1]);
        mc->getCommandInfo(ids[row + 1], info);
        EXPECT_EQ(info.shortName, e.name);
        EXPECT_EQ(info.description, "");
        EXPECT_EQ(info.categoryName, e.category);
        const bool tabStepping = e.id == 0x2020 || e.id == 0x2021;
        EXPECT_EQ(info.flags, tabStepping ? juce::ApplicationCommandInfo::readOnlyInKeyEditor : 0);
        ASSERT_EQ(info.defaultKeypresses.size(), 1);
        EXPECT_EQ(info.defaultKeypresses[0].getTextDescription(), e.key);
        keys.insert(info.defaultKeypresses[0].getTextDescription());
        categories.addIfNotAlreadyThere(info.categoryName);
    }
    EXPECT_EQ(seen.size(), 41u) << "ids are unique";
    EXPECT_EQ(keys.size(), 41u) << "default keys are unique";
    EXPECT_EQ(categories, juce::StringArray({"Main window", "Effects", "Settings", "Channel (selected)",
                                             "Snapshot control", "Recorder control", "Utilities", "General"}));

    // No other id of the range, nor one beside it, is a command: no description, and perform refuses it.
    for (int id = 0x1fff; id <= 0x2049; ++id)
    {
        if (seen.count(id) != 0)
            continue;
        juce::ApplicationCommandInfo info(id);
        info.shortName = "untouched";
        mc->getCommandInfo(id, info);
        EXPECT_EQ(info.shortName, "untouched") << std::hex << id;
        EXPECT_TRUE(info.defaultKeypresses.isEmpty());
        EXPECT_FALSE(run(id)) << std::hex << id;
    }
}

TEST_F(CommandsTest, ChannelSelectionStaysWithinTheStrips)
{
    struct Case
    {
        int from, command, to;
        bool notifies;
    };
    const Case cases[] = {{30, 0x2023, 31, true}, {31, 0x2023, 31, false}, {5, 0x2024, 4, true},
                          {0, 0x2024, 0, false},  {12, 0x2025, 0, true},   {3, 0x2026, 31, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << std::dec << " from " << c.from);
        select(c.from);
        EXPECT_EQ(runNotifies(c.command, local->chan->selidx), c.notifies);
        EXPECT_EQ(local->chan->selidx->getInt(), c.to);
    }
}

TEST_F(CommandsTest, MuteAndSoloFlipTheSelectedStripsSwitches)
{
    const std::pair<int, int> soloSwitch[] = {{0, 1}, {15, 16}, {16, 17}, {20, 21}, {21, 40}, {26, 45}, {31, 50}};
    for (auto [strip, sw] : soloSwitch)
    {
        SCOPED_TRACE(strip);
        select(strip);
        Cparam* p = root->stat->solosw[sw - 1];
        const int before = p->getInt();
        EXPECT_TRUE(run(0x202a));
        EXPECT_EQ(p->getInt(), 1 - before);
        EXPECT_TRUE(run(0x202a));
        EXPECT_EQ(p->getInt(), before);

        Cparam* on = root->ch[strip]->mix->on;
        const int wasOn = on->getInt();
        EXPECT_TRUE(run(0x2029));
        EXPECT_EQ(on->getInt(), 1 - wasOn);
        on->setInt(wasOn);
    }
}

TEST_F(CommandsTest, TheFaderStepMovesTheSendOfTheBankOrTheFader)
{
    struct Case
    {
        int strip, bank;
        bool fine;
        int command;
        int send; // the send moved, or -1 for the fader
        int delta;
    };
    const Case cases[] = {
        {5, 3, false, 0x2032, 3, 2},   {5, 3, true, 0x2032, 3, 1},      {5, 3, false, 0x2033, 3, -2},
        {16, 9, false, 0x2032, 9, 2},  {20, 0, true, 0x2033, 0, -1},    {5, 10, false, 0x2032, -1, 12},
        {5, 10, true, 0x2032, -1, 6},  {5, 11, false, 0x2033, -1, -12}, {21, 3, false, 0x2032, -1, 12},
        {21, 0, true, 0x2033, -1, -6}, {31, 3, false, 0x2032, -1, 12},  {27, 5, true, 0x2032, -1, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "strip " << c.strip << " bank " << c.bank << " fine " << c.fine);
        select(c.strip);
        local->busmaster->setInt(c.bank);
        root->localprefs->fdrfine->setInt(c.fine ? 1 : 0);
        Cchmix* mix = root->ch[c.strip]->mix;
        Cparam* moved = c.send < 0 ? mix->fader : mix->send[c.send]->level;
        Cparam* other = c.send < 0 ? (c.strip <= 20 ? mix->send[0]->level : nullptr) : mix->fader;
        moved->setInt(100);
        const int otherBefore = other != nullptr ? other->getInt() : 0;
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(moved->getInt(), 100 + c.delta);
        if (other != nullptr)
        {
            EXPECT_EQ(other->getInt(), otherBefore);
        }
    }

    // At the end of its range the fader stays and posts nothing.
    select(7);
    local->busmaster->setInt(10);
    root->localprefs->fdrfine->setInt(0);
    Cparam* fader = root->ch[7]->mix->fader;
    fader->setInt(fader->getMax());
    EXPECT_FALSE(runNotifies(0x2032, fader));
    EXPECT_EQ(fader->getInt(), fader->getMax());
    EXPECT_EQ(fader->getMax(), 1023);
    EXPECT_EQ(root->ch[7]->mix->send[0]->level->getMax(), 160);
}

TEST_F(CommandsTest, BlockSwitchesFlipOnlyOnStripsThatHaveTheBlock)
{
    int withoutGate = 0;
    for (int strip = 0; strip < 32; ++strip)
    {
        SCOPED_TRACE(strip);
        select(strip);
        Cchannel* ch = root->ch[strip];
        const std::pair<int, Cparam*> blocks[] = {{0x202c, ch->eq != nullptr ? ch->eq->on : nullptr},
                                                  {0x202d, ch->gate != nullptr ? ch->gate->on : nullptr},
                                                  {0x202e, ch->dyn != nullptr ? ch->dyn->on : nullptr}};
        for (auto [command, on] : blocks)
        {
            const int before = on != nullptr ? on->getInt() : 0;
            EXPECT_TRUE(run(command)) << std::hex << command;
            if (on != nullptr)
            {
                EXPECT_EQ(on->getInt(), 1 - before);
                on->setInt(before);
            }
        }
        withoutGate += ch->gate == nullptr ? 1 : 0;
    }
    EXPECT_GT(withoutGate, 0) << "some strips have no gate";
    EXPECT_EQ(root->ch[17]->gate, nullptr);
    EXPECT_EQ(root->ch[21]->gate, nullptr);
}

TEST_F(CommandsTest, TabsStepWithoutWrapping)
{
    juce::TabbedComponent& tabs = *mc->faderSection->pageTabs;
    struct Case
    {
        int from, command, to;
    };
    const Case cases[] = {{9, 0x2020, 9}, {0, 0x2021, 0}, {3, 0x2020, 4}, {3, 0x2021, 2}, {6, 0x2000, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << std::dec << " from " << c.from);
        tabs.setCurrentTabIndex(c.from, true);
        ASSERT_TRUE(runUntil([&] { return local->chntab->getInt() == c.from; }));
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(tabs.getCurrentTabIndex(), c.to);
        // The fader section hears the change as from a click.
        EXPECT_TRUE(runUntil([&] { return local->chntab->getInt() == c.to; }));
    }
}

TEST_F(CommandsTest, SnapshotNavigatorClampsAndStillRefreshes)
{
    struct Case
    {
        int from, command, to;
    };
    const Case cases[] = {{64, 0x2035, 64}, {1, 0x2036, 1}, {10, 0x2035, 11}, {10, 0x2036, 9}};
    SnapshotNavigator& navigator = mc->mainSection->getNavigator();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.command << std::dec << " from " << c.from);
        const juce::String name = "Scene " + juce::String(c.to);
        root->snap->slot[c.to - 1]->name->setString(name.toRawUTF8());
        local->scenes->number->setInt(c.from);
        ASSERT_TRUE(drainQueue());
        // The navigator shows something else: only its refresh by the command (no record is handed out before the
        // checks) shows the slot again, also where the number stays.
        navigator.getNumberLabel().setText("0", juce::dontSendNotification);
        navigator.getNameBox().setText("stale", false);
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(local->scenes->number->getInt(), c.to);
        EXPECT_EQ(navigator.getNumberLabel().getText(), juce::String(c.to));
        EXPECT_EQ(navigator.getNameBox().getText(), name);
        root->snap->slot[c.to - 1]->name->setString("");
    }
}

TEST_F(CommandsTest, TheGuiScaleResetsToStandardOnlyWhenItDiffers)
{
    Cparam* scale = root->localprefs->guiscale;
    scale->setFloat(2.0f);
    ASSERT_TRUE(drainQueue());
    EXPECT_TRUE(runNotifies(0x2034, scale));
    EXPECT_FLOAT_EQ(scale->getFloat(), 1.0f);
    EXPECT_EQ(mc->getWidth(), 1154);
    EXPECT_FALSE(runNotifies(0x2034, scale)) << "already at 1.0";
}

TEST_F(CommandsTest, SectionActionsAndTheNameEditor)
{
    // Ctrl+S and Ctrl+L open the save and the load call-out of the tab shown.
    juce::TabbedComponent& tabs = *mc->faderSection->pageTabs;
    tabs.setCurrentTabIndex(4, false);
    struct Preset
    {
        int command;
        juce::String first, second; // the call-out's button texts
    };
    const Preset presets[] = {{0x2030, "Save as scene", Cpresetselect::saveChoiceForPage(4).text},
                              {0x2031, "Load scene", "Load channel preset"}};
    for (const Preset& p : presets)
    {
        EXPECT_TRUE(run(p.command)) << std::hex << p.command;
        Cpresetselect* shown = corvel::test::shownCallOut<Cpresetselect>();
        ASSERT_NE(shown, nullptr) << std::hex << p.command;
        EXPECT_EQ(shown->getButton(0).getButtonText(), p.first);
        EXPECT_EQ(shown->getButton(1).getButtonText(), p.second);
        corvel::test::closeCallOuts();
    }

    // Alt+G loads the navigator's snapshot: with the confirmation on, offline, it asks and goes no further.
    root->snap->slot[6]->name->setString("Show");
    local->scenes->number->setInt(7);
    root->localprefs->confirm[2]->setInt(1);
    ASSERT_TRUE(drainQueue());
    osc::LinkDialogs* const boxes = osc_comm->getDialogs();
    linktest::ScriptedDialogs dialogs;
    osc_comm->setDialogs(&dialogs);
    EXPECT_TRUE(run(0x2037));
    osc_comm->setDialogs(boxes);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Load snapshot: ");
    EXPECT_EQ(dialogs.asked[0].message, "7: Show");
    root->snap->slot[6]->name->setString("");

    // The recorder commands press the mini recorder's buttons; from PLAY each one leads to a state of its own (Record
    // only from STOP: during playback it does nothing).
    struct Tape
    {
        int command, from, to;
    };
    const Tape tape[] = {{0x2043, recorder::play, recorder::stop},
                         {0x2044, recorder::play, recorder::ppause},
                         {0x2045, recorder::play, recorder::rew},
                         {0x2046, recorder::play, recorder::ff},
                         {0x2047, recorder::stop, recorder::rec}};
    for (const Tape& t : tape)
    {
        tapeState()->setInt(t.from);
        EXPECT_TRUE(run(t.command)) << std::hex << t.command;
        EXPECT_EQ(tapeState()->getInt(), t.to) << std::hex << t.command;
    }
    tapeState()->setInt(recorder::stop);

    // Ctrl+N raises the name-editor trigger; the fader section puts it back and opens the editor for the selection.
    select(5);
    root->action->editname->setInt(0);
    EXPECT_TRUE(runNotifies(0x202b, root->action->editname));
    EXPECT_EQ(root->action->editname->getInt(), 0);
    NameColourSelector* editor = corvel::test::shownNameEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getConfig(), root->ch[5]->config);
    corvel::test::closeCallOuts();
    EXPECT_EQ(corvel::test::shownNameEditor(), nullptr);
}

TEST_F(CommandsTest, EffectKeysOpenAndNeverClose)
{
    ChannelEffect& fx = *mc->faderSection->effectPage;
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_TRUE(run(0x2001 + slot));
        EXPECT_TRUE(fx.isEffectWindowOpen(slot)) << slot;
    }
    juce::DocumentWindow* first = fx.getEffectWindow(0);
    EXPECT_TRUE(run(0x2001));
    EXPECT_EQ(fx.getEffectWindow(0), first) << "an open editor stays open";
}

TEST_F(CommandsTest, WindowCommandsCloseOrToggleTheirWindows)
{
    using Owner = std::unique_ptr<juce::DocumentWindow>;
    struct Case
    {
        int command;
        Owner& owner;
        std::function<void()> open;
        bool toggles; // false: the command only closes the window
    };
    MainContentComponent& m = *mc;
    const Case cases[] = {
        {0x2010, m.setupWindow, [&] { m.showSetupWindow(true); }, false},
        {0x2011, m.routingWindow, [&] { m.showRoutingWindow(true); }, false},
        {0x2012, m.sceneWindow, [&] { m.showSceneWindow(true); }, false},
        {0x2013, m.recorderWindow, [&] { m.showRecorderWindow(true); }, false},
        {0x2018, m.rtaWindow, [&] { m.showRtaWindow(); }, true},
        {0x2019, m.busesWindow, [&] { m.showBusesWindow(); }, true},
        {0x201c, m.dcasWindow, [&] { m.showDcasWindow(); }, true},
        {0x201d, m.userWindow[0], [&] { m.showUserWindow(0); }, true},
        {0x201e, m.userWindow[1], [&] { m.showUserWindow(1); }, true},
        {0x2048, m.dcaSpillWindow, [&] { m.showDcaSpillWindow(); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.command);
        ASSERT_EQ(c.owner, nullptr);
        // Closed: a toggle opens the window, a close-only command does nothing.
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(c.owner != nullptr, c.toggles);
        if (c.owner == nullptr)
            c.open();
        ASSERT_NE(c.owner, nullptr);
        // Open: the command closes it through its close button.
        EXPECT_TRUE(run(c.command));
        EXPECT_EQ(c.owner, nullptr);
    }

    // The meter window's command has no action.
    EXPECT_FALSE(run(0x2017));
    EXPECT_EQ(m.mainMeterWindow, nullptr);
}

// The key-map file and the keyboard, with the real main window.
class KeymapTest : public ShellTest
{
protected:
    ~KeymapTest() override { juce::Desktop::getInstance().setGlobalScaleFactor(1.0f); }

    // Builds the main window and runs its deferred start-up (commands, key map).
    std::unique_ptr<MainWindow> start()
    {
        auto window = std::make_unique<MainWindow>(juce::StringArray(), juce::File::getCurrentWorkingDirectory());
        window->handleUpdateNowIfNeeded();
        return window;
    }
    // The close button: the key map is written, the command manager destroyed.
    static std::unique_ptr<juce::XmlElement> closeAndRead(std::unique_ptr<MainWindow> window)
    {
        window->closeButtonPressed();
        window.reset();
        return juce::parseXML(keymapFile());
    }
};

TEST_F(KeymapTest, WithoutChangesTheFileHoldsAnEmptyRootBasedOnTheDefaults)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto xml = closeAndRead(start());
    ASSERT_NE(xml, nullptr);
    EXPECT_TRUE(xml->hasTagName("KEYMAPPINGS"));
    EXPECT_TRUE(xml->getBoolAttribute("basedOnDefaults", false));
    EXPECT_EQ(xml->getNumChildElements(), 0);
    EXPECT_EQ(keymapFile().getFullPathName(),
              juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getFullPathName() +
                  "/.Corvel-Edit/CorvelEdit.keys");
    const juce::String text = keymapFile().loadFileAsString();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_FALSE(text.contains("DOCTYPE"));
}

TEST_F(KeymapTest, AnUnmappedAndAnAddedKeySurviveARestart)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    {
        auto window = start();
        auto* keys = getMainApplicationCommandManager()->getKeyMappings();
        keys->removeKeyPress(juce::KeyPress(juce::KeyPress::F9Key));
        keys->addKeyPress(0x2000, juce::KeyPress('k', juce::ModifierKeys::ctrlModifier, 0));
        auto xml = closeAndRead(std::move(window));
        ASSERT_NE(xml, nullptr);
        ASSERT_EQ(xml->getNumChildElements(), 2);
        const juce::XmlElement* unmapping = xml->getChildByName("UNMAPPING");
        ASSERT_NE(unmapping, nullptr);
        EXPECT_EQ(unmapping->getStringAttribute("commandId"), "2010");
        EXPECT_EQ(unmapping->getStringAttribute("description"), "Toggle SETUP window");
        EXPECT_EQ(unmapping->getStringAttribute("key"), "F9");
        const juce::XmlElement* mapping = xml->getChildByName("MAPPING");
        ASSERT_NE(mapping, nullptr);
        EXPECT_EQ(mapping->getStringAttribute("commandId"), "2000");
        EXPECT_EQ(mapping->getStringAttribute("key"), "ctrl + K");
    }

    auto window = start();
    auto* keys = getMainApplicationCommandManager()->getKeyMappings();
    EXPECT_TRUE(keys->getKeyPressesAssignedToCommand(0x2010).isEmpty()) << "F9 stays removed";
    EXPECT_EQ(keys->findCommandForKeyPress(juce::KeyPress('k', juce::ModifierKeys::ctrlModifier, 0)), 0x2000);
    EXPECT_EQ(
        keys->findCommandForKeyPress(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0)),
        0x2000)
        << "the default stays beside the added key";
    EXPECT_EQ(keys->getKeyPressesAssignedToCommand(0x2011).size(), 1) << "other defaults stay";
    // The restored differences are written again at the next close.
    auto xml = closeAndRead(std::move(window));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 2);
}

TEST_F(KeymapTest, KeyPressesOnTheMainWindowPerformTheirCommands)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto window = start();
    ASSERT_TRUE(drainQueue());
    auto* keys = getMainApplicationCommandManager()->getKeyMappings();
    const int shift = juce::ModifierKeys::shiftModifier;
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    // Keys as the window system delivers them: letters with Shift arrive as capitals.
    struct Case
    {
        juce::KeyPress key;
        std::function<bool()> done;
    };
    juce::TabbedComponent& tabs = *window->getMainContent()->faderSection->pageTabs;
    local->chan->selidx->setInt(4);
    tabs.setCurrentTabIndex(2, false);
    root->localprefs->guiscale->setFloat(1.5f);
    const int muted = root->ch[5]->mix->on->getInt();
    const Case cases[] = {
        {juce::KeyPress(juce::KeyPress::rightKey), [] { return local->chan->selidx->getInt() == 5; }},
        {juce::KeyPress('M', shift, 'M'), [&] { return root->ch[5]->mix->on->getInt() != muted; }},
        {juce::KeyPress(juce::KeyPress::rightKey, shift, 0), [&] { return tabs.getCurrentTabIndex() == 3; }},
        {juce::KeyPress('-', ctrl, '-'), [] { return root->localprefs->guiscale->getFloat() == 1.0f; }},
        {juce::KeyPress(juce::KeyPress::endKey), [] { return local->chan->selidx->getInt() == 31; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key.getTextDescription());
        EXPECT_TRUE(keys->keyPressed(c.key, window.get()));
        EXPECT_TRUE(runUntil(c.done));
    }
    root->ch[5]->mix->on->setInt(muted);
    window->closeButtonPressed();
}

namespace
{
const int shiftKey = juce::ModifierKeys::shiftModifier;

// Two keyboard layouts as the window system reports them: for a character a key gives with Shift, the character on
// the key.
juce::juce_wchar usLayout(juce::juce_wchar shifted)
{
    const std::map<juce::juce_wchar, juce::juce_wchar> keys = {{')', '0'}, {'+', '='}, {'*', '8'}, {'R', 'r'}};
    const auto k = keys.find(shifted);
    return k != keys.end() ? k->second : 0;
}

juce::juce_wchar germanLayout(juce::juce_wchar shifted)
{
    const std::map<juce::juce_wchar, juce::juce_wchar> keys = {{'=', '0'}, {')', '9'}, {'*', '+'}, {'R', 'r'}};
    const auto k = keys.find(shifted);
    return k != keys.end() ? k->second : 0;
}
} // namespace

TEST(CommandKeys, AShiftKeyIsAlsoTakenByTheCharacterOnItsKey)
{
    const int ctrl = juce::ModifierKeys::ctrlModifier;
    struct Case
    {
        CommandKeys::Tlayout layout;
        juce::KeyPress delivered;
        const char* carried; // empty: none
    };
    const Case cases[] = {
        {usLayout, juce::KeyPress(')', shiftKey, ')'), "shift + 0"},
        {germanLayout, juce::KeyPress('=', shiftKey, '='), "shift + 0"},
        {germanLayout, juce::KeyPress('*', shiftKey, '*'), "shift + +"},
        {usLayout, juce::KeyPress(')', shiftKey | ctrl, ')'), "ctrl + shift + 0"},
        // Without Shift, a letter (the mappings already take either case), a named key, the space, a character no
        // key gives with Shift.
        {usLayout, juce::KeyPress(')', 0, ')'), ""},
        {usLayout, juce::KeyPress('R', shiftKey, 'R'), ""},
        {usLayout, juce::KeyPress(juce::KeyPress::F2Key, shiftKey, 0), ""},
        {usLayout, juce::KeyPress(juce::KeyPress::spaceKey, shiftKey, ' '), ""},
        {usLayout, juce::KeyPress('%', shiftKey, '%'), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.delivered.getTextDescription());
        const juce::KeyPress carried = CommandKeys::carriedKey(c.delivered, c.layout);
        EXPECT_EQ(carried.isValid() ? carried.getTextDescription() : juce::String(), c.carried);
    }
}

// The key as delivered comes first: a mapping of the shifted character itself keeps its key.
TEST_F(KeymapTest, AShiftedCharacterFiresTheMappingOfItsKeyUnlessItIsMappedItself)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    auto window = start();
    ASSERT_TRUE(drainQueue());
    juce::KeyPressMappingSet& keys = *getMainApplicationCommandManager()->getKeyMappings();
    CommandKeys listener(keys, usLayout);
    const juce::KeyPress parenthesis(')', shiftKey, ')');
    tapeState()->setInt(recorder::play);
    EXPECT_TRUE(listener.keyPressed(parenthesis, window.get()));
    EXPECT_TRUE(runUntil([] { return tapeState()->getInt() == recorder::stop; })) << "\"Select 'STOP'\"";

    keys.addKeyPress(0x2046, juce::KeyPress(')', shiftKey, 0)); // "Select 'FF'"
    tapeState()->setInt(recorder::play);
    EXPECT_TRUE(listener.keyPressed(parenthesis, window.get()));
    EXPECT_TRUE(runUntil([] { return tapeState()->getInt() == recorder::ff; }));
    tapeState()->setInt(recorder::stop);
    EXPECT_FALSE(listener.keyPressed(juce::KeyPress('%', shiftKey, '%'), window.get()));
    window->closeButtonPressed();
}

namespace
{
// Records the key presses a window receives and passes them on.
struct KeyRecorder : juce::KeyListener
{
    bool keyPressed(const juce::KeyPress& key, juce::Component*) override
    {
        seen.add(key);
        return false;
    }
    juce::Array<juce::KeyPress> seen;
};

bool runTool(const juce::StringArray& cmd, juce::String* output = nullptr)
{
    juce::ChildProcess p;
    if (!p.start(cmd))
        return false;
    const juce::String text = p.readAllProcessOutput();
    if (output != nullptr)
        *output = text;
    return p.waitForProcessToFinish(10000) && p.getExitCode() == 0;
}

bool xdotool(const juce::StringArray& args)
{
    juce::StringArray cmd("xdotool");
    cmd.addArray(args);
    return runTool(cmd);
}

// Puts the X server's keyboard layout back to the one it had when this was made.
class ScopedKeyboardLayout
{
public:
    ScopedKeyboardLayout()
    {
        juce::String query;
        runTool({"setxkbmap", "-query"}, &query);
        for (const juce::String& line : juce::StringArray::fromLines(query))
            if (line.startsWith("layout:"))
                saved = line.fromFirstOccurrenceOf(":", false, false).trim();
    }
    ~ScopedKeyboardLayout() { set(saved.isNotEmpty() ? saved : "us"); }

    static bool set(const juce::String& layout) { return runTool({"setxkbmap", "-layout", layout}); }

private:
    juce::String saved;
};
} // namespace

// Real X key events (xdotool's XTEST presses on the focused main window, US layout): the commands run, and the two
// defaults that need Shift with a digit or "+" are checked for what the layout delivers.
TEST_F(KeymapTest, XKeyEventsReachTheCommands)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    if (!juce::File("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";
    auto window = start();
    ASSERT_TRUE(drainQueue());
    KeyRecorder recorder;
    window->addKeyListener(&recorder); // heard before the key mappings
    const juce::String wid = juce::String(reinterpret_cast<juce::pointer_sized_uint>(window->getWindowHandle()));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", wid}));
    ASSERT_TRUE(runUntil([&] { return window->isActiveWindow(); }));

    // A plain named key, a capital letter, Ctrl with a letter (a control character on the wire), Shift+Space, Ctrl
    // with "-" and Alt with an arrow.
    local->chan->selidx->setInt(3);
    root->localprefs->guiscale->setFloat(1.5f);
    local->scenes->number->setInt(5);
    tapeState()->setInt(recorder::play);
    struct Case
    {
        const char* keys;
        std::function<bool()> done;
    };
    const auto savePreset = []
    {
        Cpresetselect* shown = corvel::test::shownCallOut<Cpresetselect>();
        return shown != nullptr && shown->getButton(0).getButtonText() == "Save as scene";
    };
    const Case cases[] = {
        {"Right", [] { return local->chan->selidx->getInt() == 4; }},
        {"shift+r", [] { return tapeState()->getInt() == recorder::rew; }},
        {"ctrl+s", savePreset},
        // The save call-out takes the keys until it is closed.
        {"Escape", [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }},
        {"shift+space", [] { return tapeState()->getInt() == recorder::play; }},
        {"ctrl+minus", [] { return root->localprefs->guiscale->getFloat() == 1.0f; }},
        {"alt+Right", [] { return local->scenes->number->getInt() == 6; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        ASSERT_TRUE(xdotool({"key", c.keys}));
        EXPECT_TRUE(runUntil(c.done));
    }

    // Shift with the key that carries "0" selects STOP, Shift with the key that carries "+" starts REC, on a US layout
    // (where "+" is the shifted "=" key) and on a German one (where "+" has a key of its own, "*" with Shift). The
    // window system delivers the shifted characters; the mappings stay "shift + 0" and "shift + +".
    struct Layout
    {
        const char* name;
        juce::juce_wchar asteriskKey; // the character on the key whose Shift gives "*"
        juce::StringArray delivered;
    };
    const Layout layouts[] = {{"us", '8', {"shift + )", "shift + +"}}, {"de", '+', {"shift + =", "shift + *"}}};
    const ScopedKeyboardLayout restore;
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.name);
        ASSERT_TRUE(ScopedKeyboardLayout::set(layout.name));
        // The layout is in force here once the window system's notice of it has been read.
        ASSERT_TRUE(runUntil([&] { return corvel::unshiftedCharacter('*') == layout.asteriskKey; }));
        recorder.seen.clear();
        // From PLAY, STOP and then REC end in REC; REC alone leaves PLAY, STOP alone or after REC ends in STOP.
        tapeState()->setInt(recorder::play);
        ASSERT_TRUE(xdotool({"key", "shift+0"}));
        ASSERT_TRUE(xdotool({"key", "shift+plus"}));
        ASSERT_TRUE(runUntil([&] { return recorder.seen.size() >= 2 && tapeState()->getInt() == recorder::rec; }));
        juce::StringArray delivered;
        for (const juce::KeyPress& k : recorder.seen)
            delivered.add(k.getTextDescription());
        EXPECT_EQ(delivered, layout.delivered);
    }
    auto* keys = getMainApplicationCommandManager()->getKeyMappings();
    for (auto [command, text] : {std::pair{0x2043, "shift + 0"}, std::pair{0x2047, "shift + +"}})
    {
        const auto assigned = keys->getKeyPressesAssignedToCommand(command);
        ASSERT_EQ(assigned.size(), 1);
        EXPECT_EQ(assigned[0].getTextDescription(), text) << "as the key editor shows it";
    }
    window->removeKeyListener(&recorder);
    const auto xml = closeAndRead(std::move(window));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getNumChildElements(), 0) << "the key map holds no mapping of its own for the layouts";
}
