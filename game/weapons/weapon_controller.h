// WeaponController: keeps exactly one of the three guns in the player's hands. Before its first
// frame it switches every weapon object off and the one of currentWeaponIndex on, shows the
// scope button only with the sniper rifle and the on-screen controls only on phones. Every
// frame it takes the selection inputs (virtual buttons "Pistol"/"Rifle"/"Sniper", keys 1/2/3,
// both on every platform) and switches guns, but never while the player sprints, fires,
// reloads or looks through the scope. Several selections in one frame are carried out in the
// order pistol, rifle, sniper rifle: the last one wins.
//
// currentWeaponIndex is class-wide: 0 at the start of a run, it carries the gun in hand from one
// level to the next. Readers treat 1 as the rifle, 2 as the sniper rifle and anything else as
// the pistol. Main thread only.
#pragma once

#include "engine/core/class_wide.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class PistolGun_Script;
class Gun_Script;
class SniperGun_Script;

class WeaponController : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> weapons;  // 0 pistol, 1 rifle, 2 sniper rifle
  static inline engine::ClassWide<int> currentWeaponIndex{0};
  engine::Ref<engine::Image> scopeButton;
  engine::Ref<engine::GameObject> MobileUI;
  engine::Ref<PistolGun_Script> pistol;
  engine::Ref<Gun_Script> rifle;
  engine::Ref<SniperGun_Script> sniper;

  void start() override;
  void update() override;

  static constexpr const char* kTypeName = "WeaponController";
  static void reflect(engine::TypeBuilder<WeaponController>& t);

 private:
  bool switchingAllowed() const;
  void SwitchWeapon(int weaponIndex);
};
