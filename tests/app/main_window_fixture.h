// The fixture of the shell tests that drive the program's own main window: started as the program starts it (its
// commands and key map included), windowed at 1160 by 760 and in front with the keyboard focus, the link's questions
// answered "Cancel"; closed again afterwards with the scale put back.
#pragma once

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/app_fixture.h"
#include "link/OscCom.h"
#include "link/link_test_support.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace corvel::test
{
class MainWindowTest : public ShellTest
{
protected:
    using MainWindow = VantorApplication::MainWindow;

    MainWindowTest()
    {
        EXPECT_TRUE(insideSandbox());
        window = std::make_unique<MainWindow>(juce::StringArray(), juce::File::getCurrentWorkingDirectory());
        window->handleUpdateNowIfNeeded();
        window->setFullScreen(false);
        window->setBounds(0, 0, 1160, 760);
        mc = window->getMainContent();
        osc_comm->setDialogs(&dialogs);
        EXPECT_TRUE(drainQueue());
        EXPECT_TRUE(activate(*window));
    }
    ~MainWindowTest() override
    {
        osc_comm->setDialogs(nullptr);
        window->closeButtonPressed();
        window.reset();
        juce::Desktop::getInstance().setGlobalScaleFactor(1.0f);
    }

    // Runs the message loop until `done` holds or the time-out passes; returns `done()`.
    template <typename Pred> static bool runUntil(Pred done, int timeoutMs = 10000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeoutMs);
        while (!done() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return done();
    }

    // Brings `w` to the front until its peer holds the focus; false when it never did.
    static bool activate(juce::Component& w)
    {
        return runUntil(
            [&]
            {
                if (w.getPeer() != nullptr && w.getPeer()->isFocused())
                    return true;
                w.toFront(true);
                return false;
            });
    }

    std::unique_ptr<MainWindow> window;
    MainContentComponent* mc = nullptr;
    linktest::ScriptedDialogs dialogs;
};
} // namespace corvel::test
