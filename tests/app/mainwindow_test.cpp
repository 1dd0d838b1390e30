// The main window: its first-start bounds, the rule that a stored state of fewer than 11 characters counts as missing,
// the stored GUI scale applied before the geometry, a screenshot of its content, and a state file that cannot be
// written shown to the user before the quit and after any other save, and a key map that cannot be written shown at
// the close.
#include "app/app_fixture.h"

#include "app/MainWindow.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "model/logic.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using corvel::test::ShellTest;
using MainWindow = VantorApplication::MainWindow;

namespace
{
// Stores the main window's state text in the state file the next window loads.
void storeMainWindowState(const char* text, float guiscale = 1.0f)
{
    initializePfactory();
    state_initialize();
    root->localprefs->window[0]->state->setString(text);
    root->localprefs->guiscale->setFloat(guiscale);
    ASSERT_TRUE(state_saveall());
    // Other values in the tree, so the load changes them as at a real start.
    root->localprefs->window[0]->state->setString("");
    root->localprefs->guiscale->setFloat(1.0f);
}

// While it lives, no file of the process may grow past `bytes`: a write beyond fails as on a full disk.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

// Runs the message loop until `done` holds, at most 5 s.
bool pumpUntil(const std::function<bool()>& done)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (!done() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    return done();
}

juce::Rectangle<int> centredOnDisplay(int width, int height)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    return {area.getCentreX() - width / 2, area.getCentreY() - height / 2, width, height};
}
} // namespace

TEST(MainWindowBounds, FirstStartRules)
{
    EXPECT_FALSE(MainWindow::needsFullScreen({0, 0, 1920, 1200}));
    EXPECT_FALSE(MainWindow::needsFullScreen({0, 0, 1154, 712}));
    EXPECT_TRUE(MainWindow::needsFullScreen({0, 0, 1153, 712}));
    EXPECT_TRUE(MainWindow::needsFullScreen({0, 0, 1154, 711}));
    EXPECT_TRUE(MainWindow::needsFullScreen({0, 0, 1024, 768}));

    EXPECT_EQ(MainWindow::initialBounds(1920, 1200), juce::Rectangle<int>(192, 120, 960, 720));
    EXPECT_EQ(MainWindow::initialBounds(1000, 600), juce::Rectangle<int>(100, 60, 900, 500));
    EXPECT_EQ(MainWindow::initialBounds(1366, 768), juce::Rectangle<int>(136, 76, 900, 500));
}

TEST_F(ShellTest, FirstStartCentresAContentAreaOf1154By712)
{
    ASSERT_TRUE(corvel::test::insideSandbox());
    MainWindow window({}, juce::File::getCurrentWorkingDirectory());
    // The first title, before the first connection status (a record that may arrive at any moment) replaces it.
    EXPECT_EQ(window.getName(), "Corvel Edit ");
    ASSERT_TRUE(drainQueue());
    ASSERT_FALSE(MainWindow::needsFullScreen(juce::Desktop::getInstance().getDisplays().getTotalBounds(true)))
        << "the test display is large";

    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.getContentComponent()->getWidth(), 1154);
    EXPECT_EQ(window.getContentComponent()->getHeight(), 712);
    EXPECT_EQ(window.getBounds(), centredOnDisplay(1154, 712));
    EXPECT_TRUE(window.isVisible());

    EXPECT_TRUE(corvel::test::saveSnapshotPng(*window.getContentComponent(), "mainwindow.png"));
}

TEST_F(ShellTest, AStoredStateOfTenCharactersCountsAsMissing)
{
    storeMainWindowState("1 2 800 60");
    {
        MainWindow window({}, juce::File::getCurrentWorkingDirectory());
        EXPECT_EQ(window.getBounds(), centredOnDisplay(1154, 712));
    }
    storeMainWindowState("1 2 800 600");
    {
        MainWindow window({}, juce::File::getCurrentWorkingDirectory());
        EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(1, 2, 800, 600));
    }
}

