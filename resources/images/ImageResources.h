// The embedded images of every control and panel, looked up by resource name: the image's manifest name followed by
// "_png", e.g. getImage("mainFaderCap_png").
//
// Every resource name in the source code is written out whole, as one string literal ending in "_png"; names are
// never put together at run time. A test reads the source tree for such literals and checks each against the
// manifest, so a misspelt name fails the build's tests instead of showing an empty control.
//
// An image is decoded when it is first asked for, never ahead: a window decodes what it is built with and draws.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
// The decoded image of that resource name, kept in the framework's image cache so that every user of one name shares
// one decoded copy; a null image for an unknown name. GUI thread.
juce::Image getImage(const char* resourceName);

// Row `row` of a sprite the manifest embeds row by row as well as whole ("decode=rows"), decoded without the other
// rows and kept in the framework's image cache like a whole image; its pixels are those of that row of the whole
// image. A null image for another name or a row outside the sprite. GUI thread.
juce::Image getImageRow(const char* resourceName, int row);

// The PNG data of that resource name and its size in bytes; null and 0 for an unknown name. Any thread.
const void* getImageData(const char* resourceName, int& sizeInBytes);

// The embedded images' resource names in sorted order, for tests and tools. Any thread.
int getNumImages();
const char* getImageName(int index);
} // namespace corvel
