// Sending what the program has drawn to the window system at once.
#pragma once

namespace corvel
{
// Hands every request buffered for the display connection to the window system now, so a frame just drawn reaches
// the screen even when the GUI thread is about to block; nothing without a display. GUI thread.
void flushDisplay();
} // namespace corvel
