// Entry point of the gui and e2e test binaries: GoogleTest with the JUCE GUI initialised on the main thread. They run
// under tools/netns-run --x, which provides a private display.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = RUN_ALL_TESTS();
    }
    return result;
}
