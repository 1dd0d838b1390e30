// The lookup of embedded images by resource name over the generated, sorted table.
#include "images/ImageResources.h"
#include "images/ImageData.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

namespace corvel
{
namespace
{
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

juce::Image decode(const imagedata::EmbeddedImage& entry)
{
    return juce::ImageCache::getFromMemory(entry.data, entry.size);
}

// Each image's place in the decodes started ahead. An image claimed for a decode ahead waits in its thread's list;
// the thread marks it as being decoded when it starts on it, unless a lookup took it first (the lookup then decodes
// it itself rather than wait for the images before it in the list). A lookup of an image being decoded waits for that
// decode to land in the framework's cache instead of decoding the image a second time.
enum Claim : int
{
    unclaimed = 0,
    queued = 1,
    decoding = 2,
    settled = 3
};

struct DecodesAhead
{
    std::vector<std::atomic<int>> claims = std::vector<std::atomic<int>>(static_cast<size_t>(imagedata::numImages));
    // Images claimed and not settled yet; while it is 0 every lookup passes without the lock.
    std::atomic<int> open{0};
    std::mutex lock;
    std::condition_variable landed;
    std::vector<std::future<void>> threads;
};

DecodesAhead& decodesAhead()
{
    static DecodesAhead decodes;
    return decodes;
}

std::atomic<int>& claimOf(DecodesAhead& decodes, const imagedata::EmbeddedImage* entry)
{
    return decodes.claims[static_cast<size_t>(entry - imagedata::images)];
}

void settle(DecodesAhead& decodes, std::atomic<int>& claim)
{
    {
        const std::lock_guard<std::mutex> guard(decodes.lock);
        claim.store(settled, std::memory_order_release);
    }
    decodes.open.fetch_sub(1, std::memory_order_release);
    decodes.landed.notify_all();
}

// Before a lookup decodes an image: takes it from a list that has not reached it yet, or waits for the decode that
// is running. GUI thread.
void takeOrAwait(const imagedata::EmbeddedImage* entry)
{
    DecodesAhead& decodes = decodesAhead();
    if (decodes.open.load(std::memory_order_acquire) == 0)
        return;
    std::atomic<int>& claim = claimOf(decodes, entry);
    int expected = queued;
    if (claim.compare_exchange_strong(expected, settled, std::memory_order_acq_rel))
    {
        decodes.open.fetch_sub(1, std::memory_order_release);
        return;
    }
    if (expected != decoding)
        return;
    std::unique_lock<std::mutex> guard(decodes.lock);
    decodes.landed.wait(guard, [&claim] { return claim.load(std::memory_order_acquire) == settled; });
}

// Claims the images nobody has claimed and decodes them on a thread of their own, in the given order. GUI thread.
void startDecodes(const std::vector<const imagedata::EmbeddedImage*>& entries)
{
    DecodesAhead& decodes = decodesAhead();
    std::vector<const imagedata::EmbeddedImage*> list;
    for (const imagedata::EmbeddedImage* entry : entries)
    {
        int expected = unclaimed;
        if (claimOf(decodes, entry).compare_exchange_strong(expected, queued, std::memory_order_acq_rel))
        {
            decodes.open.fetch_add(1, std::memory_order_release);
            list.push_back(entry);
        }
    }
    if (list.empty())
        return;
    decodes.threads.push_back(std::async(std::launch::async,
                                         [&decodes, list]
                                         {
                                             for (const imagedata::EmbeddedImage* entry : list)
                                             {
                                                 std::atomic<int>& claim = claimOf(decodes, entry);
                                                 int expected = queued;
                                                 if (!claim.compare_exchange_strong(expected, decoding,
                                                                                    std::memory_order_acq_rel))
                                                     continue; // a lookup took it
                                                 decode(*entry);
                                                 settle(decodes, claim);
                                             }
                                         }));
}
} // namespace

juce::Image getImage(const char* resourceName)
{
    auto* entry = find(resourceName);
    if (entry == nullptr)
        return {};
    takeOrAwait(entry);
    return decode(*entry);
}

void decodeAhead(const char* resourceName)
{
    if (auto* entry = find(resourceName))
        startDecodes({entry});
}

void decodeSmallImagesAhead()
{
    std::vector<const imagedata::EmbeddedImage*> small;
    for (int i = 0; i < imagedata::numImages; ++i)
        if (imagedata::images[i].width * imagedata::images[i].height <= smallImagePixels)
            small.push_back(&imagedata::images[i]);
    startDecodes(small);
}

void finishDecodesAhead()
{
    DecodesAhead& decodes = decodesAhead();
    for (auto& thread : decodes.threads)
        thread.wait();
    decodes.threads.clear();
}

const void* getImageData(const char* resourceName, int& sizeInBytes)
{
    auto* entry = find(resourceName);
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
