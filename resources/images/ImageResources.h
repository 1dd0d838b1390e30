// The embedded images of every control and panel, looked up by resource name: the image's manifest name followed by
// "_png", e.g. getImage("mainFaderCap_png").
//
// Every resource name in the source code is written out whole, as one string literal ending in "_png"; names are
// never put together at run time. A test reads the source tree for such literals and checks each against the
// manifest, so a misspelt name fails the build's tests instead of showing an empty control.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
// The decoded image of that resource name, kept in the framework's image cache so that every user of one name shares
// one decoded copy; a null image for an unknown name. Waits for a decode of that name started ahead that is running.
// GUI thread.
juce::Image getImage(const char* resourceName);

// Starts decoding the image of that resource name into the image cache on another thread, so that a large image is
// ready by the time start-up first shows it; nothing for an unknown name or one already started. GUI thread.
void decodeAhead(const char* resourceName);

// Starts decoding, on one other thread, every image of at most smallImagePixels pixels (the buttons, icons and caps
// the pages are built with) that no decode ahead has claimed, so that building the pages finds them decoded. A
// lookup of one the thread has not reached yet decodes it at once. GUI thread.
constexpr int smallImagePixels = 64 * 64;
void decodeSmallImagesAhead();

// Waits for every decode started ahead, so none outlives the framework's image cache. GUI thread, before the
// framework shuts down.
void finishDecodesAhead();

// The PNG data of that resource name and its size in bytes; null and 0 for an unknown name. Any thread.
const void* getImageData(const char* resourceName, int& sizeInBytes);

// The embedded images' resource names in sorted order, for tests and tools. Any thread.
int getNumImages();
const char* getImageName(int index);
} // namespace corvel
