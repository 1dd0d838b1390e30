// Helpers shared by the test binaries: where the build put things, a private HOME for tests that write user files,
// and the check that a test which opens sockets really runs inside the loopback-only sandbox.
#pragma once

#include <juce_core/juce_core.h>

namespace corvel::test
{
// The source tree and the build tree of this build.
juce::File sourceDir();
juce::File binaryDir();

// A program built into the build tree's bin/ folder (the editor, the emulator).
juce::File builtProgram(const juce::String& name);

// True when this process sees no network interface but loopback, so that nothing it sends can leave the machine.
// Every test that opens a socket asserts this before its first send.
bool insideSandbox();

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for its lifetime, so that a test never touches the real
// per-user folder; restores both and deletes the folder when it ends.
class ScopedTempHome
{
public:
    ScopedTempHome();
    ~ScopedTempHome();

    const juce::File& folder() const { return home; }

private:
    juce::File home;
    juce::String oldHome, oldXdg;
    bool hadHome = false, hadXdg = false;

    JUCE_DECLARE_NON_COPYABLE(ScopedTempHome)
};

// A folder under the build tree where tests write screenshots and other artefacts that a person looks at.
juce::File artefactDir();
} // namespace corvel::test
