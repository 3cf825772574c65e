// HitscanGun<Gun>: the logic the three hitscan guns share (PistolGun_Script, Gun_Script,
// SniperGun_Script). Each gun class derives from HitscanGun<itself> and declares its own
// designer fields with their exact names; this base reads and writes them through the derived
// class and asks it for its fixed numbers (reserve cap, manual-reload threshold) and whether it
// is the scoped sniper rifle, which adds the scope, a pause after every shot and a two-phase
// automatic reload.
//
// Lifecycle: start() (before the gun's first frame, once per gun object) takes the class-wide
// Instance and fills the magazine; onEnable() (each time the gun is selected) clears a reload
// that was cut off; update() is the per-frame step of the gun in hand: ammunition texts, the
// empty-gun panel, the fire-rate gate (at most one shot per frame), the reloads. Reloads, the
// sniper's pause and the trail flights are routines of the gun: they stop when the weapon
// object is switched off. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

#include <string_view>

namespace engine {
class GameObject;
struct RaycastHit;
}  // namespace engine

template <class Gun>
class HitscanGun : public engine::Behaviour {
 public:
  void start() override;
  void onEnable() override;
  void update() override;

 private:
  Gun& self() { return static_cast<Gun&>(*this); }

  void outOfAmmo();
  void Fire();
  engine::Routine ShortReload();  // the manual reload
  engine::Routine Reload();       // the automatic reload of an empty magazine
  engine::Routine Shot_Reload();  // the sniper rifle's pause after every shot
  void moveRounds();
  void SpawnTrail(engine::Vector3 start, engine::Vector3 end);
  engine::Routine MoveTrail(engine::Ref<engine::GameObject> trail, engine::Vector3 start,
                            engine::Vector3 end);
  void InstantiateImpact(const engine::Ref<engine::GameObject>& effect, const engine::RaycastHit& hit);
  void setAnimBool(std::string_view name, bool value);
  void showAmmoInfo();
  float trailSpeedValue();
};
