#include "engine/core/class_wide.h"

#include "engine/core/warn_once.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void ClassWideRegistry::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void ClassWideRegistry::resetAll() {
  for (auto& r : resets()) r();
  resetWarnOnce();
}

int ClassWideRegistry::count() { return static_cast<int>(resets().size()); }

}  // namespace engine
