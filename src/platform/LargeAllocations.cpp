#include "platform/LargeAllocations.h"

#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool mapLargeAllocationsApart(std::size_t threshold)
{
#if defined(__GLIBC__)
    // Setting it also stops glibc from raising it after each free.
    return threshold <= std::size_t(INT_MAX) && mallopt(M_MMAP_THRESHOLD, int(threshold)) == 1;
#else
    (void)threshold;
    return false;
#endif
}
