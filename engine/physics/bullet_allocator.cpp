#include "engine/physics/bullet_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::physics_detail {
namespace {

// Block sizes: 16-byte steps up to 256, then powers of two up to 4096. Larger requests (big
// arrays that grow once and keep their capacity) go straight to the C allocator.
constexpr size_t kStep = 16;
constexpr size_t kSmallLimit = 256;
constexpr size_t kLargest = 4096;
constexpr size_t kSlabBytes = 64 * 1024;
constexpr int kSmallClasses = static_cast<int>(kSmallLimit / kStep);  // 16, 32, ... 256
constexpr int kClasses = kSmallClasses + 4;                           // 512 ... 4096

size_t classSize(int c) {
  return c < kSmallClasses ? (c + 1) * kStep : kSmallLimit << (c - kSmallClasses + 1);
}

int classFor(size_t size) {
  if (size == 0) size = 1;
  if (size <= kSmallLimit) return static_cast<int>((size + kStep - 1) / kStep) - 1;
  int c = kSmallClasses;
  for (size_t s = kSmallLimit * 2; s < size; s *= 2) ++c;
  return c;
}

struct FreeBlock {
  FreeBlock* next;
};

// A slab holds blocks of one size; its address range says a pointer is ours and which size.
struct Slab {
  uintptr_t begin;
  uintptr_t end;
  int sizeClass;
};

struct Pool {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> free{};
  std::vector<Slab> slabs;  // sorted by address
  size_t reserved = 0;

  void* allocate(size_t size) {
    if (size > kLargest) return std::malloc(size);
    const int c = classFor(size);
    std::lock_guard<std::mutex> lock(mutex);
    if (!free[c] && !refill(c)) return nullptr;
    FreeBlock* b = free[c];
    free[c] = b->next;
    return b;
  }

  void release(void* p) {
    if (!p) return;
    std::lock_guard<std::mutex> lock(mutex);
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    auto it = std::upper_bound(slabs.begin(), slabs.end(), a,
                               [](uintptr_t x, const Slab& s) { return x < s.begin; });
    if (it != slabs.begin() && a < std::prev(it)->end) {
      auto* b = static_cast<FreeBlock*>(p);
      const int c = std::prev(it)->sizeClass;
      b->next = free[c];
      free[c] = b;
      return;
    }
    std::free(p);  // a large block, or one made before the pool was installed
  }

  bool refill(int c) {
    const size_t block = classSize(c);
    const size_t bytes = std::max(kSlabBytes, block * 4);
    auto* base = static_cast<char*>(std::aligned_alloc(kStep, bytes));
    if (!base) return false;
    reserved += bytes;
    const Slab slab{reinterpret_cast<uintptr_t>(base), reinterpret_cast<uintptr_t>(base) + bytes, c};
    slabs.insert(std::upper_bound(slabs.begin(), slabs.end(), slab,
                                  [](const Slab& x, const Slab& y) { return x.begin < y.begin; }),
                 slab);
    for (size_t off = 0; off + block <= bytes; off += block) {
      auto* b = reinterpret_cast<FreeBlock*>(base + off);
      b->next = free[c];
      free[c] = b;
    }
    return true;
  }
};

// Never destroyed: Bullet objects may be freed during the process's exit.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

void* bulletAlloc(size_t size) { return pool().allocate(size); }
void bulletFree(void* p) { pool().release(p); }

}  // namespace

void installBulletAllocator() {
  static std::once_flag once;
  std::call_once(once, [] {
    pool();
    btAlignedAllocSetCustom(&bulletAlloc, &bulletFree);
  });
}

size_t bulletAllocatorReservedBytes() {
  Pool& p = pool();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.reserved;
}

}  // namespace engine::physics_detail
