// engine::testing::AllocationCounter: counts the heap allocations one thread makes between two
// marks, for the tests that hold a steady frame of the game to zero allocations.
//
// The counting comes from replacement allocation functions (the global operator new/delete
// family, and malloc/calloc/realloc/memalign forwarding to glibc's own allocator) defined in
// allocation_counter.cpp. They replace the process's allocator for every library, so the file
// is linked only into the dedicated test programs (the CMake object library
// engine_testing_allocations) and never into the game.
//
//     AllocationCounter counter;
//     counter.start();            // this thread's allocations count from here
//     world.step(600);
//     counter.stop();
//     EXPECT_EQ(counter.count(), 0u) << counter.report();
//
// Every counted allocation's call stack is tallied (up to kMaxSites distinct stacks), so
// report() can say where the allocations came from: one entry per call site, most frequent
// first, each frame named by addr2line (file and line, inlined callers included) or else by
// its exported symbol (link the test with ENABLE_EXPORTS). Only the thread that called start()
// is counted; other threads (the GL driver's workers, the sound mixer) are not. One counter is
// active at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::testing {

// Who an allocation belongs to, judged from its call stack: the first frame outside the C and
// C++ runtimes (libc, libstdc++, libgcc) decides.
enum class AllocationOwner {
  Ours,      // the program itself, or a library it calls directly (physics, sound, fonts...)
  Platform,  // the GL driver and the window system (Mesa, libGL, epoxy, X11, SDL)
};

class AllocationCounter {
 public:
  static constexpr size_t kMaxSites = 2048;  // distinct call stacks kept for the report
  static constexpr int kMaxDepth = 28;       // frames kept per call stack

  AllocationCounter() = default;
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Starts counting this thread's allocations (clears an earlier count).
  void start();
  // Stops counting; count() and report() keep the figures until the next start().
  void stop();

  // Allocations (each malloc, calloc, realloc to a new size, aligned allocation or operator
  // new) made by the counting thread between start() and stop().
  uint64_t count() const;
  uint64_t count(AllocationOwner owner) const;
  uint64_t bytes() const;

  // A per-call-stack tally of the counted allocations of `owner`, most frequent first, at
  // most `maxSites` stacks with their named frames. Empty when there were none.
  std::string report(AllocationOwner owner = AllocationOwner::Ours, size_t maxSites = 8) const;
};

}  // namespace engine::testing
