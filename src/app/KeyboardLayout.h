// What the window system's keyboard layout says about its keys, as far as the command keys need it.
#pragma once

#include <juce_core/juce_core.h>

namespace corvel
{
// The character that the key giving `shifted` with Shift carries without Shift, in the layout's first group (the one
// the framework reads its control keys in): ")" gives "0" on a US keyboard, "*" gives "+" on a German one. 0 when no
// key gives `shifted` with Shift, or without a display. GUI thread.
juce::juce_wchar unshiftedCharacter(juce::juce_wchar shifted);
} // namespace corvel
