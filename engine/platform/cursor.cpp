/*
 * Keeps the cursor's lock mode and visibility in the current engine and tells one listener when a
 * setter changes either, storing the new value first so that a listener reading it back sees the
 * new one.
 */
#include "engine/platform/cursor.h"

#include "engine/core/engine_context.h"

namespace engine {
namespace {
struct CursorState {
  CursorLockMode mode = CursorLockMode::None;
  bool visible = true;
  std::function<void(bool, bool)> listener;
};
CursorState& state() { return EngineContext::current().get<CursorState>(); }
void notify() {
  auto& s = state();
  // Confined arrives as not locked, the same as None; without a listener the change is only
  // stored.
  if (s.listener) s.listener(s.mode == CursorLockMode::Locked, s.visible);
}
}  // namespace

CursorLockMode Cursor::lockState() { return state().mode; }

void Cursor::setLockState(CursorLockMode mode) {
  if (state().mode == mode) return;
  state().mode = mode;
  notify();
}

bool Cursor::visible() { return state().visible; }

void Cursor::setVisible(bool visible) {
  if (state().visible == visible) return;
  state().visible = visible;
  notify();
}

void Cursor::setListener(std::function<void(bool, bool)> listener) { state().listener = std::move(listener); }

void Cursor::reset() {
  state().mode = CursorLockMode::None;
  state().visible = true;
}

}  // namespace engine
