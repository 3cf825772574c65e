// The replacement allocation functions behind AllocationCounter, and the counter itself.
//
// Every allocation function forwards to glibc's own allocator (__libc_malloc and friends), so
// memory from either side may be freed by the other and nothing changes for the libraries the
// program uses. While a counter runs, the counting thread's allocations are tallied and their
// call stacks kept in fixed static storage: the hook itself never allocates.
#include "engine/testing/allocation_counter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string_view>
#include <vector>

// glibc's own allocator under its exported names (hence the reserved identifiers).
extern "C" {  // NOLINTBEGIN(bugprone-reserved-identifier): glibc's names, declared to call them
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* ptr, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* ptr);
}  // NOLINTEND(bugprone-reserved-identifier)

namespace engine::testing {
namespace {

using Owner = AllocationOwner;

// One distinct call stack and how often it allocated.
struct Site {
  std::array<void*, AllocationCounter::kMaxDepth> frames;
  int depth;
  uint64_t count;
  uint64_t bytes;
  Owner owner;
};

// The two frames on top of every stack are recordAllocation and the replacement function.
constexpr int kHookFrames = 2;
constexpr int kShortDepth = kHookFrames + 6;

std::atomic<bool> gActive{false};
uint64_t gCount[2];
uint64_t gBytes;
uint64_t gUntracked;  // allocations whose stack found no free site
// Open addressing on a hash of the frames; never resized, so the hook never allocates.
Site gSites[AllocationCounter::kMaxSites];

thread_local bool tCounting = false;  // this thread called start()
thread_local bool tInHook = false;    // the unwinder allocating under us

bool contains(std::string_view file, std::string_view part) {
  return file.find(part) != std::string_view::npos;
}

// The C and C++ runtimes sit between every caller and the allocator: they never decide.
bool isRuntime(std::string_view file) {
  return contains(file, "/libc.so") || contains(file, "/libstdc++") || contains(file, "/libgcc_s") ||
         contains(file, "/libm.so") || contains(file, "/ld-linux");
}

// The GL driver and the window system: what they allocate inside our calls is theirs.
bool isPlatform(std::string_view file) {
  static constexpr std::string_view kParts[] = {
      "/libGL",     "/libEGL",   "/libgallium", "_dri.so",  "/libLLVM", "/libglapi",     "/libepoxy",
      "/libX",      "/libxcb",   "/libSDL2",    "/libdrm",  "/libgbm",  "/libxshmfence", "/libwayland",
      "/libvulkan", "/libexpat", "/libz.so",    "/libzstd", "/libelf",  "/libsensors",   "/libdecor"};
  for (std::string_view part : kParts)
    if (contains(file, part)) return true;
  return false;
}

// The code of every loaded object, snapshot by start(): judging a frame is then a binary search
// (dladdr scans a library's whole symbol table, far too slow for the GL driver's thousands of
// allocations a frame).
enum class Kind : uint8_t { Runtime, Platform, Program };
struct CodeRange {
  uintptr_t begin;
  uintptr_t end;
  Kind kind;
};
constexpr size_t kMaxRanges = 1024;
CodeRange gRanges[kMaxRanges];
size_t gRangeCount = 0;

int addRanges(dl_phdr_info* info, size_t, void*) {
  std::string_view file = info->dlpi_name ? info->dlpi_name : "";
  Kind kind = isRuntime(file) ? Kind::Runtime : isPlatform(file) ? Kind::Platform : Kind::Program;
  for (int i = 0; i < info->dlpi_phnum && gRangeCount < kMaxRanges; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
    uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
    gRanges[gRangeCount++] = {begin, begin + ph.p_memsz, kind};
  }
  return 0;
}

void snapshotCode() {
  gRangeCount = 0;
  dl_iterate_phdr(&addRanges, nullptr);
  std::sort(gRanges, gRanges + gRangeCount,
            [](const CodeRange& a, const CodeRange& b) { return a.begin < b.begin; });
}

Kind kindOf(void* frame) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(frame);
  const CodeRange* first = gRanges;
  const CodeRange* end = gRanges + gRangeCount;
  const CodeRange* it =
      std::upper_bound(first, end, a, [](uintptr_t x, const CodeRange& r) { return x < r.begin; });
  if (it != gRanges && a < (it - 1)->end) return (it - 1)->kind;
  return Kind::Program;  // code loaded after start(): counted as ours, to be looked at
}

Owner ownerOf(void* const* frames, int depth) {
  for (int i = kHookFrames; i < depth; ++i) {
    Kind kind = kindOf(frames[i]);
    if (kind == Kind::Runtime) continue;
    return kind == Kind::Platform ? Owner::Platform : Owner::Ours;
  }
  return Owner::Ours;
}

__attribute__((noinline)) void recordAllocation(size_t size) {
  if (!gActive.load(std::memory_order_relaxed) || !tCounting || tInHook) return;
  tInHook = true;
  // A short stack tells whose allocation it is; only our own get the full one for the report
  // (the GL driver allocates hundreds of times a frame, and deep unwinding through it is slow).
  void* frames[AllocationCounter::kMaxDepth];
  int depth = backtrace(frames, kShortDepth);
  if (ownerOf(frames, depth) == Owner::Ours) depth = backtrace(frames, AllocationCounter::kMaxDepth);
  uint64_t hash = 1469598103934665603ull;
  for (int i = 0; i < depth; ++i) hash = (hash ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
  Site* site = nullptr;
  // A short probe: once the table is crowded, further stacks are counted but not kept.
  for (size_t probe = 0; probe < 64; ++probe) {
    Site& s = gSites[(hash + probe) % AllocationCounter::kMaxSites];
    if (s.count == 0) {
      std::copy(frames, frames + depth, s.frames.begin());
      s.depth = depth;
      s.owner = ownerOf(frames, depth);
      site = &s;
      break;
    }
    if (s.depth == depth && std::equal(frames, frames + depth, s.frames.begin())) {
      site = &s;
      break;
    }
  }
  Owner owner = site ? site->owner : ownerOf(frames, depth);
  ++gCount[static_cast<int>(owner)];
  gBytes += size;
  if (site) {
    ++site->count;
    site->bytes += size;
  } else {
    ++gUntracked;
  }
  tInHook = false;
}

void* newOrThrow(size_t size) {
  for (;;) {
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* alignedNewOrThrow(size_t size, std::align_val_t align) {
  for (;;) {
    if (void* p = __libc_memalign(static_cast<size_t>(align), size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

std::string fmtAddress(void* address) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "%p", address);
  return hex;
}

// One line per frame: "function at file:line" from addr2line where it can tell (inlined
// callers included), else the nearest exported name from dladdr.
std::vector<std::string> describeFrames(const std::vector<void*>& addresses) {
  std::vector<std::string> out(addresses.size());
  std::map<std::string, std::vector<size_t>> byObject;  // object file -> indices into addresses
  std::vector<uintptr_t> offsets(addresses.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    Dl_info info{};
    if (!dladdr(addresses[i], &info) || !info.dli_fname) {
      out[i] = fmtAddress(addresses[i]);
      continue;
    }
    // A return address points after its call; one byte back is the call's own line.
    offsets[i] = reinterpret_cast<uintptr_t>(addresses[i]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
    std::string name;
    if (info.dli_sname) {
      int status = 0;
      char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
      name = status == 0 && demangled ? demangled : info.dli_sname;
      std::free(demangled);
    } else {
      name = "??";
    }
    std::string file = info.dli_fname;
    out[i] = name + " (" + file.substr(file.rfind('/') + 1) + ")";
    byObject[*info.dli_fname ? file : "/proc/self/exe"].push_back(i);
  }
  for (const auto& entry : byObject) {
    const std::string& file = entry.first;
    const std::vector<size_t>& indices = entry.second;
    std::string command = "addr2line -C -f -i -p -a -e '" + file + "'";
    char hex[32];
    for (size_t i : indices) {
      std::snprintf(hex, sizeof hex, " 0x%zx", static_cast<size_t>(offsets[i]));
      command += hex;
    }
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) continue;
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    // "0xADDR: fn at file:line" starts each address; " (inlined by) ..." lines follow it.
    size_t k = 0;
    std::string current;
    auto flush = [&] {
      if (k > 0 && k <= indices.size() && current.find("??") == std::string::npos)
        out[indices[k - 1]] = current;
    };
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      if (line.rfind("0x", 0) == 0) {
        flush();
        ++k;
        size_t colon = line.find(": ");
        current = colon == std::string::npos ? line : line.substr(colon + 2);
      } else if (!line.empty()) {
        current += "\n        " + line;
      }
    }
    flush();
  }
  return out;
}

// A frame without the standard library's inlined helpers (allocators, vector growth), and
// with source paths from the repository's root.
std::string conciseFrame(const std::string& frame) {
  std::string out;
  size_t pos = 0;
  while (pos <= frame.size()) {
    size_t end = std::min(frame.find('\n', pos), frame.size());
    std::string line = frame.substr(pos, end - pos);
    pos = end + 1;
    if (line.find(" at /usr/include/") != std::string::npos) continue;
    size_t trim = line.find(" (inlined by) ");
    if (trim != std::string::npos) line = "  " + line.substr(trim + 1);
    size_t build = line.find("/build/../");
    size_t at = line.rfind(" at /", build);
    if (build != std::string::npos && at != std::string::npos)
      line = line.substr(0, at + 4) + line.substr(build + std::strlen("/build/../"));
    out += "    " + line + "\n";
  }
  return out;
}

}  // namespace

AllocationCounter::~AllocationCounter() { stop(); }

void AllocationCounter::start() {
  stop();
  // The first backtrace loads the unwinder (an allocation of its own): not in the count.
  void* warm[4];
  tInHook = true;
  backtrace(warm, 4);
  snapshotCode();
  tInHook = false;
  gCount[0] = gCount[1] = 0;
  gBytes = 0;
  gUntracked = 0;
  for (Site& s : gSites) s.count = 0;
  tCounting = true;
  gActive.store(true);
}

void AllocationCounter::stop() {
  gActive.store(false);
  tCounting = false;
}

uint64_t AllocationCounter::count() const { return gCount[0] + gCount[1]; }
uint64_t AllocationCounter::count(AllocationOwner owner) const { return gCount[static_cast<int>(owner)]; }
uint64_t AllocationCounter::bytes() const { return gBytes; }

std::string AllocationCounter::report(AllocationOwner owner, size_t maxSites) const {
  // Stacks that agree in their first frames below the hook are one call site (the same
  // allocation reached from several callers further up).
  constexpr int kKeyFrames = 10;
  struct Merged {
    const Site* example = nullptr;
    uint64_t count = 0;
    uint64_t bytes = 0;
  };
  std::map<std::vector<void*>, Merged> merged;
  for (const Site& s : gSites) {
    if (s.count == 0 || s.owner != owner) continue;
    int begin = std::min(kHookFrames, s.depth);
    int end = std::min(s.depth, kHookFrames + kKeyFrames);
    Merged& m = merged[std::vector<void*>(s.frames.begin() + begin, s.frames.begin() + end)];
    if (!m.example || s.count > m.example->count) m.example = &s;
    m.count += s.count;
    m.bytes += s.bytes;
  }
  if (merged.empty()) return {};
  std::vector<const Merged*> order;
  for (const auto& [key, m] : merged) order.push_back(&m);
  std::stable_sort(order.begin(), order.end(),
                   [](const Merged* a, const Merged* b) { return a->count > b->count; });

  std::string out;
  char line[200];
  std::snprintf(line, sizeof line, "%llu allocations from %zu call sites%s:\n",
                static_cast<unsigned long long>(gCount[static_cast<int>(owner)]), merged.size(),
                gUntracked ? " (some stacks were not kept: the site table is full)" : "");
  out += line;
  for (size_t i = 0; i < order.size() && i < maxSites; ++i) {
    const Merged& m = *order[i];
    const Site& s = *m.example;
    std::snprintf(line, sizeof line, "  %llu x (%llu bytes in all), from:\n",
                  static_cast<unsigned long long>(m.count), static_cast<unsigned long long>(m.bytes));
    out += line;
    std::vector<void*> frames(s.frames.begin() + std::min(kHookFrames, s.depth), s.frames.begin() + s.depth);
    for (const std::string& name : describeFrames(frames)) {
      // The test harness below the frame loop says nothing about the allocation.
      if (name.find("testing::internal::") != std::string::npos || name.rfind("main ", 0) == 0) break;
      out += conciseFrame(name);
    }
  }
  if (order.size() > maxSites)
    out += "  ... and " + std::to_string(order.size() - maxSites) + " more call sites\n";
  return out;
}

}  // namespace engine::testing

// The replacements. Each calls recordAllocation directly (never as a tail call), so the hook's
// own frames are always the top two of a stack.
using engine::testing::recordAllocation;

extern "C" {

void* malloc(size_t size) {
  void* p = __libc_malloc(size);
  recordAllocation(size);
  return p;
}

void* calloc(size_t count, size_t size) {
  void* p = __libc_calloc(count, size);
  recordAllocation(count * size);
  return p;
}

void* realloc(void* ptr, size_t size) {
  void* p = __libc_realloc(ptr, size);
  if (size) recordAllocation(size);
  return p;
}

void free(void* ptr) { __libc_free(ptr); }

void* memalign(size_t alignment, size_t size) {
  void* p = __libc_memalign(alignment, size);
  recordAllocation(size);
  return p;
}

void* aligned_alloc(size_t alignment, size_t size) {
  void* p = __libc_memalign(alignment, size);
  recordAllocation(size);
  return p;
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = __libc_memalign(alignment, size);
  recordAllocation(size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(size_t size) {
  void* p = __libc_valloc(size);
  recordAllocation(size);
  return p;
}

void* pvalloc(size_t size) {
  void* p = __libc_pvalloc(size);
  recordAllocation(size);
  return p;
}

}  // extern "C"

void* operator new(size_t size) {
  void* p = engine::testing::newOrThrow(size);
  recordAllocation(size);
  return p;
}
void* operator new[](size_t size) {
  void* p = engine::testing::newOrThrow(size);
  recordAllocation(size);
  return p;
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  void* p = __libc_malloc(size ? size : 1);
  recordAllocation(size);
  return p;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  void* p = __libc_malloc(size ? size : 1);
  recordAllocation(size);
  return p;
}
void* operator new(size_t size, std::align_val_t align) {
  void* p = engine::testing::alignedNewOrThrow(size, align);
  recordAllocation(size);
  return p;
}
void* operator new[](size_t size, std::align_val_t align) {
  void* p = engine::testing::alignedNewOrThrow(size, align);
  recordAllocation(size);
  return p;
}
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  void* p = __libc_memalign(static_cast<size_t>(align), size ? size : 1);
  recordAllocation(size);
  return p;
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  void* p = __libc_memalign(static_cast<size_t>(align), size ? size : 1);
  recordAllocation(size);
  return p;
}

void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free(p); }
