// PanelLookRelease: frees the cursor while a HUD panel shows and gives the mouse look back
// whenever the panel goes away, whatever hid it — its own close button, a gun whose reserve was
// refilled, a switch to another gun, a purchase, a rewarded ad, a scene change. It sits on the
// panel itself (or on any object inside it), so the panel's showing and hiding are its onEnable
// and onDisable: no caller has to remember to restore the look. Close() is what the panel's
// close button calls.
//
// Only the desktop look is touched (phones turn the view by touch and have no cursor to free).
// Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class GameObject;
}

class PanelLookRelease : public engine::Behaviour {
 public:
  // The panel Close() hides; unset: the object this component is on.
  engine::Ref<engine::GameObject> panel;

  void onEnable() override;
  void onDisable() override;

  // Hides the panel (the look comes back through onDisable).
  void Close();

  static constexpr const char* kTypeName = "PanelLookRelease";
  static void reflect(engine::TypeBuilder<PanelLookRelease>& t);
};
