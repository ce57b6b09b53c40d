// How the C library's heap is tuned for loading.
#pragma once

// Loading decodes pictures of up to a megabyte and more, each through a
// short-lived intermediate copy. glibc returns blocks that large to the kernel
// when they are freed, so the next picture faults fresh pages in again (slow
// under a hypervisor). Keeping them in the heap lets the next picture reuse
// them; the peak stays the same. Does nothing with other C libraries.
void KeepLargeBlocksInHeap();
