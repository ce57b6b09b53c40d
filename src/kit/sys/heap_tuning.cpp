#include "kit/sys/heap_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksInHeap() {
#if defined(__GLIBC__)
    constexpr int kMmapThreshold = 32 * 1024 * 1024;   // glibc's largest dynamic threshold
    constexpr int kTrimThreshold = 128 * 1024 * 1024;  // freed heap top kept up to this
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}
