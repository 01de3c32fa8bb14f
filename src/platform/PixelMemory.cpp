/*
 * Hands out pixel buffers from malloc, or on Linux from anonymous mappings for blocks of 4 MiB and
 * up. It keeps relaxed atomic counts of bytes ever allocated and bytes still held. freePixelMemory
 * must get the size given at allocation, since only the size chooses munmap or free and updates
 * the in-use count.
 */
#include "platform/PixelMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lumo {

namespace {
// Below this, the ordinary heap is as fast.
constexpr size_t kLargeBlock = size_t(4) << 20;

// Relaxed ordering is enough because these are statistics and order no other memory.
std::atomic<size_t> allocatedTotal{0};
std::atomic<size_t> inUse{0};

void count(size_t bytes) {
  allocatedTotal.fetch_add(bytes, std::memory_order_relaxed);
  inUse.fetch_add(bytes, std::memory_order_relaxed);
}
}  // namespace

size_t pixelMemoryAllocated() { return allocatedTotal.load(std::memory_order_relaxed); }
size_t pixelMemoryInUse() { return inUse.load(std::memory_order_relaxed); }

void* allocatePixelMemory(size_t bytes) {
#if defined(__linux__)
  if (bytes >= kLargeBlock) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // The advice's result is ignored.
    madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
    count(bytes);
    return p;
  }
#endif
  // A request for zero bytes asks malloc for one, so that a null pointer always means failure.
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  count(bytes);
  return p;
}

void freePixelMemory(void* p, size_t bytes) noexcept {
  if (!p) return;
  // The count drops by the size the caller passes, so a wrong size skews pixelMemoryInUse.
  inUse.fetch_sub(bytes, std::memory_order_relaxed);
#if defined(__linux__)
  if (bytes >= kLargeBlock) {
    munmap(p, bytes);
    return;
  }
#endif
  std::free(p);
}

}  // namespace lumo
