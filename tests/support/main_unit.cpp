// Entry point of the unit test binaries: GoogleTest, with a JUCE message manager owned by the main thread so that
// code which posts to the GUI thread can be driven synchronously by the tests.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    juce::MessageManager::getInstance();
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    return result;
}
