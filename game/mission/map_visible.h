// MapVisible: the timed reveal of the whole level map. MAPVisible() shows the map for
// mapVisible_offTime seconds and hides the map button for mapButton_availableTime seconds from
// the reveal (a cool-down, so the reveal stays a treat). A reveal that is already running is
// not extended. It is granted by a watched interstitial advertisement, by the on-screen map
// button (bound in the scene) and, on desktop, by the M key.
//
// States: idle (map hidden, button shown) -> revealing (map shown, button hidden) -> cooling
// (map hidden, button hidden) -> idle. A reveal from another source while cooling starts
// again; each cool-down shows the button at its own end.
//
// Lifecycle: Instance is set at creation and not cleared. All waits are scaled game time.
// Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

class MapVisible : public engine::Behaviour {
 public:
  static inline engine::ClassWide<engine::Ref<MapVisible>> Instance;

  float mapVisible_offTime = 50.0f;        // seconds the map stays shown
  float mapButton_availableTime = 100.0f;  // seconds the button stays hidden after a reveal
  bool isMapping = false;
  bool isMappingButton_Used = false;
  engine::Ref<engine::GameObject> Map;        // the full map view
  engine::Ref<engine::GameObject> mapButton;  // the on-screen map button

  void awake() override;
  void update() override;

  // Starts a reveal unless one is running.
  void MAPVisible();
  engine::Routine MAPButton_Available();
  engine::Routine MAPVisible_Off();

  static constexpr const char* kTypeName = "MapVisible";
  static void reflect(engine::TypeBuilder<MapVisible>& t);
};
