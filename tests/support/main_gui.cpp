// Entry point of the gui and e2e test binaries: GoogleTest with the JUCE GUI initialised on the main thread. They run
// under tools/netns-run --x, which provides a private display. Every test starts on the program's trees as a fresh
// process has them, so a binary run whole passes as each of its tests does alone.
#include "support/ProgramTrees.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Puts the program's trees back to their start values before each test's fixture is built.
class FreshTreesPerTest : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { corvel::test::resetProgramTrees(); }
};
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshTreesPerTest);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        result = RUN_ALL_TESTS();
    }
    return result;
}
