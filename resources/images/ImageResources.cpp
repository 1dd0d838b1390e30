// The lookup of embedded images by resource name over the generated, sorted table.
#include "images/ImageResources.h"
#include "images/ImageData.h"

#include <cstring>

namespace corvel
{
namespace
{
// Binary search over the half-open range [lo, hi). It relies on the table being in strcmp's byte
// order; in a table sorted otherwise, names that are present would not be found. Null for a null
// or unknown name.
const imagedata::EmbeddedImage* find(const char* resourceName)
{
    if (resourceName == nullptr)
        return nullptr;
    int lo = 0, hi = imagedata::numImages;
    while (lo < hi)
    {
        int mid = (lo + hi) / 2;
        int c = std::strcmp(imagedata::images[mid].name, resourceName);
        if (c == 0)
            return &imagedata::images[mid];
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}
} // namespace

juce::Image getImage(const char* resourceName)
{
    auto* entry = find(resourceName);
    if (entry == nullptr)
        return {};
    // The cache identifies an image by the address of its data, so that address has to keep
    // standing for the same bytes.
    return juce::ImageCache::getFromMemory(entry->data, entry->size);
}

juce::Image getImageRow(const char* resourceName, int row)
{
    auto* entry = find(resourceName);
    // `rows` is null for an image embedded only as a whole.
    if (entry == nullptr || entry->rows == nullptr || row < 0 || row >= entry->numRows)
        return {};
    const imagedata::EmbeddedRow& r = entry->rows[row];
    return juce::ImageCache::getFromMemory(r.data, r.size);
}

const void* getImageData(const char* resourceName, int& sizeInBytes)
{
    auto* entry = find(resourceName);
    // The size is written on both paths, so the caller's variable is set even for an unknown name.
    sizeInBytes = entry != nullptr ? entry->size : 0;
    return entry != nullptr ? entry->data : nullptr;
}

int getNumImages()
{
    return imagedata::numImages;
}

const char* getImageName(int index)
{
    return index >= 0 && index < imagedata::numImages ? imagedata::images[index].name : nullptr;
}
} // namespace corvel
