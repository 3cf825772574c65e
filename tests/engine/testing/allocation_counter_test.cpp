// The allocation counter must see every kind of allocation the engine can make (operator new,
// the C allocator, a growing string or vector), only on the counting thread, and name the call
// site in its report; otherwise a zero from the steady-frame tests would prove nothing.
#include "engine/testing/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using engine::testing::AllocationCounter;
using engine::testing::AllocationOwner;

namespace {

// Out of line and exported, so the report can name it.
__attribute__((noinline)) std::vector<int>* makeVectorAtAKnownSite() {
  auto* v = new std::vector<int>();
  v->reserve(64);
  return v;
}

// Escapes keep the compiler from removing an allocation paired with its release.
template <typename T>
T* keepPointer(T* p) {
  asm volatile("" : : "g"(p) : "memory");
  return p;
}

template <typename T>
void keep(T& value) {
  asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace

TEST(AllocationCounter, CountsEveryKindOfAllocationOnTheCountingThread) {
  struct Case {
    const char* what;
    std::function<void()> allocate;
    uint64_t expected;
  };
  const Case cases[] = {
      {"operator new", [] { delete keepPointer(new int(3)); }, 1},
      {"array new", [] { delete[] keepPointer(new char[100]); }, 1},
      {"aligned new",
       [] {
         struct alignas(64) A {
           char c[64];
         };
         delete keepPointer(new A);
       },
       1},
      {"malloc", [] { std::free(keepPointer(std::malloc(40))); }, 1},
      {"calloc", [] { std::free(keepPointer(std::calloc(4, 10))); }, 1},
      {"realloc", [] { std::free(keepPointer(std::realloc(keepPointer(std::malloc(8)), 4000))); }, 2},
      {"a long string",
       [] {
         std::string s(100, 'x');
         keep(s);
       },
       1},
      {"a short string (kept inline)",
       [] {
         std::string s("short");
         keep(s);
       },
       0},
      {"a vector growing by two",
       [] {
         std::vector<int> v;
         v.push_back(1);
         v.push_back(2);
         keep(v);
       },
       2},
      {"nothing", [] {}, 0},
  };
  for (const Case& c : cases) {
    AllocationCounter counter;
    counter.start();
    c.allocate();
    counter.stop();
    EXPECT_EQ(counter.count(), c.expected) << c.what;
    EXPECT_EQ(counter.count(AllocationOwner::Ours), c.expected) << c.what;
  }
}

TEST(AllocationCounter, IgnoresOtherThreadsAndWhatComesAfterStop) {
  AllocationCounter counter;
  counter.start();
  std::thread other([] {
    for (int i = 0; i < 50; ++i) delete keepPointer(new int(i));
  });
  counter.stop();  // the thread's own start-up allocation is made before stop, by this thread
  const uint64_t atStop = counter.count();
  other.join();
  delete keepPointer(new int(1));
  EXPECT_EQ(counter.count(), atStop);
  EXPECT_LE(atStop, 2u) << counter.report();
}

TEST(AllocationCounter, ReportNamesTheCallSiteOfEachAllocation) {
  AllocationCounter counter;
  counter.start();
  std::unique_ptr<std::vector<int>> v(makeVectorAtAKnownSite());
  counter.stop();
  ASSERT_EQ(counter.count(), 2u);
  std::string report = counter.report();
  EXPECT_NE(report.find("2 allocations"), std::string::npos) << report;
  EXPECT_NE(report.find("makeVectorAtAKnownSite"), std::string::npos) << report;
  EXPECT_NE(report.find("allocation_counter_test.cpp"), std::string::npos) << report;
  EXPECT_EQ(counter.report(AllocationOwner::Platform), "");
}
