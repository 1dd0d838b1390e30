// The quit signals reach the quit however busy the message queue is.
#include "app/QuitSignals.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace
{
// Posts the next of itself each time it runs, so the framework's queue is never empty and its turn never ends.
void keepTheQueueBusy()
{
    juce::MessageManager::callAsync(keepTheQueueBusy);
}
} // namespace

// The framework gives the queue one turn for as long as messages keep coming, and a descriptor's callback its turn only
// after it: a quit that waited there would never come while a window keeps repainting. In a process of its own, since
// the signals' handlers stay for the whole process: the quit ends it with code 3; a quit that never comes leaves it to
// the alarm.
TEST(QuitSignalsDeathTest, ASignalQuitsWhileTheMessageQueueIsNeverEmpty)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                alarm(20);
                ASSERT_TRUE(corvel::installQuitSignals([] { std::_Exit(3); }));
                juce::MessageManager::callAsync(keepTheQueueBusy);
                juce::MessageManager::callAsync([signal] { std::raise(signal); });
                juce::MessageManager::getInstance()->runDispatchLoop();
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(3), "");
    }
}
