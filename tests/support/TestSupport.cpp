// Shared test helpers: build paths, the private HOME and the sandbox check.
#include "support/TestSupport.h"

#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <cstring>

namespace corvel::test
{
// Both paths are fixed when the tests are compiled, so a binary moved elsewhere still uses the
// original trees.
juce::File sourceDir() { return juce::File(CORVEL_SOURCE_DIR); }
juce::File binaryDir() { return juce::File(CORVEL_BINARY_DIR); }

juce::File builtProgram(const juce::String& name) { return binaryDir().getChildFile("bin").getChildFile(name); }

bool insideSandbox()
{
    ifaddrs* list = nullptr;
    // If the interfaces can't be listed, the answer is no, so a test asserting this stops before
    // it sends.
    if (getifaddrs(&list) != 0)
        return false;

    bool onlyLoopback = true;
    // One interface with another name, or with none, is enough for false, even if it is down or
    // has no address.
    for (auto* a = list; a != nullptr; a = a->ifa_next)
        if (a->ifa_name == nullptr || std::strcmp(a->ifa_name, "lo") != 0)
            onlyLoopback = false;

    freeifaddrs(list);
    return onlyLoopback;
}

ScopedTempHome::ScopedTempHome()
{
    // JUCE only picks an unused name here, so the folder has to be created separately.
    home = juce::File::createTempFile("corvel-home");
    home.createDirectory();

    if (const char* h = std::getenv("HOME"))
    {
        // The flag tells an unset variable from an empty one, so the destructor can unset it
        // again.
        hadHome = true;
        oldHome = h;
    }
    if (const char* x = std::getenv("XDG_CONFIG_HOME"))
    {
        hadXdg = true;
        oldXdg = x;
    }
    setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv("XDG_CONFIG_HOME", home.getChildFile(".config").getFullPathName().toRawUTF8(), 1);
}

ScopedTempHome::~ScopedTempHome()
{
    if (hadHome)
        setenv("HOME", oldHome.toRawUTF8(), 1);
    else
        unsetenv("HOME");
    if (hadXdg)
        setenv("XDG_CONFIG_HOME", oldXdg.toRawUTF8(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    home.deleteRecursively();
}

juce::File artefactDir()
{
    auto dir = binaryDir().getChildFile("artefacts");
    dir.createDirectory();
    return dir;
}
} // namespace corvel::test
