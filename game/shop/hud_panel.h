// HudPanel: opens and closes one of the HUD's pop-up panels — the shop, and the refill offers
// that the guns, the grenades and the spray marker show when they run dry. The panel's own
// buttons call Close (and the shop button Toggle) through their scene bindings, so the panels
// work with the mouse and with touches alike; on desktop an optional key (toggleKey, a key name
// such as "B") toggles it too. While a panel is open on desktop the mouse look is frozen and the
// cursor is free; closing it gives the look back.
//
// Sits on an always-active HUD object next to (not on) the panel it drives, since an inactive
// object gets no frames. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>

namespace engine {
class GameObject;
}

class HudPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;
  std::string toggleKey;  // desktop only; empty: buttons only

  void Open();
  void Close();
  void Toggle();

  void update() override;

  static constexpr const char* kTypeName = "HudPanel";
  static void reflect(engine::TypeBuilder<HudPanel>& t);

 private:
  bool warnedKey_ = false;
};
