// The table of embedded PNG images that the build generates (tools/imagegen writes ImageData.cpp from the manifest):
// one entry per image, sorted by resource name.
#pragma once

namespace corvel::imagedata
{
// One row of a sprite embedded row by row, as a PNG of its own.
struct EmbeddedRow
{
    const unsigned char* data;
    int size;
};

struct EmbeddedImage
{
    const char* name; // resource name, e.g. "mainFaderCap_png"
    const unsigned char* data;
    int size;
    int width, height;
    const EmbeddedRow* rows; // the rows of a sprite the manifest embeds row by row ("decode=rows"), else null
    int numRows;
};

extern const EmbeddedImage images[];
extern const int numImages;
} // namespace corvel::imagedata
