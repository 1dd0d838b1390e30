// The table of embedded PNG images that the build generates (tools/imagegen writes ImageData.cpp from the manifest):
// one entry per image, sorted by resource name.
#pragma once

namespace corvel::imagedata
{
struct EmbeddedImage
{
    const char* name; // resource name, e.g. "mainFaderCap_png"
    const unsigned char* data;
    int size;
    int width, height;
};

extern const EmbeddedImage images[];
extern const int numImages;
} // namespace corvel::imagedata
