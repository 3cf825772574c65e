// Cursor: the desktop mouse cursor as game code sees it. A locked cursor stays in the window
// and reports only movement (first-person look); a visible cursor can click panels. The state
// is kept here and handed to the window (when there is one) through a listener the application
// installs; headless runs keep the state only, so tests can read it. The state belongs to the
// current engine (engine/core/engine_context.h).
#pragma once

#include <functional>

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode mode);
  static bool visible();
  static void setVisible(bool visible);

  // Called with (locked, visible) after each change; the application forwards it to the window.
  static void setListener(std::function<void(bool locked, bool visible)> listener);
  // Back to unlocked and visible, without telling the listener (start of a run or a test).
  static void reset();
};

}  // namespace engine
