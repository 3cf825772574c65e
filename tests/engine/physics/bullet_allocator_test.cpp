// Bullet's pooled allocator: a freed block is handed out again, so a world that settled makes
// no further heap allocation however often Bullet allocates and frees; sizes past the pool
// still work.
#include "engine/physics/bullet_allocator.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace engine::physics_detail {
namespace {

TEST(BulletAllocator, FreedBlocksAreReusedAndTheReserveStopsGrowing) {
  installBulletAllocator();
  installBulletAllocator();  // once per process; a second call changes nothing
  for (size_t size : {1u, 40u, 200u, 1000u, 4000u, 100000u}) {
    void* first = btAlignedAlloc(size, 16);
    ASSERT_NE(first, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u) << size;
    std::memset(first, 0xab, size);  // the whole block is usable
    btAlignedFree(first);
    if (size <= 4000) {
      void* again = btAlignedAlloc(size, 16);
      EXPECT_EQ(again, first) << "a block of " << size << " bytes was not reused";
      btAlignedFree(again);
    }
  }
  // Many blocks alive at once, freed, then the same again: the second round takes no new slab.
  auto round = [] {
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i) blocks.push_back(btAlignedAlloc(16 + (i % 7) * 40, 16));
    for (void* b : blocks) btAlignedFree(b);
  };
  round();
  const size_t reserved = bulletAllocatorReservedBytes();
  round();
  EXPECT_EQ(bulletAllocatorReservedBytes(), reserved);
}

}  // namespace
}  // namespace engine::physics_detail