TEST_F(ShellTest, TheStoredGuiScaleIsInForceBeforeTheGeometryIsRestored)
{
    storeMainWindowState("100 80 800 500", 1.5f);
    {
        MainWindow window({}, juce::File::getCurrentWorkingDirectory());
        EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);
        EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(100, 80, 800, 500));
        // The scale's notification from the load arrives later and leaves the restored geometry alone.
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(window.getBounds(), juce::Rectangle<int>(100, 80, 800, 500));
        EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.5f);

        // Once the load has been handed out, every notification is applied, even of the factor in force.
        root->localprefs->guiscale->notify();
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(window.getContentComponent()->getWidth(), 1154);
        EXPECT_NE(window.getBounds(), juce::Rectangle<int>(100, 80, 800, 500));

        // A later change of the scale is applied.
        root->localprefs->guiscale->setFloat(1.0f);
        ASSERT_TRUE(drainQueue());
        EXPECT_FLOAT_EQ(juce::Desktop::getInstance().getGlobalScaleFactor(), 1.0f);
        EXPECT_EQ(window.getContentComponent()->getWidth(), 1154);
    }
    juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
}

TEST_F(ShellTest, AStateFileThatCannotBeWrittenIsShownBeforeTheQuitAndTheOldFileStays)
{
    linktest::ScriptedDialogs dialogs;
    MainWindow window({}, juce::File::getCurrentWorkingDirectory());
    osc_comm->setDialogs(&dialogs);
    const juce::File file = state_getFile();
    ASSERT_TRUE(file.existsAsFile()) << "the first start writes the file";
    const juce::String oldText = file.loadFileAsString();
    root->ch[0]->config->name->setString("Kick");
    const juce::String failure = "state file could not be written: " + file.getFullPathName();

    {
        const ScopedFileSizeLimit full(1024);
        EXPECT_FALSE(window.saveStateForQuit());
    }
    ASSERT_EQ(dialogs.asked.size(), 1u) << "told before the program ends";
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
    EXPECT_EQ(dialogs.asked[0].title, "State file");
    EXPECT_EQ(dialogs.asked[0].message, failure);
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray("Ok"));
    EXPECT_EQ(file.loadFileAsString(), oldText) << "the old file stays whole";

    // A save outside the quit (the offline "Initialize") is reported too, one message later.
    {
        const ScopedFileSizeLimit full(1024);
        EXPECT_FALSE(state_initializeConsole());
    }
    ASSERT_TRUE(pumpUntil([&] { return dialogs.asked.size() == 2; }));
    EXPECT_EQ(dialogs.asked[1].message, failure);
    EXPECT_EQ(file.loadFileAsString(), oldText);

    // With room again the save succeeds and asks nothing.
    root->ch[0]->config->name->setString("Kick");
    EXPECT_TRUE(window.saveStateForQuit());
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(file.loadFileAsString().contains("ch/01/config \"Kick\""));
    osc_comm->setDialogs(nullptr);
}

TEST_F(ShellTest, AKeyMapThatCannotBeWrittenIsShownAtTheCloseAndTheOldFileStays)
{
    linktest::ScriptedDialogs dialogs;
    MainWindow window({}, juce::File::getCurrentWorkingDirectory());
    window.handleUpdateNowIfNeeded(); // the commands and the key map
    osc_comm->setDialogs(&dialogs);
    const juce::String oldText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<KEYMAPPINGS basedOnDefaults=\"1\"/>\n";
    ASSERT_TRUE(keymapFile().replaceWithText(oldText, false, false, "\n"));
    getMainApplicationCommandManager()->getKeyMappings()->addKeyPress(
        0x2000, juce::KeyPress('k', juce::ModifierKeys::ctrlModifier, 0));

    {
        // Room for a part of the new text only: a short write must not pass for a written file.
        const ScopedFileSizeLimit full(static_cast<rlim_t>(oldText.length()));
        window.closeButtonPressed();
    }
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].icon, osc::Ticon::warning);
    EXPECT_EQ(dialogs.asked[0].title, "Key map");
    EXPECT_EQ(dialogs.asked[0].message, "key map could not be written: " + keymapFile().getFullPathName());
    EXPECT_EQ(dialogs.asked[0].buttons, juce::StringArray("Ok"));
    EXPECT_EQ(keymapFile().loadFileAsString(), oldText) << "the old file stays whole";
    ASSERT_EQ(window.getFailedSaves().size(), 1u);
    EXPECT_TRUE(window.getFailedSaves()[0].shown);
    EXPECT_EQ(getMainApplicationCommandManager(), nullptr);
    osc_comm->setDialogs(nullptr);
}
