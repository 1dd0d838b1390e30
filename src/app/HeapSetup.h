// How the process's heap is laid out, set once before the program builds its objects.
#pragma once

namespace corvel
{
// Start-up touches most of the memory the program will use for the first time, and every fresh page costs the kernel
// a fault (dearer still in a virtual machine). This keeps large blocks in the heap instead of mapping and unmapping
// each one, and asks the kernel to back the first part of the heap that start-up fills with huge pages, so start-up
// takes one fault per 2 MB there. The part is smaller than what start-up fills, because a huge page counts whole in
// the resident memory once it is touched: a huge page start-up used only in part would cost memory nothing uses.
// Nothing changes under an allocator other than the C library's (the sanitisers'). Call it once, first thing on the
// GUI thread.
void prepareHeap();
} // namespace corvel
