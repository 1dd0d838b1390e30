// The display flush over the framework's X11 connection. Only the files that talk to that connection see the
// framework's X11 headers, so their macros reach no other source file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "app/DisplayFlush.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
void flushDisplay()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xFlush(windowSystem->getDisplay());
#endif
}
} // namespace corvel
