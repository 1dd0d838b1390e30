// Reading the screen as another client of the display does, for tests of what reaches the window system.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel::test
{
// The pixel at (x, y) of the native window `nativeHandle` as a second connection to the display reads it, read again
// every 10 ms while it is black, at most `attempts` times (the server takes requests in its own time); 0 when it
// stays black or cannot be read. Makes no call on the program's own display connection. GUI thread.
unsigned long pixelSeenByAnotherClient(void* nativeHandle, int x, int y, int attempts);
// The whole screen as a second connection to the display reads it, in device pixels; a null image when it cannot be
// read. GUI thread.
juce::Image screenSeenByAnotherClient();
} // namespace corvel::test
