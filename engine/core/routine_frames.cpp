// Free lists for coroutine frames (see routine.h): blocks rounded up to 64 bytes, kept per
// size up to 4 KB after their routine ends; larger frames go straight to the heap. Each thread
// has its own lists (routines run on the main thread; a loader thread that makes one keeps
// its frames to itself), given back to the heap when the thread ends.
#include "engine/core/routine.h"

#include <array>
#include <new>

namespace engine::routine_detail {
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KB

struct FreeBlock {
  FreeBlock* next;
};

struct FrameLists {
  std::array<FreeBlock*, kClasses> heads{};
  ~FrameLists() {
    for (FreeBlock*& head : heads)
      while (head) {
        FreeBlock* b = head;
        head = b->next;
        ::operator delete(b);
      }
  }
};

FrameLists& lists() {
  thread_local FrameLists l;
  return l;
}

std::size_t classOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* allocateFrame(std::size_t size) {
  const std::size_t c = classOf(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  FreeBlock*& head = lists().heads[c - 1];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new(c* kGranule);
}

void freeFrame(void* frame, std::size_t size) noexcept {
  if (!frame) return;
  const std::size_t c = classOf(size);
  if (c == 0 || c > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* b = static_cast<FreeBlock*>(frame);
  FreeBlock*& head = lists().heads[c - 1];
  b->next = head;
  head = b;
}

}  // namespace engine::routine_detail
