// The lookup of embedded images by resource name over the generated, sorted table.
#include "images/ImageResources.h"
#include "images/ImageData.h"

#include <atomic>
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

// The decodes decodeAhead started and nobody has waited for yet. The count lets every other lookup pass without the
// lock.
struct DecodesAhead
{
    std::mutex lock;
    std::vector<std::pair<const imagedata::EmbeddedImage*, std::future<void>>> pending;
    std::atomic<int> count{0};
};

DecodesAhead& decodesAhead()
{
    static DecodesAhead decodes;
    return decodes;
}

void waitForDecodeAhead(const imagedata::EmbeddedImage* entry)
{
    DecodesAhead& decodes = decodesAhead();
    if (decodes.count.load(std::memory_order_acquire) == 0)
        return;
    std::future<void> decoding;
    {
        const std::lock_guard<std::mutex> guard(decodes.lock);
        for (auto it = decodes.pending.begin(); it != decodes.pending.end(); ++it)
            if (it->first == entry)
            {
                decoding = std::move(it->second);
                decodes.pending.erase(it);
                decodes.count.fetch_sub(1, std::memory_order_release);
                break;
            }
    }
    if (decoding.valid())
        decoding.wait();
}
} // namespace

juce::Image getImage(const char* resourceName)
{
    auto* entry = find(resourceName);
    if (entry == nullptr)
        return {};
    waitForDecodeAhead(entry);
    return decode(*entry);
}

void decodeAhead(const char* resourceName)
{
    auto* entry = find(resourceName);
    if (entry == nullptr)
        return;
    DecodesAhead& decodes = decodesAhead();
    const std::lock_guard<std::mutex> guard(decodes.lock);
    for (const auto& started : decodes.pending)
        if (started.first == entry)
            return;
    decodes.pending.emplace_back(entry, std::async(std::launch::async, [entry] { decode(*entry); }));
    decodes.count.fetch_add(1, std::memory_order_release);
}

void finishDecodesAhead()
{
    DecodesAhead& decodes = decodesAhead();
    std::vector<std::pair<const imagedata::EmbeddedImage*, std::future<void>>> started;
    {
        const std::lock_guard<std::mutex> guard(decodes.lock);
        started.swap(decodes.pending);
        decodes.count.store(0, std::memory_order_release);
    }
    for (auto& decoding : started)
        decoding.second.wait();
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
