/*
 * Holds the quality levels, two indices into them and the vertical sync count, and tells
 * registered listeners about changes. One index is the level in use, the other the level whose
 * expensive settings are in effect; they part when a level is set without its expensive part and
 * meet again in applyExpensiveChanges. Those calls update the shared state before they notify, so
 * a listener that queries Quality sees the new values. Replacing the whole list through reset or
 * configure notifies nobody.
 */
#include "engine/platform/quality.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

struct QualityData {
  std::vector<QualityLevel> levels = Quality::defaultLevels();
  // Index into levels; reset, configure and setQualityLevel keep it in range, which lets current()
  // index without a check.
  int current = 3;
  int expensive = 3;
  int vSyncCount = 1;
  std::vector<std::pair<Quality::ListenerId, Quality::Listener>> listeners;
  // Reset leaves this counting, so an id from before a reset does not match a listener added after
  // it.
  Quality::ListenerId nextId = 1;
};

QualityData& data() { return EngineContext::current().get<QualityData>(); }

void notify(const QualityChange& change) {
  // A copy: a listener may add or remove listeners while it runs.
  auto listeners = data().listeners;
  // Going by the copy, a listener removed during this round still gets this change, and one added
  // during it first hears the next.
  for (auto& [id, fn] : listeners)
    if (fn) fn(change);
}

}  // namespace

std::vector<QualityLevel> Quality::defaultLevels() {
  using S = ShadowQuality;
  return {
      {"Very Low", 0, S::Disable, 0.0f, 0.3f, 1, false, false, 0, 256},
      {"Low", 0, S::Disable, 0.0f, 0.4f, 0, false, false, 0, 512},
      {"Medium", 1, S::HardOnly, 20.0f, 0.7f, 0, true, false, 0, 1024},
      {"High", 2, S::All, 40.0f, 1.0f, 0, true, true, 2, 2048},
      {"Very High", 3, S::All, 70.0f, 1.5f, 0, true, true, 4, 2048},
      {"Ultra", 4, S::All, 150.0f, 2.0f, 0, true, true, 8, 4096},
  };
}

void Quality::reset(bool mobile) {
  QualityData& d = data();
  d.levels = defaultLevels();
  d.current = d.expensive = mobile ? 2 : 3;
  d.vSyncCount = 1;
  d.listeners.clear();
}

void Quality::configure(std::vector<QualityLevel> levels, int current) {
  QualityData& d = data();
  if (levels.empty()) {
    Log::warning("Quality.configure: no levels given; keeping the built-in levels");
    levels = defaultLevels();
  }
  d.levels = std::move(levels);
  // The empty check above keeps the upper bound at 0 or more, as std::clamp needs; with six
  // levels, 9 becomes 5 and -2 becomes 0.
  d.current = d.expensive = std::clamp(current, 0, static_cast<int>(d.levels.size()) - 1);
}

int Quality::levelCount() { return static_cast<int>(data().levels.size()); }

std::vector<std::string> Quality::names() {
  std::vector<std::string> out;
  for (const auto& l : data().levels) out.push_back(l.name);
  return out;
}

int Quality::qualityLevel() { return data().current; }
const QualityLevel& Quality::current() { return data().levels[static_cast<size_t>(data().current)]; }

// The reference points into the stored list, so it must not be kept across reset or configure,
// which replace that list.
const QualityLevel& Quality::level(int index) {
  if (index < 0 || index >= levelCount()) {
    Log::warning("Quality.level: there is no quality level {} (0..{})", index, levelCount() - 1);
    return current();
  }
  return data().levels[static_cast<size_t>(index)];
}

void Quality::setQualityLevel(int index, bool applyExpensiveChanges) {
  QualityData& d = data();
  if (index < 0 || index >= levelCount()) {
    Log::warning("Quality.setQualityLevel: there is no quality level {} (0..{}); staying at \"{}\"", index,
                 levelCount() - 1, current().name);
    return;
  }
  int previous = d.current;
  d.current = index;
  if (applyExpensiveChanges) d.expensive = index;
  // Repeating the level in use is silent only without the expensive part; with it, listeners are
  // told even if nothing was pending.
  if (previous == index && !applyExpensiveChanges) return;
  // The applied flag compares indices instead of repeating the argument: from 3, going to 4 and
  // back to 3 without the expensive part leaves expensive at 3, so the second change reports true.
  notify({.what = QualityChange::What::Level,
          .previousLevel = previous,
          .level = index,
          .expensiveChangesApplied = d.expensive == index,
          .vSyncCount = d.vSyncCount});
}

int Quality::expensiveLevel() { return data().expensive; }
bool Quality::expensiveChangesPending() { return data().expensive != data().current; }

void Quality::applyExpensiveChanges() {
  QualityData& d = data();
  if (d.expensive == d.current) return;
  d.expensive = d.current;
  notify({.what = QualityChange::What::ExpensiveApplied,
          .previousLevel = d.current,
          .level = d.current,
          .expensiveChangesApplied = true,
          .vSyncCount = d.vSyncCount});
}

int Quality::vSyncCount() { return data().vSyncCount; }

void Quality::setVSyncCount(int count) {
  QualityData& d = data();
  if (count < 0 || count > 4) {
    Log::warning("Quality.setVSyncCount: {} is outside 0..4; using {}", count, std::clamp(count, 0, 4));
    count = std::clamp(count, 0, 4);
  }
  // Compared after clamping, so asking for 7 while at 4 warns but notifies nobody.
  if (count == d.vSyncCount) return;
  d.vSyncCount = count;
  notify({.what = QualityChange::What::VSync,
          .previousLevel = d.current,
          .level = d.current,
          .expensiveChangesApplied = d.expensive == d.current,
          .vSyncCount = count});
}

Quality::ListenerId Quality::addListener(Listener listener) {
  QualityData& d = data();
  ListenerId id = d.nextId++;
  d.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Quality::removeListener(ListenerId id) {
  std::erase_if(data().listeners, [id](const auto& p) { return p.first == id; });
}

}  // namespace engine
