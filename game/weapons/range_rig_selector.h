// RangeRigSelector: the training range's weapon rack. Keys 1 to 5 (or the rig buttons) switch
// on one of `rigs` and switch the others off, so a player can try the projectile rig, the
// burst rifle and the three class-based guns on the same walker. The burst rifle listens only
// to the on-screen "Fire" button; on desktop the selector presses that button for it while the
// left mouse button is held (burstRig names which rig that is) and mirrors the trigger to its
// arms' "isShooting", whose firing clip ejects the casings. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

class RangeRigSelector : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> rigs;
  std::vector<std::string> rigNames;  // shown on rigLabel
  int current = 0;
  int burstRig = 1;  // index of the burst rifle in rigs; -1 for none
  engine::Ref<engine::Animator> burstArms;
  engine::Ref<engine::Text> rigLabel;

  void Select(int index);

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "RangeRigSelector";
  static void reflect(engine::TypeBuilder<RangeRigSelector>& t);

 private:
  bool pressingFire_ = false;
};
