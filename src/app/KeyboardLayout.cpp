// The keyboard layout through the framework's X11 connection. Only the files that talk to that connection see the
// framework's X11 headers, so their macros reach no other source file.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "app/KeyboardLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
constexpr KeySym unicodeKeysyms = 0x01000000;
// The range of X key codes.
constexpr int firstKeycode = 8;
constexpr int lastKeycode = 255;

bool isLatin1(juce::juce_wchar c)
{
    return (c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff);
}

KeySym keysymOf(juce::juce_wchar c)
{
    return isLatin1(c) ? static_cast<KeySym>(c) : unicodeKeysyms | static_cast<KeySym>(c);
}

juce::juce_wchar characterOf(KeySym sym)
{
    if (sym <= 0xff && isLatin1(static_cast<juce::juce_wchar>(sym)))
        return static_cast<juce::juce_wchar>(sym);
    if ((sym & 0xff000000) == unicodeKeysyms)
        return static_cast<juce::juce_wchar>(sym & 0x00ffffff);
    return 0;
}
} // namespace

juce::juce_wchar unshiftedCharacter(juce::juce_wchar shifted)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr || shifted == 0)
        return 0;
    ::Display* display = windowSystem->getDisplay();
    const KeySym wanted = keysymOf(shifted);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x = juce::X11Symbols::getInstance();
    for (int code = firstKeycode; code <= lastKeycode; ++code)
    {
        const auto keycode = static_cast<KeyCode>(code);
        if (x->xkbKeycodeToKeysym(display, keycode, 0, 1) != wanted)
            continue;
        if (const juce::juce_wchar base = characterOf(x->xkbKeycodeToKeysym(display, keycode, 0, 0)))
            return base;
    }
    return 0;
}
#else
juce::juce_wchar unshiftedCharacter(juce::juce_wchar)
{
    return 0;
}
#endif
} // namespace corvel
