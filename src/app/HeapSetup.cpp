// The heap's layout, over the C library's allocator controls.
#include "app/HeapSetup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace corvel
{
namespace
{
#if defined(__GLIBC__)
// Blocks below this come from the heap, and freed space stays there up to twice it: the decoded images and the
// other large start-up blocks are reused instead of being mapped afresh. (A window's frame buffer is a shared-memory
// segment of the display's, not a heap block.) It is the allocator's largest allowed value.
constexpr int heapBlockLimit = 32 << 20;
// The part of the heap reserved at once and backed by huge pages: more than the editor holds after start-up.
constexpr std::size_t reservedHeap = 24 << 20;
constexpr std::uintptr_t hugePage = 2 << 20;
#endif
} // namespace

void prepareHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, heapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, 2 * heapBlockLimit);
    // A block of the reserve, taken and given back, leaves that much free heap behind; the huge-page advice covers
    // its whole pages, which nothing has touched yet.
    void* block = std::malloc(reservedHeap);
    if (block == nullptr)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + reservedHeap) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
#endif
}
} // namespace corvel
