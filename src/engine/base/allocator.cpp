/*
 * Sets two glibc malloc thresholds, which also stops glibc from adjusting them itself.
 */
#include "engine/base/allocator.h"

#include <malloc.h>

namespace {

constexpr int kKeptFreeBytes = 256 << 20;
constexpr int kLargestHeapBlock = 32 << 20;

}  // namespace

void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
}
