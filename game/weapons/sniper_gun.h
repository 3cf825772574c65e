// SniperGun: the class-based sniper rifle. Its numbers (10 in the magazine, 90 in reserve,
// damage 95 to 111, one shot per second by its fire rate, trail 400 m/s) replace the designer's
// before the first frame. After every shot it pauses for reloadTime (2 s) in which it neither
// fires nor reloads, so it fires at most once every 2 s; the automatic reload has two phases
// (reloadTime, then emptyReloadTime with the bolt animation). On desktop the right mouse button
// raises and lowers the scope (no spread, no sway, crosshair and buttons hidden), also while
// reloading or empty.
#pragma once

#include "game/weapons/base_gun.h"

namespace engine {
class Image;
}
class WeaponSway;

class SniperGun : public BaseGun {
 public:
  static constexpr float kUnscopedSpread = 0.03f;

  engine::Ref<engine::GameObject> CrossHairUI;
  engine::Ref<engine::GameObject> Switching_Button;
  engine::Ref<engine::Image> Grenade_Button;
  engine::Ref<WeaponSway> weaponSway;
  bool isScoped = false;
  float emptyReloadTime = 0.15f;

  void start() override;
  void onEnable() override;
  void update() override;
  void Fire() override;
  engine::Routine Reload() override;

  static constexpr const char* kTypeName = "SniperGun";
  static void reflect(engine::TypeBuilder<SniperGun>& t);

 private:
  void ToggleScope();
  // The pause after every shot; not the base's ShortReload, whose name it resembles.
  engine::Routine ShotReload();  // NOLINT(bugprone-virtual-near-miss)
};
