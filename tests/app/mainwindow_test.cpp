// The main window: its first-start bounds, the rule that a stored state of fewer than 11 characters counts as missing,
// the stored GUI scale applied before the geometry, and a screenshot of its content.
#include "app/app_fixture.h"

#include "app/MainWindow.h"
#include "model/logic.h"
#include "model/pfactory_root.h"
#include "surface/fadersection.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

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
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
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
