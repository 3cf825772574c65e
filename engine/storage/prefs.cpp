/*
 * Forwards each static Prefs call to a PrefsState held by the current engine context. That state
 * picks the store opened on disk or, when there is none, a memory store made on first use. open()
 * swaps the disk store, and close() drops both.
 */
#include "engine/storage/prefs.h"

#include "engine/core/engine_context.h"
#include "engine/core/log.h"

#include <memory>

namespace engine {
namespace {

struct PrefsState {
  PrefsState() {
    // The store may log while it saves at program exit. Touching the log first makes its state
    // be constructed before ours, and so destroyed after ours.
    LogCapture warmUp;
  }

  std::unique_ptr<PreferenceStore> opened;
  std::unique_ptr<PreferenceStore> memory;

  // The memory store appears on the first call made while nothing is open, even a read. Its values
  // are not carried into a store opened later, because open() starts by calling close().
  PreferenceStore& current() {
    if (opened) return *opened;
    if (!memory) memory = std::make_unique<PreferenceStore>();
    return *memory;
  }
};

PrefsState& state() { return EngineContext::current().get<PrefsState>(); }

}  // namespace

bool Prefs::open(const std::filesystem::path& dir) {
  // Closing first destroys, and so saves, the old store before the new one is constructed, which
  // matters when both use the same folder.
  close();
  auto& s = state();
  s.opened = std::make_unique<PreferenceStore>(dir);
  return s.opened->isPersistent();
}

void Prefs::close() {
  auto& s = state();
  s.opened.reset();  // the destructor saves
  s.memory.reset();
}

// Unlike the calls below, this has no memory fallback.
PreferenceStore* Prefs::store() { return state().opened.get(); }

int Prefs::getInt(std::string_view key, int fallback) { return state().current().getInt(key, fallback); }
void Prefs::setInt(std::string_view key, int value) { state().current().setInt(key, value); }

float Prefs::getFloat(std::string_view key, float fallback) {
  return state().current().getFloat(key, fallback);
}
void Prefs::setFloat(std::string_view key, float value) { state().current().setFloat(key, value); }

std::string Prefs::getString(std::string_view key, std::string_view fallback) {
  return state().current().getString(key, fallback);
}
void Prefs::setString(std::string_view key, std::string_view value) {
  state().current().setString(key, value);
}

bool Prefs::hasKey(std::string_view key) { return state().current().hasKey(key); }
std::vector<std::pair<std::string, std::variant<int, float, std::string>>> Prefs::entries() {
  return state().current().entries();
}
void Prefs::deleteKey(std::string_view key) { state().current().deleteKey(key); }
void Prefs::deleteAll() { state().current().deleteAll(); }
bool Prefs::save() { return state().current().save(); }

}  // namespace engine
