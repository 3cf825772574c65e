/*
 * Keeps two process-wide lists: reset callbacks, which resetAll runs in registration order, and
 * named values for tools, which described copies out sorted.
 */
#include "engine/core/class_wide.h"

#include "engine/core/warn_once.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// A function-local static is built on first use, so a ClassWide constructed during static
// initialization of another source file can register here safely.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
std::vector<ClassWideEntry>& entries() {
  static std::vector<ClassWideEntry> e;
  return e;
}
}  // namespace

void ClassWideRegistry::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ClassWideRegistry::resetAll() {
  for (auto& r : resets()) r();
  resetWarnOnce();
}

int ClassWideRegistry::count() { return static_cast<int>(resets().size()); }

void ClassWideRegistry::describe(std::string name, const FieldType* type, const void* address) {
  auto& list = entries();
  auto it = std::find_if(list.begin(), list.end(), [&](const ClassWideEntry& e) { return e.name == name; });
  // Describing "PlayersLives.lifeValue" twice leaves one entry, holding the later type and
  // address.
  if (it != list.end())
    *it = ClassWideEntry{std::move(name), type, address};
  else
    list.push_back(ClassWideEntry{std::move(name), type, address});
}

std::vector<ClassWideEntry> ClassWideRegistry::described() {
  std::vector<ClassWideEntry> out = entries();
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

}  // namespace engine
