// How the process's heap is laid out, set once before the program builds its objects.
#pragma once

namespace corvel
{
// Start-up touches most of the memory the program will use for the first time, and every fresh page costs the kernel
// a fault (dearer still in a virtual machine). This keeps large blocks in the heap instead of mapping and unmapping
// each one, and asks the kernel to back a reserved part of the heap with huge pages, so start-up takes one fault per
// 2 MB there. Nothing changes under an allocator other than the C library's (the sanitisers'). Call it once, first
// thing on the GUI thread.
void prepareHeap();
} // namespace corvel
