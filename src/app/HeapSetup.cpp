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
constexpr std::uintptr_t hugePage = 2 << 20;
// The heap backed by huge pages, in huge pages: the main window holds about 7 MB of heap by its first frame, of which
// up to 2 MB come before the first huge page boundary.
constexpr std::size_t hugePages = 3;
#endif
} // namespace

void prepareHeap()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, heapBlockLimit);
    mallopt(M_TRIM_THRESHOLD, 2 * heapBlockLimit);
    // A block taken and given back leaves that much free heap behind, which the next blocks are cut from in order;
    // the huge-page advice covers whole pages of it that nothing has touched yet, from its first huge page boundary.
    const std::size_t blockSize = (hugePages + 1) * hugePage;
    void* block = std::malloc(blockSize);
    if (block == nullptr)
        return;
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    madvise(reinterpret_cast<void*>(first), hugePages * hugePage, MADV_HUGEPAGE);
    std::free(block);
#endif
}
} // namespace corvel
