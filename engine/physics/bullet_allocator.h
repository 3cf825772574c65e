// Bullet's memory, kept for reuse: every allocation Bullet makes (broadphase tree nodes, the
// child-algorithm arrays of compound pairs, contact arrays) goes through btAlignedAlloc, and
// this routes it to free lists of fixed block sizes that never give memory back. Once a level
// has run for a moment, every block a physics step needs was already freed once and is taken
// again, so a steady frame makes no heap allocation for physics.
//
// PhysicsWorld installs it (once per process; later calls do nothing). Blocks Bullet allocated
// before, from the C allocator, are told apart by address and go back to it. Thread-safe.
#pragma once

#include <cstddef>

namespace engine::physics_detail {

void installBulletAllocator();

// Bytes held in the free lists' slabs (for tests and the inspector).
size_t bulletAllocatorReservedBytes();

}  // namespace engine::physics_detail
